// Publishing a content folder to a running kiosk without ever showing it half: the live content is a
// symbolic link (/var/lib/quellar/content) to a versioned folder beside it (content.1, content.2, ...).
// A publish copies the source into a hidden folder, names it as the next version, then swaps the link
// by renaming a new link over it, which is atomic: a reader sees the old version or the new one, and a
// publish that fails or is killed leaves the live link as it was. The version before is kept, named by
// the link content.previous, for a rollback; older ones are removed.
#pragma once

#include <functional>
#include <string>

namespace publish {

// Called with each file's path inside the source as it is copied.
using Progress = std::function<void(const std::string& file)>;

// Copies source into the next version beside live and makes it live. False with a message; the live
// link is left as it was then. version is the new folder's path.
bool publishContent(const std::string& source, const std::string& live, const Progress& progress,
                    std::string& version, std::string& error);

// Makes the previous version live again, and the one that was live the previous. False with a message
// (no previous version, live not a link); nothing changes then. version is the folder now live.
bool rollback(const std::string& live, std::string& version, std::string& error);

// Sends SIGHUP to the process whose id is the first line of pidFile: the kiosk's sign to restart on
// the new content at its next return to the start. False with a message.
bool signalKiosk(const std::string& pidFile, std::string& error);

}  // namespace publish
