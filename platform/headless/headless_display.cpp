// The headless display keeps the device screen in memory and takes its input from a script instead of
// a person. It exists so that the whole program can run where there is no screen at all (build
// machines, tests, quick checks over SSH) and so that a run repeats exactly: its clock is virtual and
// moves only when the script says `wait`, so timers fire at the same point of every run. What it shows
// is read back as PNG snapshots of the frame buffer and as the window tree in JSON. It is a full
// display, chosen with --headless, and goes through the same device start and message pump as the
// SDL window.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>

#include "platform/device/device_description.h"
#include "platform/device/display_driver.h"
#include "platform/device/limits.h"
#include "platform/device/rect.h"
#include "platform/headless/headless_control.h"
#include "platform/headless/script.h"
#include "platform/headless/snapshot_writer.h"
#include "platform/headless/virtual_clock.h"
#include "platform/headless/window_dump.h"
#include "platform/system/paths.h"
#include "platform/win_window.h"

namespace plat {

namespace {

using Kind = ScriptCommand::Kind;

// After the script the run ends as a user would end it: one close request per open menu, dialog or
// main window; a program still running after kMaxCloseRequests has ignored them.
constexpr int kScriptFailure = 3;

bool readAll(std::istream& in, std::string& text, std::string& error) {
  text.clear();
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (static_cast<std::streamsize>(text.size()) > static_cast<std::streamsize>(kMaxScriptBytes)) {
      error = "the script is larger than 16 MiB";
      return false;
    }
  }
  if (in.bad()) {
    error = "cannot read the script";
    return false;
  }
  return true;
}

bool writeText(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (out) return true;
  error = "cannot write " + printablePath(path);
  return false;
}

// The point a tap on the rectangle hits: its middle.
void middle(const RECT& r, int& x, int& y) {
  x = static_cast<int>((static_cast<int64_t>(r.left) + r.right) / 2);
  y = static_cast<int>((static_cast<int64_t>(r.top) + r.bottom) / 2);
}

class HeadlessDisplay final : public DisplayDriver {
 public:
  bool open(const DisplayOptions& options, std::string& error) override {
    width_ = options.width;
    height_ = options.height;
    dpi_ = options.dpi;
    scriptName_ = options.script == "-" ? "<stdin>" : printablePath(options.script);
    if (options.script.empty()) return true;
    std::string text;
    if (options.script == "-") {
      if (!readAll(std::cin, text, error)) return false;
    } else {
      std::ifstream in(options.script, std::ios::binary);
      if (!in) {
        error = "cannot open the script " + printablePath(options.script);
        return false;
      }
      if (!readAll(in, text, error)) {
        error = options.script + ": " + error;
        return false;
      }
    }
    return parseScript(text, scriptName_, width_, height_, commands_, error);
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  int dpi() const override { return dpi_; }

  // The display keeps its own copy of the screen: what snapshots show.
  void present(const FramePixels& screen, std::span<const RECT> changed) override {
    if (frameWidth_ != screen.width || frameHeight_ != screen.height) {
      frameWidth_ = std::max(screen.width, 0);
      frameHeight_ = std::max(screen.height, 0);
      frame_.assign(size_t(frameWidth_) * frameHeight_ * 3, 0xFF);
    }
    RECT all{0, 0, frameWidth_, frameHeight_};
    for (const RECT& r : changed) {
      RECT c = rectIntersect(r, all);
      if (rectEmpty(c)) continue;
      size_t bytes = size_t(c.right - c.left) * 3;
      for (int y = c.top; y < c.bottom; ++y)
        std::memcpy(frame_.data() + (size_t(y) * frameWidth_ + c.left) * 3, screen.at(c.left, y), bytes);
    }
  }

  bool waitEvent(int64_t deadline, InputEvent& event) override {
    if (takeWake()) return wakeEvent(event);
    while (!failed_ && next_ < commands_.size()) {
      Step step = carryOut(commands_[next_], deadline, event);
      if (step == Step::Event) return true;
      if (step == Step::Deadline) return false;
    }
    // Played from code: the commands are used up where the player's own loop waits.
    if (playing_ && playerWaiting_) {
      idle_ = true;
      PostMessage(nullptr, WM_NULL, 0, 0);  // GetMessage returns, and the player's loop sees idle_
      return wakeEvent(event);
    }
    snapshotsWritten();
    return closeRequest(event);
  }

  // Queued for the program's own loops, as a script's commands are (a Call's commands come next).
  void queue(std::vector<ScriptCommand> commands) {
    size_t at = calls_ > 0 ? insertAt_ : commands_.size();
    commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(at),
                     std::make_move_iterator(commands.begin()), std::make_move_iterator(commands.end()));
    if (calls_ > 0) insertAt_ += commands.size();
  }

