// The executable's resources, written out in the device's binary forms: string table blocks of 16
// counted strings, a DLGTEMPLATE, the menu bar's button records and an icon group of PNG images.
#include "resources/executable_resources.h"

#include <string>

#include "platform/module/module.h"
#include "platform/win_module.h"
#include "resources/icon_images.h"

namespace resources {
namespace {

constexpr WORD kString = 6, kIcon = 3, kGroupIcon = 14, kData = 10;

class Writer {
 public:
  void word(WORD v) {
    bytes_.push_back(uint8_t(v & 0xFF));
    bytes_.push_back(uint8_t(v >> 8));
  }
  void dword(DWORD v) {
    word(WORD(v & 0xFFFF));
    word(WORD(v >> 16));
  }
  // A NUL-terminated UTF-16 string.
  void text(const std::u16string& s) {
    for (char16_t c : s) word(c);
    word(0);
  }
  void byte(uint8_t v) { bytes_.push_back(v); }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// A string block holds ids (block - 1) * 16 to (block - 1) * 16 + 15, each a length and its units.
std::vector<uint8_t> stringBlock(const std::u16string (&strings)[16]) {
  Writer w;
  for (const std::u16string& s : strings) {
    w.word(WORD(s.size()));
    for (char16_t c : s) w.word(c);
  }
  return w.take();
}

std::vector<uint8_t> titleAndClassBlock() {
  std::u16string strings[16];
  strings[1] = u"Quellar";
  strings[2] = u"QUELLAR";
  return stringBlock(strings);
}

std::vector<uint8_t> softKeyTextBlock() {
  std::u16string strings[16];
  strings[110 - 96] = u"Назад";
  strings[111 - 96] = u"Меню";
  return stringBlock(strings);
}

// The menu bar: no menu of its own, then per button image, command, state, style, string id,
// a reserved word and the submenu index.
std::vector<uint8_t> menuBar() {
  constexpr WORD kNoImage = 0xFFFE, kNoMenu = 0xFFFF;
  constexpr WORD kEnabled = 0x04, kHidden = 0x08, kAutoSize = 0x10;
  Writer w;
  w.word(0);
  w.word(2);
  for (WORD field : {kNoImage, WORD(21012), kHidden, kAutoSize, WORD(110), WORD(0), kNoMenu}) w.word(field);
  for (WORD field : {kNoImage, WORD(21013), kEnabled, kAutoSize, WORD(111), WORD(0), kNoMenu}) w.word(field);
  return w.take();
}

// A pop-up window with a caption holding the ok button, 70 by 60 dialog units, no controls.
std::vector<uint8_t> dialogTemplate() {
  constexpr DWORD kPopup = 0x80000000, kCaption = 0x00C00000, kSetFont = 0x40, kModalFrame = 0x80;
  constexpr DWORD kCaptionOkButton = 0x80000000;
  Writer w;
  w.dword(kPopup | kCaption | kSetFont | kModalFrame);
  w.dword(kCaptionOkButton);
  w.word(0);  // controls
  for (WORD v : {0, 0, 70, 60}) w.word(v);
  w.word(0);  // no menu
  w.word(0);  // the default dialog class
  w.text(u"Quellar");
  w.word(8);
  w.text(u"MS Shell Dlg");
  return w.take();
}

// An icon group: header, then per image its size, colours, planes, bit depth, byte count and id.
std::vector<uint8_t> iconGroup() {
  Writer w;
  w.word(0);
  w.word(1);
  w.word(2);
  struct Entry {
    uint8_t size;
    size_t bytes;
    WORD id;
  };
  for (Entry e : {Entry{32, kIcon32Size, 1}, Entry{64, kIcon64Size, 2}}) {
    w.byte(e.size);
    w.byte(e.size);
    w.byte(0);
    w.byte(0);
    w.word(1);
    w.word(32);
    w.dword(DWORD(e.bytes));
    w.word(e.id);
  }
  return w.take();
}

std::vector<uint8_t> bytesOf(const unsigned char* data, size_t size) {
  return {data, data + size};
}

// The executable's module answers from the table of all().
class TableSource final : public plat::ResourceSource {
 public:
  plat::ResourceStatus findResource(const plat::ResourceName& type, const plat::ResourceName& name,
                                    std::span<const uint8_t>& data) const override {
    bool typeSeen = false;
    for (const Resource& r : all()) {
      if (!plat::ResourceName::fromArgument(r.type).matches(type)) continue;
      typeSeen = true;
      if (!plat::ResourceName::fromArgument(r.name).matches(name)) continue;
      data = std::span<const uint8_t>(r.bytes);
      return plat::ResourceStatus::Found;
    }
    return typeSeen ? plat::ResourceStatus::NoName : plat::ResourceStatus::NoType;
  }
  // A type is here only with the resources that name it.
  std::optional<std::vector<plat::ResourceName>> resourceNames(
      const plat::ResourceName& type) const override {
    std::vector<plat::ResourceName> names;
    for (const Resource& r : all())
      if (plat::ResourceName::fromArgument(r.type).matches(type))
        names.push_back(plat::ResourceName::fromArgument(r.name));
    if (names.empty()) return std::nullopt;
    return names;
  }
};

HMODULE installed = nullptr;

}  // namespace

const std::vector<Resource>& all() {
  static const std::vector<Resource> table = [] {
    std::vector<Resource> r;
    r.push_back({MAKEINTRESOURCE(kString), MAKEINTRESOURCE(1), titleAndClassBlock()});
    r.push_back({MAKEINTRESOURCE(kString), MAKEINTRESOURCE(7), softKeyTextBlock()});
    r.push_back({MAKEINTRESOURCE(kIcon), MAKEINTRESOURCE(1), bytesOf(kIcon32, kIcon32Size)});
    r.push_back({MAKEINTRESOURCE(kIcon), MAKEINTRESOURCE(2), bytesOf(kIcon64, kIcon64Size)});
    r.push_back({MAKEINTRESOURCE(kGroupIcon), MAKEINTRESOURCE(101), iconGroup()});
    r.push_back({MAKEINTRESOURCE(kData), MAKEINTRESOURCE(102), menuBar()});
    r.push_back({MAKEINTRESOURCE(5), MAKEINTRESOURCE(105), dialogTemplate()});
    // The marker that the program lays itself out for the screen's density: the device never scales it.
    r.push_back({u"CEUX", u"HI_RES_AWARE", {1, 0}});
    return r;
  }();
  return table;
}

void install() {
  if (!installed || !FindResource(installed, MAKEINTRESOURCE(1), MAKEINTRESOURCE(kString)))
    installed = plat::createBuiltinModule(std::make_unique<TableSource>());
  plat::setExecutableModule(installed);
}

}  // namespace resources
