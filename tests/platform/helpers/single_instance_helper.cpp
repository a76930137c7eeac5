// A second process for the single-instance test: "find CLASS TITLE [SCOPE]" exits 0 when FindWindow
// finds the window, 1 when not; "raise CLASS TITLE" also asks for it to be brought to the front (2 when
// that fails); "hold CLASS TITLE" creates such a window, prints "ready" and waits to be killed.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win_system.h"
#include "platform/win_window.h"
#include "platform/window/window_manager.h"

namespace {

std::u16string wide(const char* text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::u16string out(n > 0 ? n : 1, u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
  out.resize(out.size() - 1);
  return out;
}

int hold(const std::u16string& className, const std::u16string& title) {
  WNDCLASS c{};
  c.lpfnWndProc = DefWindowProc;
  c.lpszClassName = className.c_str();
  RegisterClass(&c);
  if (!CreateWindowEx(0, className.c_str(), title.c_str(), 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                      nullptr))
    return 2;
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 64;
  std::u16string className = wide(argv[2]), title = wide(argv[3]);
  if (argc == 5) plat::setInstanceScope(argv[4]);
  plat::startSingleInstance();
  if (std::strcmp(argv[1], "hold") == 0) return hold(className, title);
  HWND window = FindWindow(className.c_str(), title.c_str());
  if (!window) return 1;
  if (std::strcmp(argv[1], "raise") == 0) return SetForegroundWindow(window) ? 0 : 2;
  return 0;
}
