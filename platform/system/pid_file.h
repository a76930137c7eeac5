// The process's pid file (the device option --pid-file), for a service's tools that signal the running
// program: written at the device's start, removed at its stop unless the process is about to run again.
#pragma once

#include <string>

namespace plat {

// Writes this process's id and a newline to path (nothing when path is empty); false with a message.
bool writePidFile(const std::string& path, std::string& error);
// Removes the file written last, if it still holds this process's id.
void removePidFile();
// Forgets the file without removing it: the process restarts and writes it again.
void keepPidFile();

}  // namespace plat
