// quellar-pack: writes the image store resources.dat from a folder of pictures named by id or from a
// manifest, and lists any store. Exit codes: 0 done, 1 bad input, 2 wrong usage.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/paths.h"
#include "tools/common/replace_file.h"
#include "tools/pack/pack_source.h"
#include "tools/pack/pe_writer.h"
#include "tools/pack/store_list.h"

namespace {

constexpr int kOk = 0, kBadInput = 1, kUsage = 2;
constexpr size_t kMaxMessages = 50;

int usage() {
  std::fputs(
      "usage: quellar-pack [--machine arm|x86] SOURCE OUTPUT\n"
      "       quellar-pack --list FILE\n"
      "SOURCE is a folder of pictures named by id (106.png, 107.gif, 108.jpg, 109.bmp) or a manifest\n"
      "of lines \"ID PATH\"; OUTPUT is the image store to write (resources.dat).\n",
      stderr);
  return kUsage;
}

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
  uint64_t total = 0;
  for (const pack::Resource& r : pictures) total += r.bytes.size() + 64;
  if (total > (uint64_t(1) << 31)) {
    std::fprintf(stderr, "quellar-pack: %s: the pictures come to more than 2 GiB\n",
                 plat::printablePath(source).c_str());
    return kBadInput;
  }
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
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--list") return list(args[1]);
  uint16_t machine = pack::kMachineArm;
  if (args.size() >= 2 && args[0] == "--machine") {
    if (args[1] == "arm") {
      machine = pack::kMachineArm;
    } else if (args[1] == "x86") {
      machine = pack::kMachineI386;
    } else {
      return usage();
    }
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) return usage();
  return packStore(args[0], args[1], machine);
}
