// A writer of the registry that is killed between writing its new file and renaming it into place:
// "registry_killed_writer CONFIG VALUE" sets Language under the program's key to VALUE with the
// config folder CONFIG. Its rename is the one below, which kills the process instead, so the new text
// is on disk in full (written and flushed) in the temporary file and the old file was never replaced.
#include <csignal>
#include <cstdlib>

#include "platform/system/paths.h"
#include "platform/win_system.h"

// Found before the C library's by the link, so the registry's rename lands here.
extern "C" int rename(const char*, const char*) {
  raise(SIGKILL);
  return -1;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  plat::setConfigFolder(argv[1]);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Calvorn\\Quellar", 0, KEY_WRITE, &key) != ERROR_SUCCESS)
    return 3;
  DWORD value = static_cast<DWORD>(std::atoi(argv[2]));
  RegSetValueEx(key, u"Language", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  return 4;  // not reached: the write's rename killed the process
}
