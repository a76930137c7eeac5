// Runs a built tool with arguments and captures its exit code and output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testtools {

struct Run {
  int code = -1;
  std::string out;  // standard output and standard error together
};

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline Run run(const std::string& program, const std::vector<std::string>& args) {
  std::string command = quote(program);
  for (const std::string& a : args) command += " " + quote(a);
  command += " 2>&1";
  Run r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Whether a program is on the path.
inline bool installed(const std::string& program) {
  return run("sh", {"-c", "command -v " + quote(program)}).code == 0;
}

inline std::string tool(const std::string& name) {
  return std::string(QUELLAR_BINARY_DIR) + "/tools/" + name;
}

}  // namespace testtools
