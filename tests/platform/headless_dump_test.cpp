/*
 * Fills device descriptions by hand and compares the JSON made from them with the full expected
 * text, so no display or real window takes part. Because the whole text is compared, key order,
 * indentation and the final newline are all fixed by these tests. The escaping of strings is
 * checked on its own through jsonString, with UTF-16 input and the exact UTF-8 bytes expected.
 */
#include <gtest/gtest.h>

#include "platform/headless/window_dump.h"

namespace {

using plat::DeviceDescription;
using plat::MenuDescription;
using plat::WindowDescription;

TEST(HeadlessWindowDump, KnownDescription) {
  DeviceDescription d;
  d.width = 240;
  d.height = 320;
  d.dpi = 96;
  d.navTitle = u"Quellar";
  d.navOk = true;
  d.hasMenuBar = true;
  // The braces give text, state and rectangle in that order, and the rectangle is left, top,
  // right, bottom.
  d.left = {u"Back", "enabled", {0, 294, 120, 320}};
  d.right = {u"Menu", "disabled", {120, 294, 240, 320}};
  d.popup = std::make_unique<MenuDescription>();
  // The three flags are checked, separator and submenu, in that order: Day has only the last one
  // set, the next item only the middle one.
  d.popup->items.push_back({u"Day", false, false, true, {10, 200, 100, 220}});
  d.popup->items.push_back({u"", false, true, false, {10, 220, 100, 224}});
  // The open submenu hangs on the popup and not on the item that leads to it, so in the JSON
  // "open" stands beside "items". Its own open stays unset and is written as null.
  d.popup->open = std::make_unique<MenuDescription>();
  d.popup->open->items.push_back({u"18", true, false, false, {100, 200, 150, 220}});
  d.busy = true;
  WindowDescription main{4, u"QUELLAR", u"Quellar", 0, true, true, {0, 26, 240, 294}, {}};
  // The child must be added before main is moved into d.windows, since main is not to be relied on
  // after the move. Its id 7 and its handle 9 differ, so a swap of the two would show.
  main.children.push_back({9, u"CUSTOM", u"", 7, false, false, {5, 30, 20, 40}, {}});
  d.windows.push_back(std::move(main));

  EXPECT_EQ(plat::windowTreeJson(d), R"({
  "screen": {
    "width": 240,
    "height": 320,
    "dpi": 96
  },
  "navbar": {
    "title": "Quellar",
    "ok": true
  },
  "menubar": {
    "left": {
      "text": "Back",
      "state": "enabled",
      "rect": [0, 294, 120, 320]
    },
    "right": {
      "text": "Menu",
      "state": "disabled",
      "rect": [120, 294, 240, 320]
    }
  },
  "popup": {
    "items": [
      {
        "text": "Day",
        "checked": false,
        "separator": false,
        "submenu": true,
        "rect": [10, 200, 100, 220]
      },
      {
        "text": "",
        "checked": false,
        "separator": true,
        "submenu": false,
        "rect": [10, 220, 100, 224]
      }
    ],
    "open": {
      "items": [
        {
          "text": "18",
          "checked": true,
          "separator": false,
          "submenu": false,
          "rect": [100, 200, 150, 220]
        }
      ],
      "open": null
    }
  },
  "busy": true,
  "windows": [
    {
      "handle": 4,
      "class": "QUELLAR",
      "text": "Quellar",
      "id": 0,
      "visible": true,
      "shown": true,
      "rect": [0, 26, 240, 294],
      "children": [
        {
          "handle": 9,
          "class": "CUSTOM",
          "text": "",
          "id": 7,
          "visible": false,
          "shown": false,
          "rect": [5, 30, 20, 40],
          "children": []
        }
      ]
    }
  ]
}
)");
}

TEST(HeadlessWindowDump, NoMenuBarNoPopupNoWindows) {
  DeviceDescription d;
  d.width = 480;
  d.height = 640;
  d.dpi = 192;
  // Only the screen numbers are set, so the rest shows the defaults of the description. A missing
  // menu bar or popup is written as null, while an empty window list is written as [].
  EXPECT_EQ(plat::windowTreeJson(d), R"({
  "screen": {
    "width": 480,
    "height": 640,
    "dpi": 192
  },
  "navbar": {
    "title": "",
    "ok": false
  },
  "menubar": null,
  "popup": null,
  "busy": false,
  "windows": []
}
)");
}

TEST(HeadlessWindowDump, StringsAreUtf8WithEscapes) {
  struct Case {
    std::u16string text;
    std::string json;
  } cases[] = {
      {u"plain", "plain"},
      {u"say \"hi\"\\", "say \\\"hi\\\"\\\\"},
      {u"a\r\nb\tc\b\f", "a\\r\\nb\\tc\\b\\f"},
      {std::u16string(u"\x01\x1f", 2), "\\u0001\\u001f"},
      {std::u16string(1, u'\0'), "\\u0000"},
      {u"Назад", "\xD0\x9D\xD0\xB0\xD0\xB7\xD0\xB0\xD0\xB4"},
      {u"\u00e9\u20ac", "\xC3\xA9\xE2\x82\xAC"},
      {u"\U0001F3AA", "\xF0\x9F\x8E\xAA"},                            // a surrogate pair
      {std::u16string(1, char16_t(0xD83C)) + u"x", "\xEF\xBF\xBDx"},  // a lone high surrogate
      {std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},          // a lone low surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(plat::jsonString(c.text), c.json) << c.json;
}

}  // namespace
