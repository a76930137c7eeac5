// The program's own costs, each beside its floor in the same run and on the same content (the demo
// festival of the profile when it is built, else the tests' fixture content; bench/report times the
// start-up itself as a real process):
//   a language switch, command to frame         against parsing that language's two files;
//   the switch's durable write after its frame  against that write alone;
//   a screen switch, command to frame           against one full-screen BitBlt;
//   peak resident memory of a visitor's walk    against the decoded pictures and the map;
//   the same walk at vga with an 8000x6000 map  against that map's pixels.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/language_setting.h"
#include "app/program_files.h"
#include "app/startup.h"
#include "content/event_catalog.h"
#include "content/image_cache.h"
#include "content/string_table.h"
#include "controls/image_button.h"
#include "platform/device.h"
#include "platform/device/display_driver.h"
#include "platform/win_gdi.h"
#include "platform/win_window.h"
#include "resources/executable_resources.h"
#include "tests/app/fixture_content.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

constexpr device::Profile kProfiles[] = {device::Profile::Qvga, device::Profile::Vga, device::Profile::Wvga,
                                         device::Profile::Kiosk, device::Profile::Totem};
// Every picture the program shows.
constexpr int kPictureIds[] = {102, 104, 105, 106, 107, 108, 109, 112, 113, 114, 115, 116, 117, 118,
                               119, 120, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132};

// The content of each profile: the built demo, else fixture content made once for the run.
class Content {
 public:
  const std::string& folder(device::Profile profile) {
    std::string& folder = folders_[profile];
    if (!folder.empty()) return folder;
    std::string demo = std::string(QUELLAR_BINARY_DIR) + "/demo/" + device::profileName(profile);
    if (std::filesystem::exists(demo + "/resources.dat")) return folder = demo;
    const apptest::Display* displays[] = {&apptest::kQvga, &apptest::kVga, &apptest::kWvga, &apptest::kKiosk};
    folder = scratch_.host(device::profileName(profile));
    std::string error;
    if (!apptest::buildFixtureContent(folder, *displays[int(profile)], error))
      std::fprintf(stderr, "bench: fixture content: %s\n", error.c_str());
    return folder;
  }
  std::string config() const { return scratch_.host("config"); }
  // The vga content with an 8000 x 6000 map of white pixels (a sparse file), made once for the run.
  const std::string& largeMapFolder() {
    if (!largeMap_.empty()) return largeMap_;
    largeMap_ = scratch_.host("large-map");
    std::filesystem::copy(folder(device::Profile::Vga), largeMap_, std::filesystem::copy_options::recursive);
    std::ofstream map(largeMap_ + "/data.map", std::ios::binary | std::ios::trunc);
    for (int32_t side : {kLargeMapWidth, kLargeMapHeight})
      for (int i = 0; i < 4; ++i) map.put(char(uint32_t(side) >> (8 * i)));
    map.close();
    std::filesystem::resize_file(largeMap_ + "/data.map", 8 + kLargeMapPixelBytes);
    return largeMap_;
  }

  static constexpr int32_t kLargeMapWidth = 8000, kLargeMapHeight = 6000;
  static constexpr uint64_t kLargeMapPixelBytes = uint64_t(kLargeMapWidth) * kLargeMapHeight * 3;

 private:
  support::TempFolder scratch_;
  std::map<device::Profile, std::string> folders_;
  std::string largeMap_;
};

Content& content() {
  static Content c;
  return c;
}

bool startDevice(device::Profile profile) {
  static bool installed = (resources::install(), true);
  (void)installed;
  device::Options o;
  device::setProfile(o, profile);
  o.headless = true;
  o.content = content().folder(profile);
  o.config = content().config();
  std::string error;
  return device::start(o, error);
}

// Handles every message waiting, paints included: what the loop does before it presents a frame.
void handleWaitingMessages() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

// The program started on the device, up to its first frame.
bool startProgram() {
  AppState::reset();
  if (!initInstance(nullptr, SW_SHOW)) return false;
  handleWaitingMessages();
  return true;
}

// Closes the program and the device, so that the next start begins as a new process would.
void stopProgram() {
  if (AppState::mainWindow) DestroyWindow(AppState::mainWindow);
  handleWaitingMessages();
  AppState::reset();
  device::stop();
}

// The portrait wvga display and the 800x480 kiosk.
void onWvgaAndKiosk(benchmark::internal::Benchmark* b) {
  b->Arg(int(device::Profile::Wvga))->Arg(int(device::Profile::Kiosk));
}

// A running program for the benchmarks that switch something in it.
class RunningProgram {
 public:
  explicit RunningProgram(device::Profile profile) { ok_ = startDevice(profile) && startProgram(); }
  ~RunningProgram() { stopProgram(); }
  bool ok() const { return ok_; }
  void command(UINT id) {
    SendMessage(AppState::mainWindow, WM_COMMAND, id, 0);
    handleWaitingMessages();
  }

 private:
  bool ok_;
};

using Clock = std::chrono::steady_clock;

