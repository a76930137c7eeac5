// The window tree as JSON: what the screen shows (windows, bars, menus, busy cursor) in the form that
// scenario tests read.
#pragma once

#include <string>

#include "platform/device/device_description.h"

namespace plat {

// The description as a JSON document (UTF-8, ending in a newline).
std::string windowTreeJson(const DeviceDescription& description);

// UTF-16 text as the contents of a JSON string: UTF-8 with JSON escapes; an unpaired surrogate
// becomes U+FFFD.
std::string jsonString(const std::u16string& text);

}  // namespace plat
