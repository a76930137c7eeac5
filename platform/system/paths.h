// Device paths and host paths, and the folders the device was started with.
//
// The program sees device paths: backslashes, the executable inside the content folder. The file
// functions turn them into host paths: every backslash becomes a slash and runs of separators collapse,
// so "dir\\data.map" and "dir\\\\data.map" name the same file.
#pragma once

#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace plat {

// A device path (UTF-16, backslashes or slashes) as a host path (UTF-8, single slashes).
std::string hostPath(std::u16string_view devicePath);
// A host path as a device path: slashes become backslashes, runs of them collapse. Whatever bytes the
// host allows in a name come back from hostPath the same: a byte that is no part of a UTF-8 character,
// and a backslash in a name, travel as the lone low surrogate U+DC00 + the byte.
std::u16string devicePath(std::string_view hostPath);

// A host path as messages show it: control characters and bytes that are not UTF-8 written as \xHH,
// so a name can neither break a message's line nor drive the terminal.
std::string printablePath(std::string_view hostPath);

// The folder that holds resources.dat, data.map and data/. A relative folder is taken from the current
// directory; trailing slashes are dropped. Empty until set: the current directory is used then.
void setContentFolder(const std::string& folder);
const std::string& contentFolder();

// The folder of the registry file. Empty until set: the registry then lives in memory only.
void setConfigFolder(const std::string& folder);
const std::string& configFolder();
// Changes with every setConfigFolder, also to the same folder: the registry reads its file again then.
unsigned configFolderGeneration();

// Whether the folder holds a resources.dat (an organiser's content rather than the demo's).
bool holdsResources(const std::string& folder);

// The content folder in this order: the given option; the executable's folder when it holds
// resources.dat; the installed demo content when it holds resources.dat; the build tree's demo content.
// Empty arguments are skipped; when no folder qualifies, the last non-empty candidate of the last two
// (else exeDir) is answered so that a missing content folder shows up as missing files, not as a
// different folder.
std::string resolveContentFolder(const std::string& optionContent, const std::string& exeDir,
                                 const std::string& installedDemoDir, const std::string& buildDemoDir);

// $XDG_CONFIG_HOME/quellar when that is an absolute path, else ~/.config/quellar; empty when there is
// no home folder either.
std::string defaultConfigFolder();

// The module code's answer for GetModuleFileName of a module other than the executable: true with the
// module's device path, false when the module is not one of its own.
typedef bool (*ModulePathSource)(HMODULE module, std::u16string& path);
void setModulePathSource(ModulePathSource source);

}  // namespace plat
