/*
 * Publishes the process id in a file and withdraws it at the end. The path is remembered only
 * after a successful rename, and removal works from that memory alone, so it does nothing after a
 * failed write or once the path was forgotten.
 */
#include "platform/system/pid_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/system/paths.h"

namespace plat {
namespace {

std::string& written() {
  static std::string path;
  return path;
}

std::string pidLine() {
  return std::to_string(getpid()) + "\n";
}

}  // namespace

bool writePidFile(const std::string& path, std::string& error) {
  written().clear();
  if (path.empty()) return true;
  // Written beside and renamed over: a reader sees a whole line or none.
  std::string part = path + ".new";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << pidLine();
    // Closing flushes the buffered line, so a write that fails only now still shows in the
    // stream's state and stops the rename.
    out.close();
    if (out && std::rename(part.c_str(), path.c_str()) == 0) {
      written() = path;
      return true;
    }
  }
  error = "--pid-file: " + printablePath(path) + " cannot be written: " + std::strerror(errno);
  std::remove(part.c_str());
  return false;
}

void removePidFile() {
  std::string path = written();
  written().clear();
  if (path.empty()) return;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line + "\n" != pidLine()) return;  // another process's by now
  std::remove(path.c_str());
}

void keepPidFile() {
  written().clear();
}

}  // namespace plat
