// Content reached through a link that leaves the content folder: the tools read, check and publish only
// what lies inside the folder they are given, so a link cannot make them publish another file.
#pragma once

#include <string>
#include <vector>

namespace toolfile {

// Every file of a content folder the tools read, relative to it: the store, the map, the language,
// events and history files of the three languages, and festival.conf.
std::vector<std::string> contentFiles();

// The file a link takes the folder's file to when that lies outside the folder (its resolved host
// path); empty when the file is inside the folder or missing.
std::string outsideTarget(const std::string& folder, const std::string& relative);

// "FILE: a link to TARGET, outside the content folder" for each of the content files that leaves it.
std::vector<std::string> linksLeaving(const std::string& folder);

}  // namespace toolfile
