/*
 * Runs programs of the build tree for the tests and gives each session its own folders. Content
 * tools and whole program runs both go through runBuilt, which passes on exit code and output. A
 * ProgramSession prepares its folders first; run then writes the script and names them in the
 * arguments.
 */
#include "tests/app/program_run.h"

#include <filesystem>
#include <fstream>

#include "app/app_state.h"
#include "tests/tools/tool_run.h"

namespace apptest {

ToolRun runBuilt(const std::string& program, const std::vector<std::string>& args) {
  testtools::Run run = testtools::run(std::string(QUELLAR_BINARY_DIR) + "/" + program, args);
  return ToolRun{run.code, run.out};
}

ToolRun runTool(const std::string& name, const std::vector<std::string>& args) {
  return runBuilt("tools/" + name, args);
}

void endProgramInProcess() {
  // Destroying the window can leave a quit message, so the queue is drained afterwards. The reset
  // comes last because this step still needs AppState::mainWindow.
  if (IsWindow(AppState::mainWindow)) DestroyWindow(AppState::mainWindow);
  MSG quit;
  while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  AppState::reset();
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

void ProgramSession::storeLanguage(int language) const {
  // The language must be a single digit to complete the eight: 2 gives 00000002.
  std::ofstream(registryFile()) << "Windows Registry Editor Version 5.00\n\n"
                                << "[HKEY_LOCAL_MACHINE\\Software\\Calvorn\\Quellar]\n"
                                << "\"Language\"=dword:0000000" << language << "\n";
}

ToolRun ProgramSession::run(const std::string& script, const std::vector<std::string>& options) const {
  std::string file = out("script.txt");
  // The temporary stream closes with this statement, so the script is complete before the program
  // starts.
  std::ofstream(file) << script;
  std::vector<std::string> args = arguments(file);
  args.insert(args.end(), options.begin(), options.end());
  return runBuilt("app/quellar", args);
}

}  // namespace apptest
