/*
 * Collects the problems that content checks report and writes each one as an editor-style line or
 * a JSON object. Both severities go into one vector in the order reported, and counting scans it
 * anew on each call. Both written forms join folder and file the same way, but the text form also
 * passes the path through plat::printablePath, while JSON keeps its bytes and escapes them.
 */
#include "tools/lint/finding.h"

#include <algorithm>
#include <cstdio>

#include "platform/system/paths.h"

namespace lint {

void Findings::error(const std::string& file, int line, int column, const std::string& message) {
  findings_.push_back({file, line, column, Severity::Error, message});
}

void Findings::warning(const std::string& file, int line, int column, const std::string& message) {
  findings_.push_back({file, line, column, Severity::Warning, message});
}

size_t Findings::count(Severity severity) const {
  return std::count_if(findings_.begin(), findings_.end(),
                       [&](const Finding& f) { return f.severity == severity; });
}

namespace {

const char* severityName(Severity severity) {
  return severity == Severity::Error ? "error" : "warning";
}

// When either part is empty the other comes back without a slash; "a/" with "b" gives "a/b", the
// same as "a" with "b".
std::string pathIn(const std::string& folder, const std::string& file) {
  if (folder.empty() || file.empty()) return folder.empty() ? file : folder;
  return folder.back() == '/' ? folder + file : folder + "/" + file;
}

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be negative, pass the c <
  // 0x20 test and be escaped instead of copied.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string formatText(const Finding& finding, const std::string& folder) {
  std::string place = plat::printablePath(pathIn(folder, finding.file));
  if (finding.line > 0) place += ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column);
  return place + ": " + severityName(finding.severity) + ": " + finding.message;
}

std::string formatJson(const Finding& finding, const std::string& folder) {
  return "{\"file\": " + jsonString(pathIn(folder, finding.file)) +
         ", \"line\": " + std::to_string(finding.line) + ", \"column\": " + std::to_string(finding.column) +
         ", \"severity\": \"" + severityName(finding.severity) +
         "\", \"message\": " + jsonString(finding.message) + "}";
}

}  // namespace lint
