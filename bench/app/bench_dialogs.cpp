// Opening an event page whose long text is 200 KB, from the tap on the day list to the presented frame
// of the dialog, beside its floor in the same run and on the same text: wrapping that text alone in the
// same text view.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/startup.h"
#include "app/text_page_dialog.h"
#include "content/event_catalog.h"
#include "content/string_table.h"
#include "controls/display_metrics.h"
#include "platform/device.h"
#include "platform/win_window.h"
#include "resources/executable_resources.h"
#include "tests/app/fixture_content.h"
#include "tests/support/device_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr size_t kTextBytes = 200 * 1024;

// Words of a few letters in paragraphs of about 600 characters: 200 KB of text.
std::string longText() {
  std::string text;
  for (int word = 0; text.size() < kTextBytes; ++word)
    text += "festival" + std::to_string(word % 97) + (word % 80 == 79 ? "\r\n" : " ");
  text.resize(kTextBytes);
  return text;
}

// Fixture content with one event on 18 June that has the long text.
class Content {
 public:
  Content() {
    const apptest::Display& wvga = apptest::kWvga;
    std::string error;
    ok_ = apptest::buildFixtureContent(folder(), wvga, error);
    if (!ok_) std::fprintf(stderr, "bench: fixture content: %s\n", error.c_str());
    std::ofstream(std::filesystem::path(folder()) / "data" / "events.ru", std::ios::binary)
        << "\xEF\xBB\xBF<Festival><PoiList><Poi id=\"1\"><Position x=\"100\" y=\"100\"/><Name>Square</Name>"
           "</Poi></PoiList><Events><Event id=\"1\"><Date>18</Date><Time>10:00-11:00</Time><POI>1</POI>"
           "<SmallInfo>Long</SmallInfo><FullInfo>"
        << longText() << "</FullInfo></Event></Events></Festival>";
  }
  bool ok() const { return ok_; }
  std::string folder() const { return scratch_.host("content"); }

 private:
  support::TempFolder scratch_;
  bool ok_ = false;
};

const Content& content() {
  static Content c;
  return c;
}

// The program on the device, past its start screen, on the programme of 18 June.
class RunningProgram {
 public:
  RunningProgram() : device_((resources::install(), device::Profile::Wvga), content().folder()) {
    AppState::reset();
    ok_ = content().ok() && device_.started() && initInstance(nullptr, SW_SHOW);
    if (!ok_) return;
    device_.wait(5000);
    ok_ = bool(device_.run());
    SendMessage(AppState::mainWindow, WM_COMMAND, IDM_PROGRAM, 0);
  }
  ~RunningProgram() {
    if (IsWindow(AppState::mainWindow)) DestroyWindow(AppState::mainWindow);
    AppState::reset();
  }
  bool ok() const { return ok_; }
  support::Device& device() { return device_; }

 private:
  support::Device device_;
  bool ok_ = false;
};

using Clock = std::chrono::steady_clock;

void BM_OpenEventPage(benchmark::State& state) {
  RunningProgram program;
  if (!program.ok()) {
    state.SkipWithError("the program did not start");
    return;
  }
  RECT list{};
  GetWindowRect(AppState::dayList.window, &list);
  int lines = 0;
  for (auto _ : state) {
    Clock::time_point tapped, presented;
    support::Device& device = program.device();
    device.then([&] { tapped = Clock::now(); });
    device.tap(list.left + sx(30), list.top + sy(50));
    // Played once the dialog's loop has nothing left to do: the page wrapped, painted and presented.
    device.then([&] {
      presented = Clock::now();
      lines = AppState::textView.lineCount();
    });
    device.ok();
    if (!device.run()) state.SkipWithError("the input did not play");
    state.SetIterationTime(std::chrono::duration<double>(presented - tapped).count());
  }
  if (lines == 0) state.SkipWithError("the event page did not open");
  state.counters["lines"] = lines;
}
BENCHMARK(BM_OpenEventPage)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: the same page text wrapped by the same text view, nothing drawn.
void BM_FloorWrapText(benchmark::State& state) {
  RunningProgram program;
  if (!program.ok()) {
    state.SkipWithError("the program did not start");
    return;
  }
  const Event* event = EventCatalog::instance()->findEvent(1);
  if (!event) {
    state.SkipWithError("no event");
    return;
  }
  std::u16string text = eventPageText(*event, StringTable::instance()->lookup(u"june"));
  for (auto _ : state) AppState::textView.setText(text.c_str());
  state.counters["lines"] = AppState::textView.lineCount();
  AppState::textView.setText(nullptr);
}
BENCHMARK(BM_FloorWrapText)->Unit(benchmark::kMillisecond);

}  // namespace
