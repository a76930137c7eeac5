/*
 * Turns the shots and lint findings of a tour into HTML held in memory, then writes it to disk
 * next to a fixed stylesheet. The page function builds the frame and calls findingsSection and
 * languageSections, which in turn calls figure for each shot it places. Text from the shots, the
 * heading and the findings goes through web::escapeHtml, while language codes and names are
 * inserted as they are. The navigation links depend on page and the section builders using the
 * same ids. No state is kept between calls, so a growing tour can have its sheet rewritten
 * repeatedly.
 */
#include "tools/tour/contact_sheet.h"

#include "tools/common/replace_file.h"
#include "tools/lint/content_folder.h"
#include "tools/lint/display_profile.h"
#include "tools/web/html_page.h"

namespace tour {
namespace {

// The class names are shared with the code below: error and warning come from findingsSection, and
// broken is set by the script in kPictureCheck. Renaming one here alone loses its styling. The
// pre-wrap rule keeps line breaks and runs of spaces inside a finding.
constexpr char kStylesheet[] =
    "body { font: 14px/1.4 sans-serif; margin: 1.5em; color: #222; background: #f6f4ef; }\n"
    "h1 { font-size: 1.5em; } h2 { margin-top: 2em; border-bottom: 1px solid #bbb; } h3 { margin: 1em 0 "
    ".3em; }\n"
    "nav a { margin-right: 1em; }\n"
    ".findings li { font-family: monospace; white-space: pre-wrap; }\n"
    ".findings .error { color: #a01818; } .findings .warning { color: #8a5a00; }\n"
    ".clean { color: #1d6b2a; }\n"
    ".screens { display: flex; flex-wrap: wrap; gap: 1em; }\n"
    "figure { margin: 0; padding: .5em; background: #fff; border: 1px solid #ccc; max-width: 100%; }\n"
    "figure img { display: block; max-width: 100%; height: auto; }\n"
    "figcaption { margin-top: .4em; max-width: 30em; }\n"
    "img.broken { outline: 3px solid #a01818; }\n";

// Marks pictures that do not load, so a broken one stands out, and says how many loaded.
constexpr char kPictureCheck[] =
    "<script>\n"
    "window.addEventListener('load', function () {\n"
    "  var pictures = document.images, broken = 0;\n"
    "  for (var i = 0; i < pictures.length; ++i)\n"
    "    if (!pictures[i].complete || pictures[i].naturalWidth === 0) { pictures[i].className = 'broken'; "
    "++broken; }\n"
    "  document.getElementById('pictures').textContent =\n"
    "      pictures.length + ' pictures, ' + broken + ' broken';\n"
    "});\n"
    "</script>\n";

std::string findingsSection(const lint::Findings& findings, const SheetHeading& heading) {
  std::string html = "<section id=\"lint\">\n<h2>Lint</h2>\n";
  // This early return has to close the section itself, since the closing tag at the end is never
  // reached.
  if (findings.empty()) return html + "<p class=\"clean\">No problems found.</p>\n</section>\n";
  html += "<p>" + std::to_string(findings.count(lint::Severity::Error)) + " errors, " +
          std::to_string(findings.count(lint::Severity::Warning)) +
          " warnings</p>\n<ul class=\"findings\">\n";
  for (const lint::Finding& f : findings.all()) {
    // The word doubles as the CSS class of the list item; a severity other than Error is styled as
    // a warning.
    const char* kind = f.severity == lint::Severity::Error ? "error" : "warning";
    html += "<li class=\"" + std::string(kind) + "\">" +
            web::escapeHtml(lint::formatText(f, heading.content)) + "</li>\n";
  }
  return html + "</ul>\n</section>\n";
}

// The link and the image use the shot's path relative to the page, such as en/map.png, so they
// still work after the whole folder is moved.
std::string figure(const Shot& shot) {
  return "<figure><a href=\"" + web::escapeHtml(shot.file) + "\"><img src=\"" + web::escapeHtml(shot.file) +
         "\" alt=\"" + web::escapeHtml(shot.caption) + "\"></a><figcaption>" + web::escapeHtml(shot.caption) +
         "</figcaption></figure>\n";
}

// A section per language, and in it one per screen, in the order of the tour.
std::string languageSections(const std::vector<Shot>& shots) {
  std::string html;
  for (int language = 0; language < lint::kLanguages; ++language) {
    std::string code = lint::kLanguageCodes[language];
    // Holds the screen whose section is open. While empty it also means that this language has no
    // section yet, so a shot's screen name must not be empty.
    std::string screen;
    for (const Shot& shot : shots) {
      if (shot.language != language) continue;
      if (screen.empty())
        html += "<section id=\"" + code + "\">\n<h2>" + languageName(language) + " (" + code + ")</h2>\n";
      // A change of name closes one section and opens the next. Start, Main, Main gives two
      // sections, but Main, Map, Main would give three, so shots of one screen must be adjacent
      // within their language.
      if (shot.screen != screen) {
        if (!screen.empty()) html += "</div>\n</section>\n";
        screen = shot.screen;
        html += "<section>\n<h3>" + web::escapeHtml(screen) + "</h3>\n<div class=\"screens\">\n";
      }
      html += figure(shot);
    }
    // Closes the picture row, the last screen's section and the language's section. A language
    // without shots opened none of them and adds nothing.
    if (!screen.empty()) html += "</div>\n</section>\n</section>\n";
  }
  return html;
}

std::string page(const SheetHeading& heading, const lint::Findings& findings,
                 const std::vector<Shot>& shots) {
  std::string title = "Quellar tour of " + heading.content + " at " + heading.display;
  // The count written here is what a browser without scripts shows. Once the pictures have loaded,
  // the script finds the paragraph by its id and changes "33 pictures" to, say, "33 pictures, 0
  // broken".
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                     web::escapeHtml(title) +
                     "</title>\n<link rel=\"stylesheet\" href=\"tour.css\">\n</head>\n<body>\n<h1>" +
                     web::escapeHtml(title) + "</h1>\n<p id=\"pictures\">" + std::to_string(shots.size()) +
                     " pictures</p>\n<nav><a href=\"#lint\">Lint</a>";
  for (int language = 0; language < lint::kLanguages; ++language)
    html +=
        "<a href=\"#" + std::string(lint::kLanguageCodes[language]) + "\">" + languageName(language) + "</a>";
  html += "</nav>\n" + findingsSection(findings, heading) + languageSections(shots) + kPictureCheck;
  return html + "</body>\n</html>\n";
}

}  // namespace

bool writeContactSheet(const std::string& folder, const SheetHeading& heading, const lint::Findings& findings,
                       const std::vector<Shot>& shots) {
  // The stylesheet goes first, and if it cannot be written the && stops there: the page is neither
  // built nor written.
  return toolfile::writeWholeFile(folder + "/tour.css", kStylesheet) &&
         toolfile::writeWholeFile(folder + "/index.html", page(heading, findings, shots));
}

}  // namespace tour
