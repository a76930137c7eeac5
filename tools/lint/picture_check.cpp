#include "tools/lint/picture_check.h"

#include <initializer_list>
#include <string>

#include "content/image_cache.h"
#include "platform/formats/picture_decode.h"
#include "platform/win_module.h"
#include "tools/pack/store_list.h"

namespace lint {
namespace {

// Every picture id the program asks the store for.
constexpr int kPictureIds[] = {102, 104, 105, 106, 107, 108, 109, 112, 113, 114, 115, 116, 117, 118,
                               119, 120, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132};

// Pictures drawn at the left edge across the whole screen: backgrounds and the dialogs' backdrops.
constexpr int kScreenWide[] = {104, 105, 106, 120, 126, 127, 128, 129, 130, 131, 132};
// Backgrounds copied whole to fill the screen between the bars (the program and history screens, the
// event page).
constexpr int kScreenFilling[] = {105, 106};
// Pictures centred on the screen or placed inside it, which the screen must hold.
constexpr int kInsideScreen[] = {102, 107, 108, 112, 116, 117};
// A pressed face must match its normal face: the button takes its size from the normal one.
constexpr int kPressedFaces[][2] = {{108, 109}, {112, 113}, {114, 115}, {117, 118}, {124, 125}};
// The screen's upper pictures by language and the lower picture drawn below them.
constexpr int kStartTitles[] = {130, 131, 132}, kStartLower = 129;
constexpr int kMainTitles[] = {126, 127, 128}, kMainLower = 104;

std::string idName(int id) {
  return "picture " + std::to_string(id);
}

std::string sizeName(const PictureSize& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Why the store gives no picture for id: the listing of the store says what is wrong with its entry.
std::string whyMissing(const ContentFolder& folder, int id) {
  std::vector<pack::StoreEntry> entries;
  std::string error;
  if (!pack::listStore(folder.hostPath(kImageStore), entries, error)) return error;
  for (const pack::StoreEntry& e : entries)
    if (e.name == std::to_string(id)) return e.problem.empty() ? "it cannot be shown" : e.problem;
  return "the store does not have it";
}

// The device shows an animation's first picture only: the organiser should know.
void warnIfAnimated(HMODULE store, int id, Findings& findings) {
  HRSRC resource = FindResource(store, MAKEINTRESOURCE(id), u"GIF");
  const void* bytes = resource ? LockResource(LoadResource(store, resource)) : nullptr;
  if (!bytes) return;
  std::span<const uint8_t> data(static_cast<const uint8_t*>(bytes), SizeofResource(store, resource));
  if (plat::isAnimatedGif(data))
    findings.warning(kImageStore, idName(id) + " is an animated GIF: only its first picture is shown");
}

class FitCheck {
 public:
  FitCheck(const PictureSizes& sizes, const DisplayProfile& profile, Findings& findings)
      : sizes_(sizes), p_(profile), findings_(findings) {}

  void run() {
    for (int id : kScreenWide) atLeast(id, p_.width, 0, "the screen's width");
    for (int id : kScreenFilling) atLeast(id, p_.width, p_.clientHeight(), "the screen between the bars");
    for (int id : kInsideScreen) atMost(id, p_.width, p_.clientHeight(), "the screen between the bars");
    for (const auto& [normal, pressed] : kPressedFaces) sameSize(normal, pressed);
    dayButtons();
    placeCloseButton();
    for (int language = 0; language < kLanguages; ++language) {
      stacked(kStartTitles[language], kStartLower, "start");
      stacked(kMainTitles[language], kMainLower, "main");
    }
    listBackgrounds();
  }

 private:
  const PictureSize* size(int id) const {
    auto it = sizes_.find(id);
    return it == sizes_.end() ? nullptr : &it->second;
  }

  void warn(int id, const std::string& message) {
    findings_.warning(kImageStore, idName(id) + " " + message);
  }

  void atLeast(int id, int width, int height, const char* what) {
    const PictureSize* s = size(id);
    std::string needed = height > 0 ? sizeName({width, height}) : std::to_string(width) + " px";
    if (s && (s->width < width || s->height < height))
      warn(id, "(" + sizeName(*s) + ") is smaller than " + what + " (" + needed +
                   "): part of it stays unpainted");
  }

  void atMost(int id, int width, int height, const char* what) {
    const PictureSize* s = size(id);
    if (s && (s->width > width || s->height > height))
      warn(id, "(" + sizeName(*s) + ") is larger than " + what + " (" + sizeName({width, height}) +
                   "): it is cut");
  }

  void sameSize(int normal, int pressed) {
    const PictureSize* a = size(normal);
    const PictureSize* b = size(pressed);
    if (a && b && (a->width != b->width || a->height != b->height))
      warn(pressed, "(" + sizeName(*b) + "), the pressed face, differs from its normal face " +
                        std::to_string(normal) + " (" + sizeName(*a) + ")");
  }

  // Four buttons from x 10, one pixel apart at 96 dpi.
  void dayButtons() {
    const PictureSize* s = size(114);
    if (!s) return;
    int right = p_.scale(10) + 4 * s->width + 3 * p_.scale(1);
    if (right > p_.width)
      warn(114, "(" + sizeName(*s) + "): the four day buttons reach x " + std::to_string(right) +
                    ", past the screen's width " + std::to_string(p_.width));
  }

  // The place dialog's close button stands 30 px (at 96 dpi) from the right edge.
  void placeCloseButton() {
    const PictureSize* s = size(124);
    if (s && s->width > p_.scale(30))
      warn(124, "(" + sizeName(*s) + ") is wider than the " + std::to_string(p_.scale(30)) +
                    " px left of the screen's right edge: the place dialog's close button is cut");
  }

  void stacked(int upper, int lower, const char* screen) {
    const PictureSize* a = size(upper);
    const PictureSize* b = size(lower);
    if (a && b && a->height + b->height < p_.clientHeight())
      warn(upper, "and picture " + std::to_string(lower) + " together are " +
                      std::to_string(a->height + b->height) + " px high, less than the " + screen +
                      " screen's " + std::to_string(p_.clientHeight()) + " px");
  }

  // The lists and the text view take their backgrounds from the part of a picture under them.
  void listBackgrounds() {
    bool tall = p_.resolutionClass() == 2;
    listBottom(106, p_.scale(tall ? 330 : 250), "the day list and the text view");
    listBottom(120, p_.scale(tall ? 320 : 250), "the place dialog's event list");
  }

  void listBottom(int id, int bottom, const char* what) {
    const PictureSize* s = size(id);
    if (s && s->height < bottom)
      warn(id, "(" + sizeName(*s) + ") ends above the bottom of " + what + " at y " + std::to_string(bottom) +
                   ": they lack background there");
  }

  const PictureSizes& sizes_;
  const DisplayProfile& p_;
  Findings& findings_;
};

}  // namespace

PictureSizes checkPictures(const ContentFolder& folder, const DisplayProfile& profile, Findings& findings) {
  PictureSizes sizes;
  if (!folder.present(kImageStore, "the program shows no pictures", findings)) return sizes;
  ImageCache* cache = ImageCache::instance();
  cache->open(folder.devicePath(kImageStore).c_str());
  if (!cache->module()) {
    findings.error(kImageStore, "not an image store: " + whyMissing(folder, kPictureIds[0]));
    ImageCache::destroyInstance();
    return sizes;
  }
  for (int id : kPictureIds) {
    HBITMAP bitmap = cache->acquire(id);
    BITMAP description{};
    if (!bitmap || !GetObject(bitmap, sizeof description, &description)) {
      findings.error(kImageStore, idName(id) + " is missing: " + whyMissing(folder, id));
      continue;
    }
    sizes[id] = {static_cast<int>(description.bmWidth), static_cast<int>(description.bmHeight)};
    cache->release(bitmap);
    warnIfAnimated(cache->module(), id, findings);
  }
  ImageCache::destroyInstance();
  FitCheck(sizes, profile, findings).run();
  return sizes;
}

}  // namespace lint
