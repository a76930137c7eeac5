// Writing a tool's output file whole or not at all: the content goes to a temporary file beside the
// target, which is renamed into place only once it is complete, so a failure leaves the old file (or
// none) and no half-made one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace toolfile {

// Calls write with the temporary file's path; when it answers true, renames that file to path. False
// when write fails or the rename does; the temporary file is removed then.
bool replaceFile(const std::string& path, const std::function<bool(const std::string& temporary)>& write);

// Writes the bytes as the whole file at path, through replaceFile.
bool writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace toolfile
