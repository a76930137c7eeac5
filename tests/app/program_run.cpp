#include "tests/app/program_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace apptest {
namespace {

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

ToolRun runBuilt(const std::string& program, const std::vector<std::string>& args) {
  std::string command = quote(std::string(QUELLAR_BINARY_DIR) + "/" + program);
  for (const std::string& a : args) command += " " + quote(a);
  command += " 2>&1 </dev/null";
  ToolRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
  int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

ToolRun runTool(const std::string& name, const std::vector<std::string>& args) {
  return runBuilt("tools/" + name, args);
}

ProgramSession::ProgramSession(const Display& display, bool withContent)
    : display_(display), config_(folder_ / "config") {
  std::filesystem::create_directories(content());
  std::filesystem::create_directories(config());
  if (withContent) buildFixtureContent(content(), display, error_);
}

std::vector<std::string> ProgramSession::arguments(const std::string& scriptFile) const {
  return {"--headless", "--display", display_.option(), "--content", content(),
          "--config",   config(),    "--script",        scriptFile};
}

ToolRun ProgramSession::run(const std::string& script) const {
  std::string file = out("script.txt");
  std::ofstream(file) << script;
  return runBuilt("app/quellar", arguments(file));
}

}  // namespace apptest
