// Reading a content file's XML as the program does, with the reader's error as a finding at the line
// and column the reader gives.
#pragma once

#include <string>

#include "tools/lint/content_folder.h"
#include "tools/lint/finding.h"
#include "xml/xml_reader.h"

namespace lint {

// The top node the program's loaders see: the tree for a clean parse, the partial tree for the faults
// the reader tolerates, else the empty node. Every fault is reported.
XmlNode readContentXml(const ContentFolder& folder, const std::string& file, Findings& findings);

// The loaders look for their elements among the top node's children. A file that starts with an XML
// declaration and wraps everything in one outer element gives the declaration as the top node, so they
// find nothing: reports that at the outer element, and answers true.
bool reportWrappedDeclaration(const XmlNode& top, const std::string& file, Findings& findings);

// "12" for an integer text; for findings that quote what the file says.
std::string utf8(const char16_t* text);

}  // namespace lint
