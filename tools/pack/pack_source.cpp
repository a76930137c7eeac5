// Folder and manifest reading for the packer.
//
// Manifest lines: "ID PATH" or "ID GIF PATH", PATH relative to the manifest's folder and quoted with
// double quotes when it holds spaces; blank lines and lines starting with '#' or "//" are skipped.
#include "tools/pack/pack_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>

#include "platform/formats/picture_decode.h"
#include "platform/gdi/picture_bitmap.h"
#include "platform/win_gdi.h"

namespace pack {
namespace fs = std::filesystem;
namespace {

// Each failing branch uses the comma operator to set the reason and then return false. The size is
// held to kMaxPictureFile before the buffer is made.
bool readFile(const fs::path& path, std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return error = "not a readable file", false;
  uintmax_t size = fs::file_size(path, ec);
  if (ec) return error = "cannot read the file", false;
  if (size > kMaxPictureFile) return error = "the file is larger than 16 MiB", false;
  std::ifstream in(path, std::ios::binary);
  bytes.resize(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return error = "cannot read the file", false;
  return true;
}

// "106" as 106; false for anything but a decimal id from 1 to 65535.
bool parseId(const std::string& text, uint16_t& id) {
  // Five digits at most keep stoul from overflowing or throwing. Leading zeros pass, so "00106" is
  // 106, while "65536" gets through here and is refused by the range test below.
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  unsigned long value = std::stoul(text);
  if (value == 0 || value > 0xFFFF) return false;
  id = static_cast<uint16_t>(value);
  return true;
}

// Looks at the name only, lowering A to Z by hand so that the locale plays no part: "106.PNG"
// counts. Whether the content is a picture is found out in Gatherer::add.
bool isPictureName(const fs::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return ext == ".png" || ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

// Shared by the folder and the manifest reader. It writes straight into the caller's two vectors,
// which must outlive it; seen keeps the file that took each id, for the message about a duplicate.
struct Gatherer {
  std::vector<Resource>& out;
  std::vector<std::string>& errors;
  std::map<uint16_t, std::string> seen;

  // Adds one picture or one message. The id is recorded only after all checks pass, so a broken
  // file does not claim it and a later file with the same id is still tried. The text in where is
  // used for duplicates; other messages name the picture file.
  void add(uint16_t id, const fs::path& file, const std::string& where) {
    auto previous = seen.find(id);
    if (previous != seen.end()) {
      errors.push_back(where + ": id " + std::to_string(id) + " is already given by " + previous->second);
      return;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    plat::Picture picture;
    // The decoded picture serves only as a check. What is packed is the file's own bytes, moved
    // into the resource at the end.
    if (!readFile(file, bytes, error) || !plat::decodePicture(bytes, picture, error)) {
      errors.push_back(file.string() + ": " + error);
      return;
    }
    // What decodes here may still be more than the device makes a bitmap of; try it as the device does.
    HBITMAP bitmap = plat::createBitmapFromPicture(picture);
    if (!bitmap) {
      errors.push_back(file.string() + ": the picture (" + std::to_string(picture.width) + "x" +
                       std::to_string(picture.height) + ") is too large for the device's bitmaps");
      return;
    }
    DeleteObject(bitmap);
    seen[id] = file.string();
    out.push_back(Resource{id, std::move(bytes)});
  }
};

void gatherFolder(const fs::path& folder, Gatherer& g) {
  std::error_code ec;
  std::vector<fs::path> files;
  // The error code must be looked at after the loop too, because a failed step also ends it.
  // Subfolders are not entered.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    files.push_back(it->path());
  if (ec) g.errors.push_back(folder.string() + ": cannot read the folder");
  // A directory gives its entries in no fixed order. Sorting makes the outcome repeatable: of
  // 106.gif and 106.png the first is taken and the second is reported as the duplicate.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    uint16_t id = 0;
    // Other names, such as "cover.png", are passed over without a message, so a folder may hold
    // unrelated files.
    if (isPictureName(file) && parseId(file.stem().string(), id)) g.add(id, file, file.string());
  }
}

// The first column from at that is not a blank.
size_t skipBlanks(const std::string& line, size_t at) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return at;
}

// The next word of a manifest line from column at (0-based); quoted words may hold spaces.
bool nextWord(const std::string& line, size_t& at, std::string& word, std::string& error) {
  // at moves past the blanks even when no word follows, so the caller can use it as the column of
  // the message.
  at = skipBlanks(line, at);
  word.clear();
  if (at >= line.size()) return false;
  if (line[at] != '"') {
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') word.push_back(line[at++]);
    return true;
  }
  size_t close = line.find('"', at + 1);
  // Leaves word empty and at on the opening quote. A set error is how callers tell this from the
  // plain end of the line.
  if (close == std::string::npos) return error = "unterminated quoted path", false;
  word = line.substr(at + 1, close - at - 1);
  // The next word may start directly after the closing quote, with no blank between.
  at = close + 1;
  return true;
}

void gatherManifest(const fs::path& manifest, Gatherer& g) {
  // Binary mode keeps a carriage return on every platform; it is cut off below so that it does not
  // end up in the path.
  std::ifstream in(manifest, std::ios::binary);
  if (!in) {
    g.errors.push_back(manifest.string() + ": cannot read the file");
    return;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Columns are counted from 0 in the code and from 1 in messages.
    auto place = [&](size_t column) {
      return manifest.string() + ":" + std::to_string(number) + ":" + std::to_string(column + 1);
    };
    size_t at = 0, start = skipBlanks(line, 0);
    std::string word, error;
    // The test for the end of the line must come first, as line[start] is read next. Comment marks
    // count after leading blanks too.
    if (start == line.size() || line[start] == '#' || line.compare(start, 2, "//") == 0) continue;
    uint16_t id = 0;
    // The result can be ignored: the line is known to hold text, and an unterminated quote leaves
    // word empty, which parseId refuses.
    nextWord(line, at, word, error);
    if (!parseId(word, id)) {
      g.errors.push_back(place(start) + ": expected a picture id from 1 to 65535");
      continue;
    }
    size_t pathColumn = at;
    if (!nextWord(line, at, word, error)) {
      g.errors.push_back(place(at) + ": " + (error.empty() ? "expected a picture file" : error));
      continue;
    }
    // The type word is optional, so a bare GIF in this place is not taken as a file name: "106
    // GIF" alone is reported as lacking a picture file.
    if (word == "GIF") {
      pathColumn = at;
      if (!nextWord(line, at, word, error)) {
        g.errors.push_back(place(at) + ": " + (error.empty() ? "expected a picture file" : error));
        continue;
      }
    }
    // pathColumn still stands on the blanks before the path; this moves it to the path itself for
    // the message.
    pathColumn = skipBlanks(line, pathColumn);
    // A path with spaces needs its quotes: in "106 my file.png" the path would be "my", and
    // "file.png" is reported here.
    std::string rest;
    size_t restColumn = skipBlanks(line, at);
    if (nextWord(line, at, rest, error)) {
      g.errors.push_back(place(restColumn) + ": unexpected text after the file name");
      continue;
    }
    // An absolute path replaces the manifest's folder when joined, so both kinds work.
    g.add(id, manifest.parent_path() / fs::path(word), place(pathColumn));
  }
}

}  // namespace

// All or nothing: reading goes on after a problem so that one run reports as many as it can, but a
// single message empties out and gives false.
bool gatherPictures(const std::string& source, std::vector<Resource>& out, std::vector<std::string>& errors) {
  out.clear();
  errors.clear();
  Gatherer g{out, errors, {}};
  std::error_code ec;
  if (fs::is_directory(source, ec)) {
    gatherFolder(source, g);
  } else if (fs::is_regular_file(source, ec)) {
    gatherManifest(source, g);
  } else {
    errors.push_back(source + ": no such folder or manifest");
  }
  // Only added when nothing else was reported, as for an empty folder or a manifest of comments,
  // so success means at least one picture.
  if (errors.empty() && out.empty()) errors.push_back(source + ": no pictures named by id (such as 106.png)");
  if (!errors.empty()) out.clear();
  return errors.empty();
}

}  // namespace pack
