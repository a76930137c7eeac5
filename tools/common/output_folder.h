// The output folder a tool writes whole (a site, a tour, posters): the new output is made in a folder
// beside it and swapped in only when it is complete. An existing folder is replaced only when it is
// empty or holds exactly what the same tool wrote there before, as the manifest it left there lists;
// a file of anyone else's is never deleted.
#pragma once

#include <string>

namespace toolfile {

// Why output cannot be replaced by the tool's new output; empty when it can (missing, empty, or an
// earlier output of the tool with nothing added). The message names the first foreign file.
std::string whyNotReplaceable(const std::string& output, const std::string& tool);

// A new empty folder beside output, named after it and what ("new", "old"); empty when it cannot be made.
std::string folderBeside(const std::string& output, const char* what);

// Writes the manifest of the tool into made: every file and folder below made. False when it cannot.
bool writeManifest(const std::string& made, const std::string& tool);

// Moves made into output's place. The earlier output goes only once the new one is there, and only the
// files its manifest lists: anything added meanwhile stays, in a folder beside output that the message
// names. False with the reason when made could not be moved (output is then as it was).
bool installFolder(const std::string& made, const std::string& output, const std::string& tool,
                   std::string& message);

}  // namespace toolfile
