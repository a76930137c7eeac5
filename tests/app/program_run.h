// Runs the built quellar executable and the content tools as a user would, and captures their exit
// code and output.
#pragma once

#include <string>
#include <vector>

#include "tests/app/fixture_content.h"
#include "tests/support/temp_folder.h"

namespace apptest {

struct ToolRun {
  int code = -1;
  std::string output;  // standard output and standard error together
};

// A program of the build tree (relative to it, such as "app/quellar") with arguments.
ToolRun runBuilt(const std::string& program, const std::vector<std::string>& args);
// A content tool (quellar-pack, quellar-map).
ToolRun runTool(const std::string& name, const std::vector<std::string>& args);

// Ends a program that initInstance started in this process as the end of its process would: its main
// window is destroyed, a quit message left behind is taken, and the record is reset (AppState::reset),
// so that the next start in the same process finds the state a new process starts with. Also what a
// fixture calls before its first start.
void endProgramInProcess();

// One test's program: a content folder (fixture content unless told otherwise), a config folder and a
// folder for the snapshots and window trees of its scripts.
class ProgramSession {
 public:
  explicit ProgramSession(const Display& display, bool withContent = true);

  const Display& display() const { return display_; }
  std::string content() const { return folder_ / "content"; }
  const std::string& config() const { return config_; }
  // Runs from now on keep their registry file in this folder.
  void useConfig(const std::string& folder) { config_ = folder; }
  // A file of the output folder, for snapshot and windows lines.
  std::string out(const std::string& name) const { return folder_ / name; }
  std::string registryFile() const { return config() + "/registry.reg"; }
  // Writes the registry file with the stored language (0 Russian, 1 English, 2 German).
  void storeLanguage(int language) const;
  const std::string& error() const { return error_; }

  // Runs the program headless on the script, with more device options when given.
  ToolRun run(const std::string& script, const std::vector<std::string>& options = {}) const;
  // The arguments of such a run, for a process the test starts itself.
  std::vector<std::string> arguments(const std::string& scriptFile) const;

 private:
  Display display_;
  support::TempFolder folder_;
  std::string config_;
  std::string error_;
};

}  // namespace apptest
