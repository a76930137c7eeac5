// The tools' command-line options: "--name value" or "--name=value".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace toolfile {

// Splits args[i] into name and value: "--name=value", or "--name" followed by its value in the next
// argument for the names in valued (i then moves past the value). Any other argument is the name, with
// an empty value.
void readOption(const std::vector<std::string>& args, size_t& i,
                std::initializer_list<std::string_view> valued, std::string& name, std::string& value);

}  // namespace toolfile
