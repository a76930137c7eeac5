// Parser of the headless display's input script.
#include "platform/headless/script.h"

#include <charconv>

#include "platform/win_window.h"

namespace plat {

namespace {

using Kind = ScriptCommand::Kind;

struct KeyName {
  std::string_view name;
  unsigned code;
};
// Virtual-key codes of the keys a script may press.
constexpr KeyName kKeys[] = {{"left", VK_LEFT}, {"up", VK_UP},         {"right", VK_RIGHT},
                             {"down", VK_DOWN}, {"return", VK_RETURN}, {"escape", VK_ESCAPE}};

struct CommandName {
  std::string_view name;
  Kind kind;
};
constexpr CommandName kCommands[] = {
    {"tap", Kind::Tap},
    {"down", Kind::Down},
    {"move", Kind::Move},
    {"up", Kind::Up},
    {"drag", Kind::Drag},
    {"key", Kind::Key},
    {"softkey", Kind::SoftKey},
    {"ok", Kind::Ok},
    {"wait", Kind::Wait},
    {"sleep", Kind::Sleep},
    {"snapshot", Kind::Snapshot},
    {"windows", Kind::Windows},
    {"expect-exit", Kind::ExpectExit},
};

// The newline is absent because parseScript has already cut the text at it. '\r' counts as a space
// so that lines ending in CR LF read like those ending in LF.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Splits at runs of spaces, so "tap  10 20\r" gives the three words tap, 10 and 20. There is no
// quoting: a file name with a space in it becomes two words. The words are views into the script's
// text and hold only as long as that text does.
std::vector<std::string_view> splitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    // Spaces at the end of the line leave start at its end, and no empty word may come of them.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Reads one line's arguments into a command; answers an error message or "" when the line is good.
class LineParser {
 public:
  // words must hold at least the command's name, and must outlive the parser, which keeps only a
  // reference to it.
  LineParser(const std::vector<std::string_view>& words, int width, int height)
      : words_(words), width_(width), height_(height) {}

  std::string parse(ScriptCommand& c) {
    std::string_view name = words_[0];
    const CommandName* found = nullptr;
    for (const CommandName& n : kCommands)
      if (n.name == name) found = &n;
    if (!found) return "unknown command '" + std::string(name) + "'";
    c.kind = found->kind;
    switch (c.kind) {
      case Kind::Tap:
      case Kind::Down:
      case Kind::Move:
      case Kind::Up:
        return count(2, 2, [&] { return point(1, c.x1, c.y1); });
      case Kind::Drag:
        return count(4, 5, [&] { return dragArguments(c); });
      case Kind::Key:
        return count(1, 1, [&] { return keyName(c); });
      case Kind::SoftKey:
        return count(1, 1, [&] { return softKeySide(c); });
      case Kind::Ok:
      case Kind::ExpectExit:
        return count(0, 0, [] { return std::string(); });
      case Kind::Wait:
      case Kind::Sleep:
        return count(1, 1, [&] { return milliseconds(c); });
      case Kind::Snapshot:
      case Kind::Windows:
        return count(1, 1, [&] {
          c.file = std::string(words_[1]);
          return std::string();
        });
      // No name in kCommands maps to Call, so a script line cannot get here; the case keeps the
      // switch complete.
      case Kind::Call:
        break;
    }
    return "";
  }

 private:
  // Checks the number of arguments, then reads them with read.
  template <class Read>
  std::string count(size_t min, size_t max, Read read) {
    // The command's name is not an argument. Since read runs only when the count fits, the readers
    // can index words_ up to their minimum without a check; "drag 1 2 3" stops here with "drag
    // takes 4 to 5 arguments, not 3".
    size_t n = words_.size() - 1;
    if (n >= min && n <= max) return read();
    std::string want = min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
    return std::string(words_[0]) + " takes " + want + (max == 1 ? " argument" : " arguments") + ", not " +
           std::to_string(n);
  }

  // The whole word must be a decimal number: "12x" stops before the end, and an empty, "+5" or
  // overflowing word sets ec.
  bool integer(std::string_view word, int64_t& value) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
  }

