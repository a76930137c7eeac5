// The checked walk of a PE resource directory: DOS header, PE signature, file header, optional header
// (PE32 or PE32+), section table, then exactly three levels (type, name, language) of the tree.
// Every read is byte-wise at a 64-bit offset checked against the file; the tree is never followed
// deeper than three levels, so a directory that points back at itself cannot loop.
#include "platform/formats/pe_resources.h"
#include "platform/device/failure.h"
#include "platform/formats/byte_reader.h"

#include <algorithm>

namespace plat {
namespace {

constexpr uint32_t kPe32 = 0x10B;
constexpr uint32_t kPe32Plus = 0x20B;
constexpr uint32_t kResourceIndex = 2;
// In an entry's name field this bit marks the offset of a string, in its target field the offset
// of a subdirectory. The other 31 bits are that offset, counted from the start of the root
// directory.
constexpr uint32_t kHighBit = 0x80000000u;
constexpr uint64_t kDirectoryHeader = 16;
constexpr uint64_t kEntrySize = 8;
constexpr uint64_t kSectionHeader = 40;

// Only a to z change, so the result does not depend on a locale; accented letters must match
// exactly.
char16_t foldAscii(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace

ResourceName ResourceName::fromArgument(LPCWSTR argument) {
  // This test must come before the pointer is followed: a value below 65536 is an id, not an
  // address. Null becomes id 0.
  if (IS_INTRESOURCE(argument)) return number(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(argument)));
  std::u16string text;
  // The stop at 65536 units bounds the copy. A text cut there still matches no name in a file,
  // whose length field holds at most 65535.
  for (const WCHAR* p = argument; *p && text.size() < 0x10000; ++p) text.push_back(*p);
  // Two to six characters leave one to five digits after the mark, so value stays at or below
  // 99999 and cannot overflow. "#00012" gives id 12, while "#70000" passes this line and is kept
  // as a string by the range check below.
  if (text.size() < 2 || text.size() > 6 || text[0] != u'#') return string(std::move(text));
  uint32_t value = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return string(std::move(text));
    value = value * 10 + (text[i] - u'0');
  }
  if (value > 0xFFFF) return string(std::move(text));
  return number(static_cast<WORD>(value));
}

// A number and a string differ even when they look alike: id 12 does not match the text "12".
bool ResourceName::matches(const ResourceName& other) const {
  if (isId != other.isId) return false;
  if (isId) return id == other.id;
  if (text.size() != other.text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (foldAscii(text[i]) != foldAscii(other.text[i])) return false;
  return true;
}

bool PeResources::read16(uint64_t offset, uint32_t& value) const {
  // Testing the offset first keeps the subtraction from wrapping, and no sum is formed that could
  // overflow. On failure value is left alone, so a caller's initial 0 stays.
  if (offset > file_.size() || file_.size() - offset < 2) return false;
  value = le16(file_.data() + offset);
  return true;
}

bool PeResources::read32(uint64_t offset, uint32_t& value) const {
  if (offset > file_.size() || file_.size() - offset < 4) return false;
  value = le32(file_.data() + offset);
  return true;
}

bool PeResources::open(std::span<const uint8_t> file, std::string& error) {
  *this = PeResources();
  file_ = file;
  uint32_t magic = 0, peOffset = 0, signature = 0, sectionCount = 0, optionalSize = 0, optMagic = 0;
  if (!read16(0, magic) || magic != 0x5A4D) return fail(error, "not a module (no MZ header)");
  // The lower bound keeps the PE header behind the 64-byte DOS header, whose last field is the
  // offset read here.
  if (!read32(0x3C, peOffset) || peOffset < 0x40) return fail(error, "bad PE header offset");
  if (!read32(peOffset, signature) || signature != 0x00004550) return fail(error, "no PE signature");
  // Widened before adding, so an offset near 2^32 cannot wrap back to the start of the file.
  uint64_t coff = uint64_t(peOffset) + 4;
  if (!read16(coff + 2, sectionCount) || !read16(coff + 16, optionalSize))
    return fail(error, "truncated file header");
  uint64_t opt = coff + 20;
  if (!read16(opt, optMagic)) return fail(error, "truncated optional header");
  if (optMagic != kPe32 && optMagic != kPe32Plus) return fail(error, "unknown optional header kind");
  // The directory count sits 16 bytes later in PE32+, where four stack and heap sizes take eight
  // bytes instead of four.
  uint64_t countField = opt + (optMagic == kPe32 ? 92 : 108);
  uint64_t directories = countField + 4;
  // The declared size, not the kind, says where the optional header ends; the section table starts
  // at this same offset.
  uint64_t optEnd = opt + optionalSize;
  if (optEnd > file.size()) return fail(error, "optional header runs past the end of the file");
  uint32_t directoryCount = 0;
  if (countField + 4 > optEnd || !read32(countField, directoryCount))
    return fail(error, "optional header too small");
  directoryCount = std::min<uint32_t>(directoryCount, 16);
  uint64_t resourceSlot = directories + kResourceIndex * kEntrySize;
  uint32_t resourceRva = 0, resourceSize = 0;
  // A header too short for the resource slot leaves both values 0, which is reported as a module
  // without resources once the sections are read.
  if (directoryCount > kResourceIndex && resourceSlot + kEntrySize <= optEnd) {
    read32(resourceSlot, resourceRva);
    read32(resourceSlot + 4, resourceSize);
  }

  if (sectionCount == 0) return fail(error, "no sections");
  // With the whole table known to be in the file, the unchecked reads in the loop below cannot
  // fail.
  if (optEnd + sectionCount * kSectionHeader > file.size())
    return fail(error, "section table runs past the end");
  for (uint32_t i = 0; i < sectionCount; ++i) {
    uint64_t at = optEnd + i * kSectionHeader;
    uint32_t virtualSize = 0, address = 0, rawSize = 0, rawOffset = 0;
    read32(at + 8, virtualSize);
    read32(at + 12, address);
    read32(at + 16, rawSize);
    read32(at + 20, rawOffset);
    // Raw data past the end of the file is cut off, and a section that starts there gets size 0,
    // so no address falls in it.
    uint64_t inFile = rawOffset < file.size() ? std::min<uint64_t>(rawSize, file.size() - rawOffset) : 0;
    // Bytes beyond the virtual size are file padding: 0x600 raw bytes with a virtual size of 0x4F0
    // count as 0x4F0. A virtual size of 0 leaves the raw size in force.
    if (virtualSize != 0) inFile = std::min<uint64_t>(inFile, virtualSize);
    sections_.push_back(Section{address, static_cast<uint32_t>(inFile), rawOffset});
  }

  if (resourceRva == 0 || resourceSize == 0) return fail(error, "the module has no resources");
  // The whole tree must lie in the directory's declared size and in the section that holds its start.
  uint64_t base = 0;
  if (!fileRange(resourceRva, kDirectoryHeader, base))
    return fail(error, "resource directory outside every section");
  uint64_t available = 0;
  for (const Section& s : sections_) {
    if (resourceRva < s.virtualAddress || resourceRva - s.virtualAddress >= s.size) continue;
    available = s.size - (resourceRva - s.virtualAddress);  // the section fileRange chose
    break;
  }
  directory_ = base;
  directorySize_ = std::min<uint64_t>(available, resourceSize);
  if (directorySize_ < kDirectoryHeader) return fail(error, "resource directory too small");
  return true;
}

// Turns an image address into a file offset. The first section holding rva decides, and a range
// running past its end is refused even if another section follows. With a section at 0x1000, size
// 0x200, file offset 0x400, address 0x1010 gives 0x410 and at most 0x1F0 bytes.
bool PeResources::fileRange(uint32_t rva, uint64_t length, uint64_t& offset) const {
  for (const Section& s : sections_) {
    if (rva < s.virtualAddress || rva - s.virtualAddress >= s.size) continue;
    uint64_t into = rva - s.virtualAddress;
    if (length > s.size - into) return false;
    offset = s.fileOffset + into;
    return true;
  }
  return false;
}

// Offsets here count from the root directory. A range that passes also lies in the file once
// directory_ is added, because open cut directorySize_ to the bytes the section has there.
bool PeResources::inDirectory(uint64_t relative, uint64_t length) const {
  return relative <= directorySize_ && length <= directorySize_ - relative;
}

bool PeResources::entries(uint32_t dir, std::vector<Entry>& out) const {
  out.clear();
  if (!inDirectory(dir, kDirectoryHeader)) return false;
  uint32_t named = 0, ids = 0;
  read16(directory_ + dir + 12, named);
  read16(directory_ + dir + 14, ids);
  // The header check above keeps this from wrapping. With 100 bytes after the header there is room
  // for 12 entries, whatever the two counts claim.
  uint64_t room = (directorySize_ - dir - kDirectoryHeader) / kEntrySize;
  uint64_t count = std::min<uint64_t>(uint64_t(named) + ids, room);
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t at = directory_ + dir + kDirectoryHeader + i * kEntrySize;
    Entry e;
    read32(at, e.name);
    read32(at + 4, e.target);
    out.push_back(e);
  }
  return true;
}

bool PeResources::nameString(const Entry& entry, uint64_t& at, uint32_t& length) const {
  uint64_t start = entry.name & ~kHighBit;
  at = start + 2;
  // A name is a 16-bit count followed by that many two-byte units. The order matters: the count is
  // read only after its own bytes are checked, and the units are checked with the count just read.
  return inDirectory(start, 2) && read16(directory_ + start, length) && inDirectory(at, uint64_t(length) * 2);
}

// Callers pass a start and an index that nameString has already bounded.
char16_t PeResources::unitAt(uint64_t at, uint32_t index) const {
  uint32_t unit = 0;
  read16(directory_ + at + uint64_t(index) * 2, unit);
  return static_cast<char16_t>(unit);
}

bool PeResources::nameMatches(const Entry& entry, const ResourceName& want) const {
  // The full 32 bits are compared, so an entry numbered 0x10005 does not pass for id 5.
  if (!(entry.name & kHighBit)) return want.isId && entry.name == want.id;
  uint64_t at = 0;
  uint32_t length = 0;
  if (want.isId || !nameString(entry, at, length) || length != want.text.size()) return false;
  for (uint32_t i = 0; i < length; ++i)
    if (foldAscii(unitAt(at, i)) != foldAscii(want.text[i])) return false;
  return true;
}

bool PeResources::findEntry(uint32_t dir, const ResourceName& want, bool subdirectory,
                            uint32_t& target) const {
  std::vector<Entry> list;
  if (!entries(dir, list)) return false;
  // A linear search finds names even in a directory that is not sorted.
  for (const Entry& e : list) {
    if (!nameMatches(e, want)) continue;
    // An entry of the wrong kind does not end the search; a later one with the same name may still
    // fit.
    if (bool(e.target & kHighBit) != subdirectory) continue;
    target = e.target & ~kHighBit;
    return true;
  }
  return false;
}

ResourceStatus PeResources::find(const ResourceName& type, const ResourceName& name,
                                 std::span<const uint8_t>& data) const {
  data = {};
  // Covers a reader that was not opened, or whose open failed before it placed the directory.
  if (file_.empty() || directorySize_ == 0) return ResourceStatus::NoType;
  uint32_t typeDir = 0, nameDir = 0, leaf = 0;
  if (!findEntry(0, type, true, typeDir)) return ResourceStatus::NoType;
  if (!findEntry(typeDir, name, true, nameDir)) return ResourceStatus::NoName;
  // The first language, which must be a data entry: a directory here (a loop or a fourth level) is refused.
  std::vector<Entry> languages;
  if (!entries(nameDir, languages) || languages.empty()) return ResourceStatus::NoName;
  if (languages[0].target & kHighBit) return ResourceStatus::BadData;
  leaf = languages[0].target;
  // A data entry is 16 bytes long; its first two fields, the address and the size, are used.
  if (!inDirectory(leaf, 16)) return ResourceStatus::BadData;
  uint32_t rva = 0, size = 0;
  read32(directory_ + leaf, rva);
  read32(directory_ + leaf + 4, size);
  uint64_t offset = 0;
  // The data's address is relative to the image, not to the directory, so it goes through the
  // section table and may lie in another section.
  if (size == 0 || size > kMaxResourceSize || !fileRange(rva, size, offset)) return ResourceStatus::BadData;
  // A view into the caller's file, not a copy; it is valid only as long as those bytes.
  data = file_.subspan(offset, size);
  return ResourceStatus::Found;
}

std::optional<std::vector<ResourceName>> PeResources::names(const ResourceName& type) const {
  uint32_t typeDir = 0;
  if (file_.empty() || !findEntry(0, type, true, typeDir)) return std::nullopt;
  std::vector<ResourceName> out;
  std::vector<Entry> list;
  // A type whose directory lies out of range counts as present but empty.
  if (!entries(typeDir, list)) return out;
  // Distinct names take their own bytes of the directory; entries that all name one long string
  // would otherwise make gigabytes of copies out of a small file.
  uint64_t budget = directorySize_ / 2;
  for (const Entry& e : list) {
    // Leaves are skipped here as in findEntry, which find also uses for names.
    if (!(e.target & kHighBit)) continue;
    if (!(e.name & kHighBit)) {
      if (e.name <= 0xFFFF) out.push_back(ResourceName::number(static_cast<WORD>(e.name)));
      continue;
    }
    uint64_t at = 0;
    uint32_t length = 0;
    // The budget counts two-byte units. A 1000-byte directory allows 500: after a name of 300, a
    // second of 300 is skipped, but a later one of 200 still fits.
    if (!nameString(e, at, length) || length > budget) continue;
    budget -= length;
    std::u16string text(length, u'\0');
    for (uint32_t i = 0; i < length; ++i) text[i] = unitAt(at, i);
    out.push_back(ResourceName::string(std::move(text)));
  }
  return out;
}

}  // namespace plat
