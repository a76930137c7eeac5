// A problem found in the content folder: an error stops the site from being written, a warning is
// reported and the site is written all the same.
#pragma once

#include <string>
#include <vector>

namespace web {

struct Problem {
  std::string file;
  int line = 0;  // 1-based; 0 when the problem has no place in the file
  int column = 0;
  std::string message;
  bool warning = false;
};

inline Problem error(std::string file, int line, int column, std::string message) {
  return Problem{std::move(file), line, column, std::move(message), false};
}
inline Problem warning(std::string file, std::string message) {
  return Problem{std::move(file), 0, 0, std::move(message), true};
}

// "file:line:column: message", or "file: message" without a place; "warning: " before a warning's text.
std::string formatProblem(const Problem& problem);
bool hasErrors(const std::vector<Problem>& problems);
// Prints the problems on standard error, each after "tool: ", at most the first 50 and then how many more,
// after what standard output holds; then forgets them.
void reportProblems(const char* tool, std::vector<Problem>& problems);

}  // namespace web
