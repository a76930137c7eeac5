// The module is laid out the way resource linkers lay out theirs: headers in the first 0x200 bytes,
// then the ".rsrc" section at RVA 0x1000 holding the directory tree (root, type "GIF", one language
// directory per id), the type's name string, the data entries and the data, each picture aligned to 8.
// The subsystem is the handheld's graphical one and the file checksum is filled in, so both the
// device's loader and desktop tools take it; the time stamp is 0 so equal input gives equal bytes.
#include "tools/pack/pe_writer.h"

#include <algorithm>

namespace pack {
namespace {

constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kSectionRva = 0x1000;
constexpr uint32_t kPeOffset = 0x40;
constexpr uint32_t kOptionalSize = 224;
constexpr uint32_t kOptional = kPeOffset + 24;
constexpr uint32_t kSectionTable = kOptional + kOptionalSize;
constexpr uint32_t kHeadersSize = kFileAlignment;
constexpr uint16_t kSubsystemHandheldGui = 9;
constexpr uint16_t kCharacteristics =
    0x0002 | 0x0004 | 0x0008 | 0x0100 | 0x2000;              // image, stripped, 32-bit, DLL
constexpr uint32_t kSectionFlags = 0x00000040 | 0x40000000;  // initialised data, readable

uint32_t alignUp(uint32_t value, uint32_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

struct Writer {
  std::vector<uint8_t>& out;
  void u8(size_t at, uint8_t v) { out[at] = v; }
  void u16(size_t at, uint32_t v) {
    out[at] = v & 0xFF;
    out[at + 1] = (v >> 8) & 0xFF;
  }
  void u32(size_t at, uint32_t v) {
    u16(at, v & 0xFFFF);
    u16(at + 2, v >> 16);
  }
};

// The section's bytes; offsets inside it are relative to its start, data addresses are RVAs.
std::vector<uint8_t> resourceSection(const std::vector<Resource>& resources) {
  const uint32_t n = static_cast<uint32_t>(resources.size());
  const uint32_t root = 0, typeDir = 16 + 8, languageDirs = typeDir + 16 + 8 * n;
  const uint32_t name = languageDirs + 24 * n;
  const uint32_t entries = alignUp(name + 8, 8);
  uint32_t end = entries + 16 * n;
  std::vector<uint32_t> dataAt;
  for (const Resource& r : resources) {
    end = alignUp(end, 8);
    dataAt.push_back(end);
    end += static_cast<uint32_t>(r.bytes.size());
  }
  std::vector<uint8_t> section(end, 0);
  Writer w{section};
  auto directory = [&](uint32_t at, uint32_t named, uint32_t ids) {
    w.u16(at + 12, named);
    w.u16(at + 14, ids);
  };
  directory(root, 1, 0);
  w.u32(root + 16, 0x80000000u | name);
  w.u32(root + 20, 0x80000000u | typeDir);
  directory(typeDir, 0, n);
  const char16_t gif[] = u"GIF";
  w.u16(name, 3);
  for (int i = 0; i < 3; ++i) w.u16(name + 2 + 2 * i, gif[i]);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t language = languageDirs + 24 * i, entry = entries + 16 * i;
    w.u32(typeDir + 16 + 8 * i, resources[i].id);
    w.u32(typeDir + 20 + 8 * i, 0x80000000u | language);
    directory(language, 0, 1);
    w.u32(language + 16, 0);  // neutral language
    w.u32(language + 20, entry);
    w.u32(entry, kSectionRva + dataAt[i]);
    w.u32(entry + 4, static_cast<uint32_t>(resources[i].bytes.size()));
    std::copy(resources[i].bytes.begin(), resources[i].bytes.end(), section.begin() + dataAt[i]);
  }
  return section;
}

uint32_t checksum(const std::vector<uint8_t>& file, size_t field) {
  uint64_t sum = 0;
  for (size_t i = 0; i < file.size(); i += 2) {
    if (i == field || i == field + 2) continue;
    uint32_t word = file[i] | (i + 1 < file.size() ? uint32_t(file[i + 1]) << 8 : 0);
    sum += word;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + file.size());
}

}  // namespace

std::vector<uint8_t> writeResourceModule(std::vector<Resource> resources, uint16_t machine) {
  std::sort(resources.begin(), resources.end(),
            [](const Resource& a, const Resource& b) { return a.id < b.id; });
  std::vector<uint8_t> section = resourceSection(resources);
  const uint32_t rawSize = alignUp(static_cast<uint32_t>(section.size()), kFileAlignment);
  std::vector<uint8_t> file(kHeadersSize + rawSize, 0);
  std::copy(section.begin(), section.end(), file.begin() + kHeadersSize);
  Writer w{file};

  // DOS header: only the signature and the offset of the PE header matter; the rest as usual.
  w.u16(0, 0x5A4D);
  w.u16(2, 0x90);
  w.u16(4, 3);
  w.u16(8, 4);
  w.u16(12, 0xFFFF);
  w.u16(16, 0xB8);
  w.u16(24, 0x40);
  w.u32(0x3C, kPeOffset);

  w.u32(kPeOffset, 0x00004550);
  const uint32_t coff = kPeOffset + 4;
  w.u16(coff, machine);
  w.u16(coff + 2, 1);
  w.u16(coff + 16, kOptionalSize);
  w.u16(coff + 18, kCharacteristics);

  const uint32_t o = kOptional;
  w.u16(o, 0x10B);
  w.u8(o + 2, 6);
  w.u32(o + 8, rawSize);       // initialised data
  w.u32(o + 24, kSectionRva);  // base of data
  w.u32(o + 28, 0x10000000);   // image base of a module
  w.u32(o + 32, kSectionAlignment);
  w.u32(o + 36, kFileAlignment);
  w.u16(o + 40, 3);  // operating system 3.0 and later
  w.u16(o + 48, 3);  // subsystem 3.0 and later
  w.u32(o + 56, kSectionRva + alignUp(static_cast<uint32_t>(section.size()), kSectionAlignment));
  w.u32(o + 60, kHeadersSize);
  w.u16(o + 68, kSubsystemHandheldGui);
  w.u32(o + 72, 0x10000);
  w.u32(o + 76, 0x1000);
  w.u32(o + 80, 0x100000);
  w.u32(o + 84, 0x1000);
  w.u32(o + 92, 16);
  w.u32(o + 96 + 2 * 8, kSectionRva);
  w.u32(o + 96 + 2 * 8 + 4, static_cast<uint32_t>(section.size()));

  const char name[8] = {'.', 'r', 's', 'r', 'c'};
  std::copy(name, name + 8, file.begin() + kSectionTable);
  w.u32(kSectionTable + 8, static_cast<uint32_t>(section.size()));
  w.u32(kSectionTable + 12, kSectionRva);
  w.u32(kSectionTable + 16, rawSize);
  w.u32(kSectionTable + 20, kHeadersSize);
  w.u32(kSectionTable + 36, kSectionFlags);

  w.u32(o + 64, checksum(file, o + 64));
  return file;
}

}  // namespace pack