  bool play(std::vector<ScriptCommand> commands, std::string& error) {
    if (playing_ || calls_ > 0) {  // from a Call: these come next
      commands_.insert(commands_.begin() + static_cast<std::ptrdiff_t>(insertAt_),
                       std::make_move_iterator(commands.begin()), std::make_move_iterator(commands.end()));
      insertAt_ += commands.size();
      return true;
    }
    // What earlier plays carried out is done with: a long run played from code keeps only what is to come.
    commands_.erase(commands_.begin(), commands_.begin() + static_cast<std::ptrdiff_t>(next_));
    next_ = 0;
    commands_.insert(commands_.end(), std::make_move_iterator(commands.begin()),
                     std::make_move_iterator(commands.end()));
    playing_ = true;
    idle_ = false;
    closeRequests_ = 0;
    while (!idle_) {
      MSG msg;
      playerWaiting_ = true;  // a waitEvent now comes from this loop, not from a dialog's or a menu's
      BOOL got = GetMessage(&msg, nullptr, 0, 0);
      playerWaiting_ = false;
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));  // for the program's own loop
      if (got <= 0) break;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    snapshotsWritten();
    playing_ = false;
    if (!failed_) return true;
    error = failure_;
    failed_ = false;
    next_ = commands_.size();
    phase_ = 0;
    return false;
  }

  int64_t now() const override { return clock_.now(); }

  int finish(int exitCode) override {
    snapshotsWritten();
    if (failed_) return kScriptFailure;
    if (closeRequests_ > 0) return exitCode;
    // The program ended by itself: the script must have come to its end or to expect-exit.
    size_t position = next_ + (phase_ > 0 ? 1 : 0);
    if (position < commands_.size() && commands_[position].kind != Kind::ExpectExit) {
      report(commands_[position],
             "the program ended (code " + std::to_string(exitCode) + ") before this line");
      return kScriptFailure;
    }
    return exitCode;
  }

  void wake() override {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    woken_ = true;
    wakeSignal_.notify_all();
  }

 private:
  enum class Step { Event, Deadline, Done };

  Step carryOut(const ScriptCommand& c, int64_t deadline, InputEvent& event) {
    switch (c.kind) {
      case Kind::Tap:
        return tap(c.x1, c.y1, event);
      case Kind::Down:
        return single(InputEvent::Type::StylusDown, c, event);
      case Kind::Move:
        return single(InputEvent::Type::StylusMove, c, event);
      case Kind::Up:
        return single(InputEvent::Type::StylusUp, c, event);
      case Kind::Drag:
        return drag(c, event);
      case Kind::Key:
        return key(c.key, event);
      case Kind::SoftKey:
      case Kind::Ok:
        return tapShellButton(c, event);
      case Kind::Wait:
        return wait(c, deadline);
      case Kind::Sleep:
        return sleep(c, event);
      case Kind::Snapshot:
        return snapshot(c);
      case Kind::Windows:
        return windows(c);
      case Kind::ExpectExit:
        return fail(c, "expect-exit: the program is still running");
      case Kind::Call:
        return call(c, event);
    }
    return fail(c, "unknown command");
  }

  Step done() {
    ++next_;
    phase_ = 0;
    return Step::Done;
  }

