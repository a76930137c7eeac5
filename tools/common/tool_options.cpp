/*
 * Splits one option per call, moving the caller's index only when a separate value is taken.
 */
#include "tools/common/tool_options.h"

#include <algorithm>

namespace toolfile {

void readOption(const std::vector<std::string>& args, size_t& i,
                std::initializer_list<std::string_view> valued, std::string& name, std::string& value) {
  name = args[i];
  value.clear();
  size_t eq = name.find('=');
  // Only "--" names are split, so an operand like "a=b" stays whole.
  if (name.starts_with("--") && eq != std::string::npos) {
    value = name.substr(eq + 1);
    name.resize(eq);
  } else if (std::find(valued.begin(), valued.end(), name) != valued.end() && i + 1 < args.size()) {
    value = args[++i];
  }
}

}  // namespace toolfile
