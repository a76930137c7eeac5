// OutputDebugString: to standard error in UTF-8, and only when QUELLAR_DEBUG is set.
#include <cstdio>
#include <cstdlib>

#include "platform/formats/code_page.h"
#include "platform/win_system.h"

void OutputDebugString(LPCWSTR text) {
  const char* enabled = std::getenv("QUELLAR_DEBUG");
  if (!text || !enabled || !*enabled) return;
  std::string bytes = plat::utf16ToUtf8(std::u16string_view(text, wcslen16(text)));
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}
