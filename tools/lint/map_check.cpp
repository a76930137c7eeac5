/*
 * Checks the map file's header against the file's real size and gives the picture's size when they
 * agree. Only the header bytes are read; the pixel data is judged by its length alone, through
 * readMapHeader. Each way of failing adds its finding and returns nothing, so a caller that gets a
 * size can rely on the header having been accepted.
 */
#include "tools/lint/map_check.h"

#include <filesystem>
#include <fstream>

#include "platform/formats/map_header.h"

namespace lint {

std::optional<PictureSize> checkMapFile(const ContentFolder& folder, Findings& findings) {
  if (!folder.present(kMapFile, "the program shows no map", findings)) return std::nullopt;
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(folder.hostPath(kMapFile), ec);
  uint8_t bytes[kMapHeaderBytes] = {};
  std::ifstream in(folder.hostPath(kMapFile), std::ios::binary);
  // Asks for no more bytes than the file has, so a 5-byte file is not taken for a read failure:
  // its other header bytes stay zero and readMapHeader judges it by the size. When ec is set, size
  // is meaningless, and the test stops before reading.
  if (ec || !in.read(reinterpret_cast<char*>(bytes), std::min<uint64_t>(size, sizeof bytes))) {
    findings.error(kMapFile, "cannot read the file");
    return std::nullopt;
  }
  MapHeader header = readMapHeader(bytes, size);
  std::string picture = std::to_string(header.width) + "x" + std::to_string(header.height);
  // There is no default case: a new MapHeaderError value without its own case would reach the
  // return below as a good map.
  switch (header.error) {
    case MapHeaderError::Short:
      findings.error(kMapFile, "the file is shorter than its 8-byte header: the program shows no map");
      return std::nullopt;
    case MapHeaderError::NotPositive:
      findings.error(kMapFile, "the header gives a size of " + picture + ": the program shows no map");
      return std::nullopt;
    case MapHeaderError::TooLarge:
      findings.error(kMapFile,
                     "the header's " + picture + " is too large a picture: the program shows no map");
      return std::nullopt;
    case MapHeaderError::Truncated:
      findings.error(kMapFile, "the header says " + picture + ", which needs " +
                                   std::to_string(kMapHeaderBytes + header.pixelBytes) +
                                   " bytes; the file has " + std::to_string(size) +
                                   ": the program shows no map");
      return std::nullopt;
    case MapHeaderError::Overlong:
      // The subtraction is unsigned and needs a file longer than header and pixels together, as
      // this case means: 610 bytes with an 8-byte header and 600 pixel bytes leave 2.
      findings.error(kMapFile, "the file has " + std::to_string(size - kMapHeaderBytes - header.pixelBytes) +
                                   " bytes after the " + picture +
                                   " picture its header gives: the program shows no map");
      return std::nullopt;
    case MapHeaderError::None:
      break;
  }
  return PictureSize{static_cast<int>(header.width), static_cast<int>(header.height)};
}

}  // namespace lint
