/*
 * Turns one content file into a tree and its faults into findings. readContentXml checks that the
 * file is present, parses it and words any reader error through describe, while the tree goes back
 * to the caller even when it is partial. reportWrappedDeclaration is a second pass over such a
 * tree, for a file that parses but whose content sits one level too deep.
 */
#include "tools/lint/xml_check.h"

#include "platform/formats/code_page.h"

namespace lint {
namespace {

std::string describe(XmlError code) {
  switch (code) {
    case XmlErrorUnclosedElement:
      return "an element is not closed here: it is still open at the end of the file or closed by an end "
             "tag of another name; the program reads only the part before";
    case XmlErrorNoElement:
      return "the file holds no element";
    case XmlErrorEmptyFile:
      return "the file is empty";
    case XmlErrorBadTagName:
      return "'<' or '<?' is not followed by a name";
    case XmlErrorBadEndTag:
      return "'</' is not followed by a name and '>'";
    case XmlErrorUnmatchedEndTag:
      return "this end tag matches no open element";
    case XmlErrorUnclosedRawSection:
      return "a comment, CDATA section, DOCTYPE or PRE block has no closing mark";
    case XmlErrorBadTagToken:
      return "unexpected text inside a tag (an attribute needs a name, '=' and a value)";
    case XmlErrorBadEntity:
      return "'&' starts no known entity or a malformed character reference (write a plain & as &amp;)";
    case XmlErrorCannotDecode:
      return "the text cannot be decoded, or the file is over the reader's size or element limit";
    case XmlErrorTooDeep:
      return "elements nest deeper than the reader allows";
    case XmlErrorCannotOpen:
      return "cannot read the file";
    default:
      return "the file cannot be parsed";
  }
}

}  // namespace

// Null gives an empty string, so a name can go straight into a message without a test at the call.
std::string utf8(const char16_t* text) {
  return text ? plat::utf16ToUtf8(text) : std::string();
}

XmlNode readContentXml(const ContentFolder& folder, const std::string& file, Findings& findings) {
  // The empty node returned here looks the same as one from a failed parse.
  if (!folder.present(file, "the program finds nothing to read here", findings)) return XmlNode();
  XmlParseResult result;
  result.elementPositions = true;
  XmlNode top = XmlReader::parseFile(folder.devicePath(file).c_str(), &result);
  if (result.error != XmlErrorNone) {
    // The number stays beside the words because codes that fall to the default phrase can only be
    // told apart by it.
    std::string message = describe(result.error) + " (XML error " + std::to_string(result.error) + ")";
    findings.error(file, result.line, result.column, message);
  }
  // Returned after an error too, so a node with children is no proof that the file was clean.
  return top;
}

bool reportWrappedDeclaration(const XmlNode& top, const std::string& file, Findings& findings) {
  // The order matters: child(0) is asked for only once the count is known to be 1. A declaration
  // over two elements, or over one element without children, is not reported.
  if (!top.isDeclaration() || top.childCount() != 1 || top.child(0).childCount() == 0) return false;
  XmlNode outer = top.child(0);
  findings.error(file, outer.line(), outer.column(),
                 "the XML declaration holds this outer element, so the program reads nothing of what it "
                 "contains: remove the declaration or the outer element <" +
                     utf8(outer.name()) + ">");
  return true;
}

}  // namespace lint
