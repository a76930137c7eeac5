#include "tools/tour/program_tour.h"

#include <filesystem>

#include "platform/headless/headless_control.h"
#include "platform/win_window.h"
#include "tools/lint/content_folder.h"
#include "tools/lint/program_session.h"

namespace tour {
namespace {

using Kind = plat::ScriptCommand::Kind;

plat::ScriptCommand step(Kind kind) {
  plat::ScriptCommand c;
  c.kind = kind;
  return c;
}

plat::ScriptCommand call(std::function<void()> code) {
  plat::ScriptCommand c = step(Kind::Call);
  c.call = std::move(code);
  return c;
}

plat::ScriptCommand key(unsigned code) {
  plat::ScriptCommand c = step(Kind::Key);
  c.key = code;
  return c;
}

// The commands of one stop: show it (with its menu opened by the soft key), take its picture, tell, and
// close what it opened.
void addStop(const TourStop& stop, const TourRun& run, std::vector<Shot>& shots, size_t all,
             const std::function<void(size_t, size_t)>& progress, std::vector<plat::ScriptCommand>& out) {
  std::string file = std::string(lint::kLanguageCodes[stop.language]) + "/" + stop.name + ".png";
  auto caption = std::make_shared<std::string>();
  out.push_back(call([&stop, caption] { *caption = stop.show(); }));
  if (stop.over == Over::Menu) {
    plat::ScriptCommand softKey = step(Kind::SoftKey);
    softKey.right = true;
    out.push_back(softKey);
  }
  plat::ScriptCommand snapshot = step(Kind::Snapshot);
  snapshot.file = run.out + "/" + file;
  out.push_back(snapshot);
  out.push_back(call([&shots, &stop, &progress, file, caption, all] {
    shots.push_back({file, stop.language, stop.screen, *caption});
    progress(shots.size(), all);
  }));
  if (stop.over == Over::Menu) out.push_back(key(VK_ESCAPE));
  if (stop.over == Over::Dialog) out.push_back(step(Kind::Ok));
}

// What each language's festival has for the dialogs, read from the program in that language.
std::vector<TourContent> contentOfEveryLanguage(lint::ProgramSession& program) {
  std::vector<TourContent> content;
  for (int language = 0; language < lint::kLanguages; ++language) {
    program.switchLanguage(language);
    content.push_back(currentContent());
  }
  return content;
}

// At most count of the events, evenly spread over the list (which is in the order of the day lists).
void sampleEvents(std::vector<int32_t>& events, size_t count) {
  if (count == 0 || events.size() <= count) return;
  std::vector<int32_t> sample;
  for (size_t i = 0; i < count; ++i) sample.push_back(events[i * events.size() / count]);
  events = std::move(sample);
}

}  // namespace

bool runTour(const TourRun& run, const std::function<void(size_t, size_t)>& progress,
             std::vector<Shot>& shots, std::string& error) {
  shots.clear();
  for (const char* code : lint::kLanguageCodes) std::filesystem::create_directories(run.out + "/" + code);
  lint::ProgramSession program;
  if (!program.start(run.content, run.display, error)) return false;
  std::vector<TourContent> content = contentOfEveryLanguage(program);
  for (TourContent& language : content) sampleEvents(language.events, run.events);
  std::vector<TourStop> stops = tourStops(content);
  std::vector<plat::ScriptCommand> commands;
  for (const TourStop& stop : stops) addStop(stop, run, shots, stops.size(), progress, commands);
  for (size_t i = 0; i < commands.size(); ++i) commands[i].line = static_cast<int>(i + 1);
  return plat::playHeadless(std::move(commands), error);
}

}  // namespace tour
