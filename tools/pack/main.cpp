// quellar-pack: writes the image store resources.dat from a folder of pictures named by id or from a
// manifest, and lists any store. Exit codes: 0 done, 1 bad input, 2 wrong usage.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/paths.h"
#include "tools/common/command_line.h"
#include "tools/common/replace_file.h"
#include "tools/pack/pack_source.h"
#include "tools/pack/pe_writer.h"
#include "tools/pack/store_list.h"

namespace {

constexpr int kOk = toolargs::kExitOk, kBadInput = toolargs::kExitBadInput;
// Limits what packStore prints: with 120 problems it shows 50 and then "70 more problems".
constexpr size_t kMaxMessages = 50;

constexpr toolargs::Option kOptions[] = {
    {"--machine", "MACHINE", "arm (default) or x86: the machine the store is marked for"},
    {"--list", nullptr, "list the ids, formats and sizes of the store FILE"}};

// One operand is allowed here only for the sake of --list; main checks the exact count for each
// mode.
constexpr toolargs::Tool kTool = {
    .name = "quellar-pack",
    .synopsis = "[--machine arm|x86] SOURCE OUTPUT\n--list FILE",
    .description =
        "Writes the image store OUTPUT (resources.dat) from SOURCE, a folder of pictures named by id\n"
        "(106.png, 107.gif, 108.jpg, 109.bmp) or a manifest of lines \"ID PATH\".",
    .options = kOptions,
    .minOperands = 1,
    .maxOperands = 2,
    .epilogue = "Exit status: 0 done, 1 bad input, 2 wrong usage."};

// The table goes to stdout and the problems to stderr, so the table can be piped on its own. A
// faulty picture does not stop the list, but it turns the exit code into bad input.
int list(const std::string& file) {
  std::vector<pack::StoreEntry> entries;
  std::string error;
  if (!pack::listStore(file, entries, error)) {
    std::fprintf(stderr, "quellar-pack: %s: %s\n", plat::printablePath(file).c_str(), error.c_str());
    return kBadInput;
  }
  int status = kOk;
  std::printf("%-8s %-6s %11s %10s\n", "id", "format", "pixels", "bytes");
  for (const pack::StoreEntry& e : entries) {
    // A width of 0 stands for an unknown size and shows as "-".
    std::string pixels = e.width ? std::to_string(e.width) + "x" + std::to_string(e.height) : "-";
    std::printf("%-8s %-6s %11s %10zu\n", e.name.c_str(), e.format.c_str(), pixels.c_str(), e.bytes);
    if (!e.problem.empty()) {
      std::fprintf(stderr, "quellar-pack: %s: picture %s: %s\n", plat::printablePath(file).c_str(),
                   e.name.c_str(), e.problem.c_str());
      status = kBadInput;
    }
  }
  return status;
}

// The store is written whole or not at all, so a failed run never leaves half a store behind.
bool writeStore(const std::string& path, const std::vector<uint8_t>& bytes) {
  return toolfile::writeWholeFile(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Nothing is written unless every picture was gathered, so one bad file leaves the existing output
// as it is.
int packStore(const std::string& source, const std::string& output, uint16_t machine) {
  std::vector<pack::Resource> pictures;
  std::vector<std::string> errors;
  if (!pack::gatherPictures(source, pictures, errors)) {
    for (size_t i = 0; i < errors.size() && i < kMaxMessages; ++i)
      std::fprintf(stderr, "quellar-pack: %s\n", errors[i].c_str());
    if (errors.size() > kMaxMessages)
      std::fprintf(stderr, "quellar-pack: %zu more problems\n", errors.size() - kMaxMessages);
    return kBadInput;
  }
  // The 64 added for each picture covers its share of the directory: 8 + 24 + 16 bytes of entries
  // and up to 7 of padding, 55 in all. Change it if resourceSection comes to use more.
  uint64_t total = 0;
  for (const pack::Resource& r : pictures) total += r.bytes.size() + 64;
  // The module's offsets and sizes are 32-bit. Stopping at 2 GiB, summed in 64 bits, keeps them
  // from wrapping and leaves ample room for the headers and the final rounding.
  if (total > (uint64_t(1) << 31)) {
    std::fprintf(stderr, "quellar-pack: %s: the pictures come to more than 2 GiB\n",
                 plat::printablePath(source).c_str());
    return kBadInput;
  }
  // Taken before the move below, after which the vector can no longer be relied on for its size.
  size_t count = pictures.size();
  if (!writeStore(output, pack::writeResourceModule(std::move(pictures), machine))) {
    std::fprintf(stderr, "quellar-pack: %s: cannot write the file\n", plat::printablePath(output).c_str());
    return kBadInput;
  }
  std::printf("quellar-pack: %s: %zu pictures\n", plat::printablePath(output).c_str(), count);
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  toolargs::Arguments args;
  // A value from parse means the run ends here with that exit code; without one, args is ready for
  // use.
  if (auto code = toolargs::parse(kTool, argc, argv, args)) return *code;
  if (args.has("--list")) {
    // Giving --machine with --list is refused rather than ignored, since the machine matters only
    // when a store is written.
    if (args.operands.size() != 1 || args.has("--machine"))
      return toolargs::usageError(kTool, "--list takes one store FILE and no other option");
    return list(args.operands[0]);
  }
  if (args.operands.size() != 2) return toolargs::usageError(kTool, "expected SOURCE and OUTPUT");
  // The default is filled in before the check, so the test below sees a definite name and the last
  // line needs to tell only two cases apart.
  const std::string machine = args.value("--machine", "arm");
  if (machine != "arm" && machine != "x86")
    return toolargs::usageError(kTool, "--machine: expected arm or x86, not '" + machine + "'");
  return packStore(args.operands[0], args.operands[1],
                   machine == "arm" ? pack::kMachineArm : pack::kMachineI386);
}