  std::string point(size_t at, int& x, int& y) {
    int64_t vx = 0, vy = 0;
    if (!integer(words_[at], vx) || !integer(words_[at + 1], vy))
      return "expected a point X Y in screen pixels, not '" + std::string(words_[at]) + " " +
             std::string(words_[at + 1]) + "'";
    // Checked even when the screen's size is unknown, which also keeps the casts to int below from
    // losing anything.
    if (vx < 0 || vy < 0 || vx > 65535 || vy > 65535) return "coordinates must be from 0 to 65535";
    // Width and height themselves are outside: on a 240x320 screen the last point is (239, 319).
    if (width_ > 0 && (vx >= width_ || vy >= height_))
      return "point (" + std::to_string(vx) + ", " + std::to_string(vy) + ") is off the " +
             std::to_string(width_) + "x" + std::to_string(height_) + " screen";
    x = static_cast<int>(vx);
    y = static_cast<int>(vy);
    return "";
  }

  std::string dragArguments(ScriptCommand& c) {
    if (std::string e = point(1, c.x1, c.y1); !e.empty()) return e;
    if (std::string e = point(3, c.x2, c.y2); !e.empty()) return e;
    // The step count is optional: a drag with four arguments makes five words and keeps this
    // default, and the sixth word replaces it.
    c.steps = 10;
    if (words_.size() < 6) return "";
    int64_t steps = 0;
    if (!integer(words_[5], steps) || steps < 1 || steps > kScriptMaxDragSteps)
      return "drag steps must be a number from 1 to " + std::to_string(kScriptMaxDragSteps) + ", not '" +
             std::string(words_[5]) + "'";
    c.steps = static_cast<int>(steps);
    return "";
  }

  std::string keyName(ScriptCommand& c) {
    for (const KeyName& k : kKeys)
      if (k.name == words_[1]) {
        c.key = k.code;
        return "";
      }
    return "unknown key '" + std::string(words_[1]) + "' (up, down, left, right, return, escape)";
  }

  std::string softKeySide(ScriptCommand& c) {
    if (words_[1] != "left" && words_[1] != "right")
      return "softkey takes left or right, not '" + std::string(words_[1]) + "'";
    c.right = words_[1] == "right";
    return "";
  }

  std::string milliseconds(ScriptCommand& c) {
    // Reads straight into the command, which parseScript drops when this fails.
    if (!integer(words_[1], c.ms) || c.ms < 0 || c.ms > kScriptMaxMilliseconds)
      return std::string(words_[0]) + " takes milliseconds from 0 to " +
             std::to_string(kScriptMaxMilliseconds) + ", not '" + std::string(words_[1]) + "'";
    return "";
  }

  const std::vector<std::string_view>& words_;
  int width_;
  int height_;
};

}  // namespace

// Goes through the text line by line, handing the words of each to a LineParser, and stops at the
// first message that isn't empty. The commands own their file names, so they may outlive text.
bool parseScript(std::string_view text, std::string_view name, int width, int height,
                 std::vector<ScriptCommand>& commands, std::string& error) {
  commands.clear();
  int lineNumber = 0;
  int expectExitLine = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // For a last line without a newline this lands one past the text's size, which ends the loop.
    pos = end + 1;
    ++lineNumber;
    // A '#' starts a comment wherever it stands, even inside a word, so a file name cannot contain
    // one.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words = splitWords(line);
    if (words.empty()) continue;
    auto fail = [&](const std::string& message) {
      error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + message;
      return false;
    };
    // Zero means that no expect-exit was seen, as line numbers start at 1. Empty lines and
    // comments have been skipped by now, so they may still follow it.
    if (expectExitLine)
      return fail("nothing may follow expect-exit (line " + std::to_string(expectExitLine) + ")");
    ScriptCommand command;
    command.line = lineNumber;
    if (std::string e = LineParser(words, width, height).parse(command); !e.empty()) return fail(e);
    if (command.kind == Kind::ExpectExit) expectExitLine = lineNumber;
    commands.push_back(std::move(command));
  }
  return true;
}

}  // namespace plat
