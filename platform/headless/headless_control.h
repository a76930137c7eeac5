// The headless display driven from code instead of a script file: the tests' device fixture queues the
// same commands (and code to run between them) and plays them in a message loop of its own.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/script.h"

namespace plat {

// Plays the commands on the running headless display: a message loop takes them one by one as the
// program asks for input, then handles every message they caused. A Call command runs its code there
// (inside a dialog's or a menu's loop when one is open); commands it queues with playHeadless come next.
// When the commands are used up inside a nested loop (a dialog or a menu still open), the display closes
// them from the topmost down, as at the end of a script. False with "line: message" when there is no
// headless display or a command could not be carried out (the rest is dropped).
bool playHeadless(std::vector<ScriptCommand> commands, std::string& error);

// Queues the commands for the program's own message loops instead, as a script's are: after the last
// one the run ends with close requests, as a script's does. False when there is no headless display.
bool queueHeadless(std::vector<ScriptCommand> commands);

// The window tree as JSON, as the script's windows command writes it.
std::string headlessWindowTree();

}  // namespace plat
