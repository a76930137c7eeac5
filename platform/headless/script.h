// The input script of the headless display: one command a line, parsed whole before the run starts so
// that a bad line stops the run before the program does anything.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct ScriptCommand {
  enum class Kind : uint8_t {
    Tap,         // x1, y1
    Down,        // x1, y1
    Move,        // x1, y1
    Up,          // x1, y1
    Drag,        // x1, y1 to x2, y2 in steps moves
    Key,         // key: a virtual-key code
    SoftKey,     // right: which soft key
    Ok,          // the navigation bar's ok button
    Wait,        // ms of the virtual clock
    Sleep,       // ms of real time
    Snapshot,    // file: PNG of the screen
    Windows,     // file: the window tree as JSON
    ExpectExit,  // the program must have ended by itself
    Call,        // call: code run when the program's loop reaches this point (never in a script file)
  };
  Kind kind = Kind::Tap;
  int line = 0;  // 1-based line of the script
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int steps = 0;
  unsigned key = 0;
  bool right = false;
  int64_t ms = 0;
  std::string file;
  std::function<void()> call;
};

// Limits of the values a line may give.
constexpr int kScriptMaxDragSteps = 10000;
constexpr int64_t kScriptMaxMilliseconds = 86400000;  // one day

// Parses a whole script. Points must lie on a width x height screen (no check when width is 0).
// False with "name:line: message" for the first bad line; commands then holds what came before it.
bool parseScript(std::string_view text, std::string_view name, int width, int height,
                 std::vector<ScriptCommand>& commands, std::string& error);

}  // namespace plat
