#include "tools/lint/caption_check.h"

#include "app/app_state.h"
#include "content/string_table.h"
#include "controls/display_metrics.h"
#include "tools/lint/program_session.h"
#include "tools/lint/text_fit.h"
#include "tools/lint/xml_check.h"

namespace lint {
namespace {

// The pixels, at 96 dpi, a caption keeps from either side of its face: closer, it touches the face's
// border or rounded ends.
constexpr int kCaptionMargin = 2;

// A captioned button of the program, the key its caption comes from and what findings call it.
struct CaptionedButton {
  const ImageButton* button;
  const char* key;
  const char* name;
};

std::vector<CaptionedButton> captionedButtons() {
  return {{&AppState::historyButton, "btn_history", "the main screen's button"},
          {&AppState::programButton, "btn_program", "the main screen's button"},
          {&AppState::mapButton, "btn_map", "the main screen's button"},
          {&AppState::historyPageButtons[0], "btn_history1", "the history page button"},
          {&AppState::historyPageButtons[1], "btn_history2", "the history page button"},
          {&AppState::historyPageButtons[2], "btn_history3", "the history page button"}};
}

std::u16string captionOf(const ImageButton& button) {
  WCHAR text[260] = {};
  GetWindowText(button.window, text, 260);
  return text;
}

class CaptionCheck {
 public:
  CaptionCheck(int language, const KeyPlaces& keys, TextMeter& meter, Findings& findings)
      : file_(languageFile(language)), keys_(keys), meter_(meter), findings_(findings) {}

  void run() {
    for (const CaptionedButton& b : captionedButtons()) checkButton(*b.button, b.key, b.name);
    checkDayButtons();
  }

 private:
  // Why the caption does not fit the button drawn with that font height and offset, or comes within
  // kCaptionMargin of its face's sides, or empty. The box runs from the scaled offset to the button's
  // bottom.
  std::string misfitOf(const ImageButton& button, const std::u16string& caption, int fontHeight, int offset,
                       const char* name) {
    const char16_t* face = button.captionFace();
    TextBox box{button.width, button.height - scaleLength(offset, dpiY())};
    TextMeasure needed = meter_.measure({face, fontHeight}, caption, box.width, DT_CENTER);
    std::string why = misfit(needed, box, name);
    if (!why.empty()) return why + ": the layout cuts it";
    const int margin = scaleLength(kCaptionMargin, dpiX());
    const int left = (box.width - needed.box.width) / 2;
    if (left >= margin) return "";
    return "comes within " + std::to_string(left) + " px of the sides of " + name + " (" +
           std::to_string(needed.box.width) + " px in " + std::to_string(box.width) + " px; keep " +
           std::to_string(margin) + " px): it touches the face's edge";
  }

  void report(const char* key, const std::u16string& caption, const std::string& why) {
    KeyPlace at = keys_.at(key);
    findings_.warning(file_, at.line, at.column,
                      "caption \"" + std::string(key) + "\" (\"" + utf8(caption.c_str()) + "\") " + why);
  }

  // A button without a face (its picture is reported missing) or whose key is missing is not measured.
  bool measurable(const ImageButton& button, const char* key) const {
    return button.width > 0 && keys_.contains(key);
  }

  void checkButton(const ImageButton& button, const char* key, const char* name) {
    if (!measurable(button, key)) return;
    std::u16string caption = captionOf(button);
    std::string why = misfitOf(button, caption, button.fontHeight, button.textOffset, name);
    if (!why.empty()) report(key, caption, why);
  }

  // The day buttons read the day and the month word, normal and pressed; the first day that does not
  // fit is reported for each. The program keeps only the first units of a long month word.
  void checkDayButtons() {
    const char* key = "june";
    if (!measurable(AppState::dayButtons[0], key)) return;
    std::u16string month = StringTable::instance()->lookup(u"june");
    std::u16string first = captionOf(AppState::dayButtons[0]);
    if (first.substr(2) != month) {
      KeyPlace at = keys_.at(key);
      findings_.warning(file_, at.line, at.column,
                        "month word \"" + utf8(month.c_str()) + "\" is cut to \"" +
                            utf8(first.substr(2).c_str()) + "\" on the day buttons");
    }
    bool normalReported = false, pressedReported = false;
    for (const ImageButton& button : AppState::dayButtons) {
      std::u16string caption = captionOf(button);
      std::string normal = misfitOf(button, caption, button.fontHeight, button.textOffset, "the day button");
      std::string pressed = misfitOf(button, caption, button.pressedFontHeight, button.pressedTextOffset,
                                     "the pressed day button");
      if (!normal.empty() && !normalReported) report(key, caption, normal), normalReported = true;
      if (!pressed.empty() && !pressedReported) report(key, caption, pressed), pressedReported = true;
    }
  }

  std::string file_;
  const KeyPlaces& keys_;
  TextMeter& meter_;
  Findings& findings_;
};

}  // namespace

void checkCaptions(const ContentFolder& folder, const std::string& display,
                   const KeyPlaces (&keys)[kLanguages], TextMeter& meter, Findings& findings) {
  ProgramSession program;
  std::string error;
  if (!program.start(folder.path(), display, error)) {
    findings.error("",
                   "the program does not start on this folder, so its captions are not measured: " + error);
    return;
  }
  for (int language = 0; language < kLanguages; ++language) {
    if (keys[language].empty()) continue;
    program.switchLanguage(language);
    CaptionCheck(language, keys[language], meter, findings).run();
  }
}

}  // namespace lint
