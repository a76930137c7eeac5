// One problem found in a content folder, and its two written forms: the compiler-style line
// "file:line:col: error: message" that editors jump to, and one JSON object per line.
#pragma once

#include <string>
#include <vector>

namespace lint {

enum class Severity { Error, Warning };

struct Finding {
  std::string file;  // relative to the content folder: "data/events.en"
  int line = 0;      // 1-based; 0 when the problem has no place in the file
  int column = 0;
  Severity severity = Severity::Error;
  std::string message;
};

// The findings of one run, in the order the checks made them.
class Findings {
 public:
  void error(const std::string& file, int line, int column, const std::string& message);
  void error(const std::string& file, const std::string& message) { error(file, 0, 0, message); }
  void warning(const std::string& file, int line, int column, const std::string& message);
  void warning(const std::string& file, const std::string& message) { warning(file, 0, 0, message); }

  const std::vector<Finding>& all() const { return findings_; }
  bool empty() const { return findings_.empty(); }
  size_t count(Severity severity) const;

 private:
  std::vector<Finding> findings_;
};

// "data/lang.en:12:5: warning: ..." with the folder before the file; "file: error: ..." without a place.
std::string formatText(const Finding& finding, const std::string& folder);
// {"file": ..., "line": ..., "column": ..., "severity": "error", "message": ...} on one line.
std::string formatJson(const Finding& finding, const std::string& folder);

}  // namespace lint