// The display the program runs on, noting when it presents a frame: when the visitor sees it.
class PresentClock : public plat::DisplayDriver {
 public:
  explicit PresentClock(std::unique_ptr<plat::DisplayDriver> shown) : shown_(std::move(shown)) {}

  bool open(const plat::DisplayOptions& options, std::string& error) override {
    return shown_->open(options, error);
  }
  int width() const override { return shown_->width(); }
  int height() const override { return shown_->height(); }
  int dpi() const override { return shown_->dpi(); }
  void present(const plat::FramePixels& screen, std::span<const RECT> changed) override {
    shown_->present(screen, changed);
    presented = Clock::now();
    ++presents;
  }
  bool waitEvent(int64_t deadline, plat::InputEvent& event) override {
    return shown_->waitEvent(deadline, event);
  }
  int64_t now() const override { return shown_->now(); }
  void wake() override { shown_->wake(); }

  Clock::time_point presented;
  int presents = 0;

 private:
  std::unique_ptr<plat::DisplayDriver> shown_;
};

// A headless display of the running device's screen behind a PresentClock, in place of the device's
// own, with everything drawn so far presented; null when it does not open.
PresentClock* clockPresents() {
  HDC screen = GetDC(nullptr);
  plat::DisplayOptions options;
  options.width = GetSystemMetrics(SM_CXSCREEN);
  options.height = GetSystemMetrics(SM_CYSCREEN);
  options.dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  auto clock = std::make_unique<PresentClock>(plat::createHeadlessDisplay());
  std::string error;
  if (!clock->open(options, error)) return nullptr;
  PresentClock* installed = clock.get();
  plat::setDisplay(std::move(clock));
  GdiFlush();
  return installed;
}

// The two parts of a language switch, from the menu's command on the programme screen: up to the
// presented frame, what the visitor waits for; and from there to the command's return, the durable
// write of the setting.
struct SwitchTimes {
  double toFrame = 0;
  double afterFrame = 0;
};

void timeLanguageSwitches(benchmark::State& state, double SwitchTimes::*timed) {
  RunningProgram program(device::Profile(state.range(0)));
  PresentClock* clock = program.ok() ? clockPresents() : nullptr;
  if (!clock) {
    state.SkipWithError("the program did not start");
    return;
  }
  program.command(IDM_PROGRAM);
  GdiFlush();
  // English and German in turn, starting from the one not stored by the run before.
  UINT next = AppState::language == 1 ? IDM_LANG_GER : IDM_LANG_ENG;
  for (auto _ : state) {
    const int before = clock->presents;
    const Clock::time_point chosen = Clock::now();
    SendMessage(AppState::mainWindow, WM_COMMAND, next, 0);
    const Clock::time_point returned = Clock::now();
    const Clock::time_point presented = clock->presented;
    handleWaitingMessages();
    GdiFlush();
    if (clock->presents != before + 1) {
      state.SkipWithError("the switch did not present its whole frame once");
      break;
    }
    const SwitchTimes times{std::chrono::duration<double>(presented - chosen).count(),
                            std::chrono::duration<double>(returned - presented).count()};
    state.SetIterationTime(times.*timed);
    next = next == IDM_LANG_ENG ? IDM_LANG_GER : IDM_LANG_ENG;
  }
  state.SetLabel(device::profileName(device::Profile(state.range(0))));
}

