// How the layer fails: the Win32 functions set the last error and answer their failure value; the
// readers of outside data answer false with the reason.
//
//   if (!object) return fail(ERROR_INVALID_HANDLE, FALSE);
//   if (size < 8) return fail(error, "the file is too short");
#pragma once

#include <string>

#include "platform/win_system.h"

namespace plat {

template <class T>
T fail(DWORD lastError, T result) {
  SetLastError(lastError);
  return result;
}

inline bool fail(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

}  // namespace plat