  Step stylus(InputEvent::Type type, int x, int y, InputEvent& event) {
    event = InputEvent{};
    event.type = type;
    event.x = x;
    event.y = y;
    return Step::Event;
  }

  Step single(InputEvent::Type type, const ScriptCommand& c, InputEvent& event) {
    stylus(type, c.x1, c.y1, event);
    done();
    return Step::Event;
  }

  // One event per call: the up comes only after the program has handled what the down caused.
  Step tap(int x, int y, InputEvent& event) {
    if (phase_ == 0) {
      phase_ = 1;
      return stylus(InputEvent::Type::StylusDown, x, y, event);
    }
    stylus(InputEvent::Type::StylusUp, x, y, event);
    done();
    return Step::Event;
  }

  Step drag(const ScriptCommand& c, InputEvent& event) {
    int step = phase_++;
    if (step == 0) return stylus(InputEvent::Type::StylusDown, c.x1, c.y1, event);
    if (step <= c.steps) {
      int x = c.x1 + static_cast<int>(static_cast<int64_t>(c.x2 - c.x1) * step / c.steps);
      int y = c.y1 + static_cast<int>(static_cast<int64_t>(c.y2 - c.y1) * step / c.steps);
      return stylus(InputEvent::Type::StylusMove, x, y, event);
    }
    stylus(InputEvent::Type::StylusUp, c.x2, c.y2, event);
    done();
    return Step::Event;
  }

  Step key(unsigned code, InputEvent& event) {
    event = InputEvent{};
    event.key = code;
    if (phase_ == 0) {
      phase_ = 1;
      event.type = InputEvent::Type::KeyDown;
      return Step::Event;
    }
    event.type = InputEvent::Type::KeyUp;
    done();
    return Step::Event;
  }

  // softkey and ok tap where the shell shows the button now.
  Step tapShellButton(const ScriptCommand& c, InputEvent& event) {
    if (phase_ == 0) {
      DeviceDescription d = describeDevice();
      if (c.kind == Kind::Ok) {
        if (!d.navOk) return fail(c, "ok: the navigation bar shows no ok button");
        middle(d.navOkRect, buttonX_, buttonY_);
      } else {
        const SoftKeyDescription& k = c.right ? d.right : d.left;
        const char* side = c.right ? "right" : "left";
        if (!d.hasMenuBar) return fail(c, std::string("softkey ") + side + ": there is no menu bar");
        if (k.state == "hidden") return fail(c, std::string("softkey ") + side + ": the key is not shown");
        middle(k.rect, buttonX_, buttonY_);
      }
    }
    return tap(buttonX_, buttonY_, event);
  }

  // Moves the clock to each timer deadline within the wait in turn, then to its end.
  Step wait(const ScriptCommand& c, int64_t deadline) {
    if (phase_ == 0) {
      waitEnd_ = clock_.now() + c.ms;
      phase_ = 1;
    }
    if (deadline <= waitEnd_) {
      clock_.advanceTo(deadline);
      return Step::Deadline;
    }
    clock_.advanceTo(waitEnd_);
    return done();
  }

  // Real time passes; a wake from another process is delivered on the way and the sleep goes on.
  Step sleep(const ScriptCommand& c, InputEvent& event) {
    if (phase_ == 0) {
      sleepEnd_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(c.ms);
      phase_ = 1;
    }
    std::unique_lock<std::mutex> lock(wakeMutex_);
    if (wakeSignal_.wait_until(lock, sleepEnd_, [this] { return woken_; })) {
      woken_ = false;
      wakeEvent(event);
      return Step::Event;
    }
    return done();
  }

  Step snapshot(const ScriptCommand& c) {
    std::string error;
    FramePixels frame{frame_.data(), frameWidth_, frameHeight_, ptrdiff_t(frameWidth_) * 3};
    if (!snapshots_.write(c.file, frame, error)) return fail(c, "snapshot: " + error);
    return done();
  }