void BM_LanguageSwitch(benchmark::State& state) {
  timeLanguageSwitches(state, &SwitchTimes::toFrame);
}
BENCHMARK(BM_LanguageSwitch)
    ->DenseRange(0, int(std::size(kProfiles)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LanguageSwitchWriteAfterFrame(benchmark::State& state) {
  timeLanguageSwitches(state, &SwitchTimes::afterFrame);
}
BENCHMARK(BM_LanguageSwitchWriteAfterFrame)
    ->DenseRange(0, int(std::size(kProfiles)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_FloorParseLanguageAndEvents(benchmark::State& state) {
  if (!startDevice(device::Profile(state.range(0)))) state.SkipWithError("the device did not start");
  int language = 1;
  for (auto _ : state) {
    StringTable::instance()->load(languageFilePath(language).c_str());
    EventCatalog::instance()->load(eventsFilePath(language).c_str());
    language = 3 - language;
  }
  StringTable::destroyInstance();
  EventCatalog::destroyInstance();
  device::stop();
}
BENCHMARK(BM_FloorParseLanguageAndEvents)
    ->DenseRange(0, int(std::size(kProfiles)) - 1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The write every switch makes after its frame: the stored language, written whole and flushed to the
// disk.
void BM_SaveLanguageSetting(benchmark::State& state) {
  if (!startDevice(device::Profile::Wvga)) state.SkipWithError("the device did not start");
  for (auto _ : state) {
    AppState::language = AppState::language == 1 ? 2 : 1;
    saveLanguageSetting();
  }
  device::stop();
}
BENCHMARK(BM_SaveLanguageSetting)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ScreenSwitch(benchmark::State& state) {
  RunningProgram program(device::Profile(state.range(0)));
  if (!program.ok()) state.SkipWithError("the program did not start");
  const UINT screens[] = {IDM_HISTORY, IDM_PROGRAM, IDM_MAP};
  // A first round outside the timing: each screen's pictures are decoded when the screen is first shown.
  for (UINT screen : screens) program.command(screen);
  size_t next = 0;
  for (auto _ : state) {
    program.command(screens[next]);
    next = (next + 1) % std::size(screens);
  }
  state.SetLabel("history, programme, map in turn");
}
BENCHMARK(BM_ScreenSwitch)->Apply(onWvgaAndKiosk)->Unit(benchmark::kMicrosecond);

void BM_FloorFullScreenBitBlt(benchmark::State& state) {
  if (!startDevice(device::Profile(state.range(0)))) state.SkipWithError("the device did not start");
  HDC screen = GetDC(nullptr);
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP frame = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, frame);
  for (auto _ : state) BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteObject(frame);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  device::stop();
}
BENCHMARK(BM_FloorFullScreenBitBlt)->Apply(onWvgaAndKiosk)->Unit(benchmark::kMicrosecond);

// The bytes of every picture decoded at 24 bits and of the map picture.
double decodedBytes(device::Profile profile) {
  if (!startDevice(profile)) return 0;
  double bytes = 0;
  ImageCache* cache = ImageCache::instance();
  cache->open(imageStorePath().c_str());
  for (int id : kPictureIds) {
    BITMAP b{};
    if (GetObject(cache->acquire(id), sizeof b, &b)) bytes += double(b.bmWidth) * b.bmHeight * 3;
  }
  ImageCache::destroyInstance();
  std::ifstream map(content().folder(profile) + "/data.map", std::ios::binary | std::ios::ate);
  bytes += double(map ? int64_t(map.tellg()) : 0);
  device::stop();
  return bytes;
}

// The peak resident set of a running process, from its own record: a process started by this one
// inherits this one's peak in its resource usage, so wait4 cannot tell it.
double residentPeak(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
  return 0;
}

// The tap that opens a screen: the centre of its button on the main screen, as this process lays it out.
std::string tapOn(const ImageButton& button) {
  RECT r{};
  GetWindowRect(button.window, &r);
  return "tap " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) +
         "\n";
}

// A visitor's walk, run by the executable itself, which then waits in real time for its peak to be read:
// English, the contacts dialog, the programme, the map, the history screen and its first page open.
std::string visitorsWalk(device::Profile profile) {
  if (!startDevice(profile)) return "";
  std::string programme, map, history;
  if (startProgram()) {
    programme = tapOn(AppState::programButton);
    map = tapOn(AppState::mapButton);
    history = tapOn(AppState::historyButton);
  }
  stopProgram();
  return "wait 5000\nsoftkey right\nkey up\nkey up\nkey up\nkey up\nkey right\nkey down\nkey return\n"
         "softkey right\nkey down\nkey down\nkey return\nok\n" +
         programme + "key down\nok\n" + map + "key right\nkey down\nok\n" + history +
         "key return\nsleep 400\n";
}

double peakResidentBytes(device::Profile profile, const std::string& folder) {
  std::string script = content().config() + "-walk.txt";
  std::ofstream(script) << visitorsWalk(profile);
  std::string program = std::string(QUELLAR_BINARY_DIR) + "/app/quellar";
  std::vector<std::string> args = {program,     "--headless", "--display", device::profileName(profile),
                                   "--content", folder,       "--config",  content().config() + "-rss",
                                   "--script",  script};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 0;
  double peak = 0;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    peak = std::max(peak, residentPeak(pid));
    usleep(10000);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? peak : 0;
}

constexpr double kMB = 1024.0 * 1024.0;

void BM_PeakResidentMemory(benchmark::State& state) {
  auto profile = device::Profile(state.range(0));
  double peak = 0, floor = decodedBytes(profile);
  for (auto _ : state) peak = peakResidentBytes(profile, content().folder(profile));
  if (peak == 0) state.SkipWithError("the program did not run to its end");
  state.counters["peak_MB"] = peak / kMB;
  state.counters["pictures_and_map_MB"] = floor / kMB;
  state.counters["allowed_MB"] = (1.2 * floor + 12 * kMB) / kMB;
  state.SetLabel(device::profileName(profile));
}
BENCHMARK(BM_PeakResidentMemory)
    ->DenseRange(0, int(std::size(kProfiles)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PeakResidentMemoryLargeMap(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) peak = peakResidentBytes(device::Profile::Vga, content().largeMapFolder());
  if (peak == 0) state.SkipWithError("the program did not run to its end");
  const double pixels = double(Content::kLargeMapPixelBytes);
  state.counters["peak_MB"] = peak / kMB;
  state.counters["map_pixels_MB"] = pixels / kMB;
  state.counters["allowed_MB"] = (pixels + 45 * kMB) / kMB;
  state.SetLabel("vga, 8000x6000 map");
}
BENCHMARK(BM_PeakResidentMemoryLargeMap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
