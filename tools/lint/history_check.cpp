#include "tools/lint/history_check.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace lint {
namespace {

// Larger files are not worth reading whole to tell their encoding.
constexpr size_t kSampleBytes = 64 * 1024;

// Whether the bytes read as UTF-8 (plain ASCII included) without control characters other than tab,
// CR and LF. Text in 16-bit units never does: Latin letters pair with zero bytes and Cyrillic ones with
// 0x04, so such bytes are 8-bit text.
bool looksLikeUtf8(const std::vector<unsigned char>& bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = bytes[i];
    if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
    int follow = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (follow < 0) return false;
    // A character cut by the end of the sample still counts.
    for (int k = 1; k <= follow && i + k < bytes.size(); ++k)
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    i += follow + 1;
  }
  return true;
}

// The first 16-bit unit that is not text: a NUL, which ends the page, or half of a surrogate pair.
// Answers its byte offset, or -1.
long firstNonText(const std::vector<unsigned char>& bytes) {
  size_t units = bytes.size() / 2;
  for (size_t i = 0; i < units; ++i) {
    unsigned unit = bytes[2 * i] | (bytes[2 * i + 1] << 8);
    bool high = unit >= 0xD800 && unit < 0xDC00, low = unit >= 0xDC00 && unit < 0xE000;
    if (unit == 0 || low) return static_cast<long>(2 * i);
    if (!high) continue;
    if (i + 1 >= units) break;  // the pair may go on past the sample
    unsigned next = bytes[2 * i + 2] | (bytes[2 * i + 3] << 8);
    if (next < 0xDC00 || next >= 0xE000) return static_cast<long>(2 * i);
    ++i;
  }
  return -1;
}

}  // namespace

void checkHistoryFile(const ContentFolder& folder, int page, int language, Findings& findings) {
  std::string file = historyFile(page, language);
  if (!folder.present(file, "the history page opens empty", findings)) return;
  std::ifstream in(folder.hostPath(file), std::ios::binary);
  std::vector<unsigned char> bytes(kSampleBytes);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.empty()) {
    findings.warning(file, "the file is empty: the history page opens empty");
    return;
  }
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    findings.error(file,
                   "the text is big-endian UTF-16; the program reads UTF-16 little-endian (save it as "
                   "\"UTF-16 LE\")");
    return;
  }
  bool marked = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  if (!marked && looksLikeUtf8(bytes)) {
    findings.error(file,
                   "the text is 8-bit (UTF-8 or ASCII); the program reads UTF-16 little-endian and would "
                   "show it garbled (save it as \"UTF-16 LE\")");
    return;
  }
  if (long at = firstNonText(bytes); at >= 0) {
    findings.error(file, "byte " + std::to_string(at) +
                             " starts no UTF-16 character (a NUL or half a surrogate "
                             "pair): the file is not UTF-16 text");
    return;
  }
  std::error_code ec;
  if (std::filesystem::file_size(folder.hostPath(file), ec) % 2 != 0)
    findings.warning(file, "the file has an odd number of bytes: its last byte becomes a stray character");
}

}  // namespace lint