  // The pictures are on the disk when the commands are used up; one that could not be written fails the
  // run, as a line that cannot be carried out does.
  void snapshotsWritten() {
    std::string error;
    if (snapshots_.drain(error) || failed_) return;
    failed_ = true;
    failure_ = "snapshot: " + error;
    if (!playing_) fprintf(stderr, "%s: %s\n", scriptName_.c_str(), failure_.c_str());
  }

  Step windows(const ScriptCommand& c) {
    std::string error;
    if (!writeText(c.file, windowTreeJson(describeDevice()), error)) return fail(c, "windows: " + error);
    return done();
  }

  Step call(const ScriptCommand& c, InputEvent& event) {
    std::function<void()> code = c.call;  // a copy: the code may queue commands
    done();
    insertAt_ = next_;
    bool waiting = playerWaiting_;
    playerWaiting_ = false;  // loops the code runs are nested ones
    ++calls_;
    if (code) code();
    --calls_;
    playerWaiting_ = waiting;
    wakeEvent(event);  // the loop handles what the code posted before the next command
    return Step::Event;
  }

  // The line cannot be carried out: the rest of the script is dropped and the run ends with code 3.
  Step fail(const ScriptCommand& c, const std::string& message) {
    report(c, message);
    failed_ = true;
    return Step::Done;
  }

  void report(const ScriptCommand& c, const std::string& message) {
    failure_ = std::to_string(c.line) + ": " + message;
    if (playing_) return;
    fprintf(stderr, "%s:%d: %s\n", scriptName_.c_str(), c.line, message.c_str());
  }

  bool closeRequest(InputEvent& event) {
    if (closeRequests_ >= kMaxCloseRequests) {
      fprintf(stderr, "%s: the program did not end after %d close requests\n", scriptName_.c_str(),
              kMaxCloseRequests);
      fflush(nullptr);
      _exit(kScriptFailure);
    }
    ++closeRequests_;
    event = InputEvent{};
    event.type = InputEvent::Type::CloseRequest;
    return true;
  }

  bool takeWake() {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    bool woken = woken_;
    woken_ = false;
    return woken;
  }

  bool wakeEvent(InputEvent& event) {
    event = InputEvent{};
    event.type = InputEvent::Type::Wake;
    return true;
  }

  int width_ = 0;
  int height_ = 0;
  int dpi_ = 96;
  std::string scriptName_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;  // the command being carried out
  int phase_ = 0;    // how far it has come (events delivered)
  int buttonX_ = 0, buttonY_ = 0;
  int64_t waitEnd_ = 0;
  std::chrono::steady_clock::time_point sleepEnd_;
  bool failed_ = false;
  int closeRequests_ = 0;
  VirtualClock clock_;
  std::string failure_;         // the last line that could not be carried out
  std::vector<uint8_t> frame_;  // the screen as last presented, rows top down without padding
  int frameWidth_ = 0;
  int frameHeight_ = 0;

  // Played from code (playHeadless).
  bool playing_ = false;
  bool idle_ = false;
  bool playerWaiting_ = false;  // the player's own loop is waiting for input
  int calls_ = 0;               // Call commands running now
  size_t insertAt_ = 0;         // where commands queued by a Call go

  std::mutex wakeMutex_;
  std::condition_variable wakeSignal_;
  bool woken_ = false;
  SnapshotWriter snapshots_;  // last, so that it goes first: its pictures are written before the rest goes
};

}  // namespace

std::unique_ptr<DisplayDriver> createHeadlessDisplay() {
  return std::make_unique<HeadlessDisplay>();
}

bool queueHeadless(std::vector<ScriptCommand> commands) {
  auto* headless = dynamic_cast<HeadlessDisplay*>(display());
  if (headless) headless->queue(std::move(commands));
  return headless != nullptr;
}

bool playHeadless(std::vector<ScriptCommand> commands, std::string& error) {
  auto* headless = dynamic_cast<HeadlessDisplay*>(display());
  if (!headless) {
    error = "the device does not run on the headless display";
    return false;
  }
  return headless->play(std::move(commands), error);
}

std::string headlessWindowTree() {
  return windowTreeJson(describeDevice());
}

}  // namespace plat
