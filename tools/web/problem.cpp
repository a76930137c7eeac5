#include "tools/web/problem.h"

#include <algorithm>

#include "platform/system/paths.h"

namespace web {

std::string formatProblem(const Problem& p) {
  std::string out = plat::printablePath(p.file);
  if (p.line > 0) out += ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
  return out + ": " + (p.warning ? "warning: " : "") + p.message;
}

bool hasErrors(const std::vector<Problem>& problems) {
  return std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return !p.warning; });
}

}  // namespace web
