// The web edition's text handling on arbitrary bytes: read as festival.conf, and as a content text
// escaped for HTML and JSON and folded into calendar lines. Escaped HTML holds no markup character of the
// input; every calendar line is at most 75 octets, and valid UTF-8 is never cut inside a character.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input_file.h"
#include "platform/formats/code_page.h"
#include "tools/web/festival_conf.h"
#include "tools/web/html_page.h"
#include "tools/web/ical_writer.h"
#include "tools/web/json_text.h"

namespace {

bool continuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = writeFuzzInput("conf", data, size);
  if (path.empty()) return 0;
  web::FestivalConf conf;
  conf.year = 2027;
  std::vector<web::Problem> problems;
  if (web::readFestivalConf(path, conf, problems) != problems.empty()) __builtin_trap();
  for (const web::Problem& p : problems)
    if (p.line < 0 || p.column < 0) __builtin_trap();

  // Content texts reach the writers as UTF-8 from the readers' wide strings.
  std::string raw(reinterpret_cast<const char*>(data), size);
  std::string text = plat::utf16ToUtf8(plat::utf8ToUtf16(raw));
  for (const std::string& html : {web::escapeHtml(text), web::htmlLines(text), web::htmlParagraphs(text)})
    for (char c : html)
      if (c == '"' || c == '\'') __builtin_trap();
  std::string escaped = web::escapeHtml(text);
  if (escaped.find('<') != std::string::npos || escaped.find('>') != std::string::npos) __builtin_trap();

  // JSON of the schedule and of the pages' scripts: no markup character, no raw control character.
  for (char c : web::jsonString(text))
    if (c == '<' || c == '>' || c == '&' || static_cast<unsigned char>(c) < 0x20) __builtin_trap();

  std::string folded = web::foldLine("DESCRIPTION:" + web::escapeText(text));
  for (size_t at = 0; at < folded.size();) {
    size_t end = folded.find("\r\n", at);
    if (end == std::string::npos || end - at > 75) __builtin_trap();
    if (end + 2 < folded.size() && (folded[end + 2] != ' ' || continuation(folded[end + 3])))
      __builtin_trap();
    at = end + 2;
  }
  return 0;
}
