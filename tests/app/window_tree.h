// The headless display's window-tree JSON, read back for the program's scenario tests: a small JSON
// reader and the queries the tests ask of the tree.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace apptest {

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;                            // array
  std::vector<std::pair<std::string, Json>> members;  // object, in order

  // The member of that name, or a null value.
  const Json& operator[](const std::string& name) const;
  const Json& operator[](size_t index) const;
  bool isNull() const { return kind == Kind::Null; }
  int integer() const { return int(number); }
};

// Parses JSON text; a null value when it does not parse.
Json parseJson(const std::string& text);

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  int centreX() const { return (left + right) / 2; }
  int centreY() const { return (top + bottom) / 2; }
};
Rect rectOf(const Json& rectArray);

// One dump of the window tree.
class WindowTree {
 public:
  explicit WindowTree(const std::string& path);
  // A tree already read, such as the device fixture's windowTree() parsed.
  explicit WindowTree(Json root) : root_(std::move(root)) {}
  bool valid() const { return !root_.isNull(); }
  const Json& root() const { return root_; }

  // The first window, depth first in z-order, whose text is text (and id, when id >= 0); null value
  // when none.
  const Json& window(const std::string& text, int id = -1) const;
  bool shown(const std::string& text, int id = -1) const { return window(text, id)["shown"].boolean; }
  Rect rect(const std::string& text, int id = -1) const { return rectOf(window(text, id)["rect"]); }
  // The main window ("QUELLAR", "Quellar"); null value when none.
  const Json& mainWindow() const;
  // The ids of the main window's shown controls, in z-order.
  std::vector<int> shownControls() const;
  // The screen that the shown controls make: "start", "main", "map", "program" or "history"; anything
  // else (no screen, two screens, a control too many) is "mixed".
  std::string screen() const;
  // The control of the main window with that id.
  const Json& control(int id) const;
  Rect controlRect(int id) const { return rectOf(control(id)["rect"]); }

  bool okShown() const { return root_["navbar"]["ok"].boolean; }
  std::string softKeyText() const { return root_["menubar"]["right"]["text"].text; }
  std::string softKeyState() const { return root_["menubar"]["right"]["state"].text; }
  Rect softKeyRect() const { return rectOf(root_["menubar"]["right"]["rect"]); }
  // The open pop-up menu's item texts, a checked one marked with a leading '*'; empty when none.
  std::vector<std::string> menuItems(bool submenu = false) const;

 private:
  Json root_;
};

}  // namespace apptest
