// quellar-map: converts a picture (PNG) to the map file data.map, or a map file back to PNG. The
// direction follows the input: a picture file becomes a map, anything else is read as a map.
// Exit codes: 0 done, 1 bad input, 2 wrong usage.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/paths.h"
#include "tools/common/command_line.h"
#include "tools/map/map_convert.h"

namespace {

bool looksLikePicture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  uint8_t head[8] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  return plat::sniffPicture(std::span<const uint8_t>(head, static_cast<size_t>(in.gcount()))) !=
         plat::PictureFormat::Unknown;
}

constexpr toolargs::Tool kTool = {
    .name = "quellar-map",
    .synopsis = "INPUT.png OUTPUT.map\nINPUT.map OUTPUT.png",
    .description =
        "Converts a picture (PNG) to the map file data.map, or a map file back to PNG; the direction\n"
        "follows the input.\n"
        "A map has no transparency: transparent and part-transparent picture pixels are composited over\n"
        "white. The picture must fit the device's bitmaps (16384 pixels a side at most).",
    .minOperands = 2,
    .maxOperands = 2,
    .epilogue = "Exit status: 0 done, 1 bad input, 2 wrong usage."};

}  // namespace

int main(int argc, char** argv) {
  toolargs::Arguments args;
  if (auto code = toolargs::parse(kTool, argc, argv, args)) return *code;
  std::string input = args.operands[0], output = args.operands[1], error;
  plat::Picture picture;
  bool toMap = looksLikePicture(input);
  bool read = toMap ? mapfile::readPicture(input, picture, error) : mapfile::readMap(input, picture, error);
  if (!read) {
    std::fprintf(stderr, "quellar-map: %s: %s\n", plat::printablePath(input).c_str(), error.c_str());
    return toolargs::kExitBadInput;
  }
  bool written =
      toMap ? mapfile::writeMap(output, picture, error) : mapfile::writePng(output, picture, error);
  if (!written) {
    std::fprintf(stderr, "quellar-map: %s: %s\n", plat::printablePath(output).c_str(), error.c_str());
    return toolargs::kExitBadInput;
  }
  std::printf("quellar-map: %s: %dx%d\n", plat::printablePath(output).c_str(), picture.width, picture.height);
  return toolargs::kExitOk;
}
