// The resource directory of a PE file (PE32 or PE32+, any machine), read from its bytes with every
// offset, size and count checked against the file. Nothing here trusts the file: a broken module
// answers "not found" or an error text, never a read outside the bytes it was given.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/device/limits.h"
#include "platform/win_types.h"

namespace plat {

// A resource type or name: a 16-bit number or a string (compared case-insensitively in ASCII).
struct ResourceName {
  bool isId = true;
  WORD id = 0;
  std::u16string text;

  static ResourceName number(WORD id) { return ResourceName{true, id, {}}; }
  static ResourceName string(std::u16string text) { return ResourceName{false, 0, std::move(text)}; }
  // The form the resource functions take: MAKEINTRESOURCE(id), "#123" for id 123, or a name.
  // An id given as "#..." that is not a decimal number up to 65535 stays a name.
  static ResourceName fromArgument(LPCWSTR argument);
  bool matches(const ResourceName& other) const;
};

// What a look-up found.
enum class ResourceStatus { Found, NoType, NoName, BadData };

class PeResources {
 public:
  // The largest resource handed out, so that one corrupt size cannot make a caller allocate gigabytes.
  static constexpr uint32_t kMaxResourceSize = kMaxResourceBytes;

  // Reads the headers, the section table and the place of the resource directory. False with a reason
  // (the reader stays empty). The bytes must outlive the reader.
  bool open(std::span<const uint8_t> file, std::string& error);

  // Type, then name, then the first language; data gets the resource's bytes when Found.
  ResourceStatus find(const ResourceName& type, const ResourceName& name,
                      std::span<const uint8_t>& data) const;
  // The names under a type, in directory order (strings first, then ids); nullopt when the type is
  // absent, empty when it lists none.
  std::optional<std::vector<ResourceName>> names(const ResourceName& type) const;

 private:
  struct Section {
    uint32_t virtualAddress = 0;
    uint32_t size = 0;  // the part of the raw data that is both in the file and inside the section
    uint64_t fileOffset = 0;
  };
  struct Entry {
    uint32_t name = 0;
    uint32_t target = 0;
  };

  bool fileRange(uint32_t rva, uint64_t length, uint64_t& offset) const;
  bool read16(uint64_t offset, uint32_t& value) const;
  bool read32(uint64_t offset, uint32_t& value) const;
  bool inDirectory(uint64_t relative, uint64_t length) const;
  // The entries of the directory at relative offset dir, their count capped by the bytes there.
  bool entries(uint32_t dir, std::vector<Entry>& out) const;
  // The string of a named entry: where its units start and how many there are, inside the directory.
  bool nameString(const Entry& entry, uint64_t& at, uint32_t& length) const;
  char16_t unitAt(uint64_t at, uint32_t index) const;
  // Compares without building the entry's name, so a long name costs nothing unless its length fits.
  bool nameMatches(const Entry& entry, const ResourceName& want) const;
  // The first entry of dir whose name matches and whose target is a directory (subdirectory true) or a
  // leaf; its target offset.
  bool findEntry(uint32_t dir, const ResourceName& want, bool subdirectory, uint32_t& target) const;

  std::span<const uint8_t> file_;
  std::vector<Section> sections_;
  uint64_t directory_ = 0;      // file offset of the root directory
  uint64_t directorySize_ = 0;  // bytes of the directory tree that lie in the file
};

}  // namespace plat
