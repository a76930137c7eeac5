/*
 * Formats, checks and prints the problems that the readers and writers gather in one vector, which
 * callers keep reusing.
 */
#include "tools/web/problem.h"

#include <algorithm>
#include <cstdio>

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

void reportProblems(const char* tool, std::vector<Problem>& problems) {
  constexpr size_t kMaxMessages = 50;
  std::fflush(stdout);
  for (size_t i = 0; i < problems.size() && i < kMaxMessages; ++i)
    std::fprintf(stderr, "%s: %s\n", tool, formatProblem(problems[i]).c_str());
  // 53 problems print 50 lines and then "3 more problems".
  if (problems.size() > kMaxMessages)
    std::fprintf(stderr, "%s: %zu more problems\n", tool, problems.size() - kMaxMessages);
  // Lets a later report with the same vector show new problems only.
  problems.clear();
}

}  // namespace web
