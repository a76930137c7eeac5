// Modules: stores written by the packer load through LoadLibrary and the resource functions, broken
// and hostile modules are refused without a read outside the file, and built-in modules answer the
// same functions.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <filesystem>

#include <cstring>

#include "platform/device/live_objects.h"
#include "platform/formats/pe_resources.h"
#include "platform/module/module.h"
#include "platform/win_gdi.h"
#include "platform/win_module.h"
#include "platform/win_system.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_folder.h"
#include "tools/pack/pe_writer.h"

namespace {

// Drives modules from both ends: the packer turns pictures into the bytes of a resource module,
// the fixture writes them to a file, and the tests load, search, list, draw and free it through
// the Windows-style calls. Two tests go lower and hand bytes straight to the PE reader. Refusals
// show as null, zero or FALSE results, often with GetLastError read right after the failing call.
// The samples here are a PNG, a BMP and a GIF with ids out of order, so listing order can be told
// from packing order.
std::vector<pack::Resource> samplePictures() {
  return {{107, testpics::png(testpics::pattern(3, 2))},
          {106, testpics::bmp(testpics::pattern(4, 4), 24)},
          {300, testpics::gif(2, 2, {1, 2, 3, 4, 5, 6}, {0, 1, 1, 0})}};
}

class ModuleTest : public ::testing::Test {
 protected:
  // Runs after each test of the fixture, so a test that forgets to free a loaded module fails here
  // even if its own checks passed.
  void TearDown() override { EXPECT_EQ(plat::liveModules(), 0u); }
  // Every call overwrites the same store.dat, then loads it by its device path. The result is null
  // when the file is refused; otherwise the caller must free it.
  HMODULE load(const std::vector<uint8_t>& bytes) {
    folder.write("store.dat", bytes);
    return LoadLibrary(folder.device("store.dat").c_str());
  }
  support::TempFolder folder;
};

TEST_F(ModuleTest, EveryResourceReadsBackByIdAndName) {
  auto pictures = samplePictures();
  HMODULE module = load(pack::writeResourceModule(pictures));
  ASSERT_NE(module, nullptr);
  for (const pack::Resource& r : pictures) {
    SCOPED_TRACE(r.id);
    // The samples are looked up under the type name "GIF" whatever their picture format: the type
    // is only a label in the directory.
    HRSRC found = FindResource(module, MAKEINTRESOURCE(r.id), u"GIF");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(module, found), r.bytes.size());
    const void* data = LockResource(LoadResource(module, found));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(0, std::memcmp(data, r.bytes.data(), r.bytes.size()));
    // The "#id" form and a type name in other case find the same resource.
    const std::string digits = std::to_string(r.id);
    const std::u16string byNumber = u"#" + std::u16string(digits.begin(), digits.end());
    EXPECT_EQ(FindResource(module, byNumber.c_str(), u"gif"), found);
  }
  // The two errors tell which level failed: 108 is missing from a type that exists, while the
  // numeric type 2 is not in the module at all.
  EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(108), u"GIF"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(106), MAKEINTRESOURCE(2)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND));

  std::vector<WORD> ids;
  // A lambda without captures converts to the plain callback pointer, so the result vector has to
  // travel through the LONG_PTR parameter. A numeric name arrives as the id itself stored in the
  // pointer, hence the cast down to WORD instead of reading a string.
  auto collect = [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) -> BOOL {
    reinterpret_cast<std::vector<WORD>*>(param)->push_back(
        static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
  };
  EXPECT_TRUE(EnumResourceNames(module, u"GIF", collect, reinterpret_cast<LONG_PTR>(&ids)));
  // Packed as 107, 106, 300 but listed in ascending order.
  EXPECT_EQ(ids, (std::vector<WORD>{106, 107, 300}));

  WCHAR path[512];
  ASSERT_GT(GetModuleFileName(module, path, 512), 0u);
  EXPECT_EQ(std::u16string(path), folder.device("store.dat"));
  EXPECT_TRUE(FreeLibrary(module));
}

// Module slots are reused with a new generation after many loads; resource handles carry it whole.
TEST_F(ModuleTest, ResourcesStayFoundAfterManyLoadsAndAStaleHandleFails) {
  folder.write("store.dat", pack::writeResourceModule(samplePictures()));
  std::u16string path = folder.device("store.dat");
  HRSRC stale = nullptr;
  for (int i = 0; i < 3000; ++i) {
    HMODULE module = LoadLibrary(path.c_str());
    ASSERT_NE(module, nullptr) << i;
    HRSRC found = FindResource(module, MAKEINTRESOURCE(106), u"GIF");
    ASSERT_NE(found, nullptr) << i;
    ASSERT_NE(LoadResource(module, found), nullptr) << "load " << i;
    ASSERT_GT(SizeofResource(module, found), 0u) << "load " << i;
    // From the second round on, stale belongs to the module freed in the round before. With
    // nullptr as the module argument the resource handle alone has to give it away, even when the
    // new module sits in the same slot.
    if (stale) {
      EXPECT_EQ(LoadResource(nullptr, stale), nullptr) << "load " << i;
      EXPECT_EQ(SizeofResource(nullptr, stale), 0u) << "load " << i;
    }
    // Still valid at this point; it goes stale with the FreeLibrary that follows.
    stale = found;
    FreeLibrary(module);
  }
}

TEST_F(ModuleTest, HandlesOfAFreedModuleAreRefused) {
  HMODULE module = load(pack::writeResourceModule(samplePictures()));
  ASSERT_NE(module, nullptr);
  HRSRC found = FindResource(module, MAKEINTRESOURCE(106), u"GIF");
  // Taken while the module is loaded, so that LockResource can be tried below on a handle that was
  // once good.
  HGLOBAL data = LoadResource(module, found);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  // A second free must report failure rather than release something else.
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(106), u"GIF"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(SizeofResource(module, found), 0u);
  EXPECT_EQ(LoadResource(nullptr, found), nullptr);
  EXPECT_EQ(LockResource(data), nullptr);
  EXPECT_EQ(SHLoadImageResource(module, 106), nullptr);
  // Handles of other kinds and made-up values.
  EXPECT_EQ(FindResource(reinterpret_cast<HMODULE>(0x12345), MAKEINTRESOURCE(1), u"GIF"), nullptr);
  // The shift binds tighter than the or, so the made-up handle is 0x6000000100000007: 0x60000001
  // in the upper half and 7 in the lower. This needs a 64-bit uintptr_t.
  EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(uintptr_t(0x60000001) << 32 | 7)), 0u);
}

TEST_F(ModuleTest, FilesThatAreNoModuleAreRefused) {
  EXPECT_EQ(LoadLibrary(folder.device("missing.dat").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  // An empty file and a picture both exist and can be read, so they fail on their format and not
  // as missing files.
  EXPECT_EQ(load({}), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_EXE_FORMAT));
  EXPECT_EQ(load(testpics::png(testpics::pattern(2, 2))), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_EXE_FORMAT));
}

TEST_F(ModuleTest, AStoreOverTheCapIsRefusedUnreadWithAMessage) {
  // A module padded (sparsely) past 256 MiB: refused on its size, and the setting moves the cap.
  std::vector<uint8_t> bytes = pack::writeResourceModule(samplePictures());
  folder.write("store.dat", bytes);
  // One byte over the cap: 268435457. Growing the file with resize_file adds zeros without writing
  // them out.
  std::filesystem::resize_file(folder.host("store.dat"), (uint64_t(256) << 20) + 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadLibrary(folder.device("store.dat").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_TOO_LARGE));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("store.dat: larger than 256 MiB, the most a store may be"), std::string::npos) << said;

  // Cuts the same file to 2097152 bytes: under the default cap, but over the 1 MiB cap set further
  // down, so the second refusal comes from the setting alone.
  std::filesystem::resize_file(folder.host("store.dat"), 2 << 20);
  HMODULE module = LoadLibrary(folder.device("store.dat").c_str());
  EXPECT_NE(module, nullptr) << "a store of 2 MiB is read";
  FreeLibrary(module);
  setenv("QUELLAR_MAX_STORE_MIB", "1", 1);
  EXPECT_EQ(plat::maxModuleBytes(), uint64_t(1) << 20);
  // Catches the refusal's message to keep it out of the test output. Each capture must be ended
  // before another can start.
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadLibrary(folder.device("store.dat").c_str()), nullptr);
  testing::internal::GetCapturedStderr();
  // Zero, text, trailing characters, a number too large and an empty value each fall back to the
  // default of 256 MiB instead of being used in part.
  for (const char* bad : {"0", "x", "1x", "65537", ""}) {
    setenv("QUELLAR_MAX_STORE_MIB", bad, 1);
    EXPECT_EQ(plat::maxModuleBytes(), uint64_t(256) << 20) << bad;
  }
  // The environment belongs to the whole process, so a value left here would reach the tests that
  // run later.
  unsetenv("QUELLAR_MAX_STORE_MIB");
}

// Offsets in the packer's layout: PE header at 0x40, optional header at 0x58, section table at 0x138,
// the section at file offset 0x200 (RVA 0x1000) with the root directory first, the type directory at
// +0x18, the first language directory at +0x18 + 16 + 8n.
struct Patch {
  // Counted from the start of the file. The bytes overwrite what is there without changing the
  // length, and the copy has no bounds check, so a patch must end inside the file.
  size_t at;
  std::vector<uint8_t> bytes;
};

// PE fields are stored lowest byte first: 0x7FFFFFF0 becomes F0 FF FF 7F.
std::vector<uint8_t> le32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

TEST_F(ModuleTest, DamagedHeadersAndDirectoriesAreRefused) {
  const auto good = pack::writeResourceModule({{106, testpics::png(testpics::pattern(2, 2))}});
  // With a single resource each directory has one entry, 16 + 8 = 0x18 bytes, so the root, type
  // and language directories start at 0x200, 0x218 and 0x230. More resources would shift the later
  // offsets and the patches would hit other fields.
  const size_t section = 0x200, typeDir = section + 0x18, languageDir = typeDir + 16 + 8;
  // Three directories take 0x48 bytes, and the name "GIF" takes 8 more: a 2-byte length and three
  // 2-byte units. That gives 0x50.
  const size_t dataEntry = section + 0x50;  // after the directories and the name string
  // NoLoad means LoadLibrary itself refuses the file; NoResource means it loads but the look-up
  // fails; Found means the damage does no harm.
  enum Outcome { NoLoad, NoResource, Found };
  struct Case {
    const char* name;
    // A case may need two fields: "data size wraps" sets address 0xFFFFFFF0 and size 0x20, whose
    // 32-bit sum is 0x10, so an end computed in 32 bits would look small.
    std::vector<Patch> patches;
    Outcome outcome;
  } cases[] = {
      {"no MZ", {{0, {'Z', 'M'}}}, NoLoad},
      {"PE offset past the end", {{0x3C, le32(0x7FFFFFF0)}}, NoLoad},
      {"PE offset inside the DOS header", {{0x3C, le32(0x10)}}, NoLoad},
      {"no PE signature", {{0x40, {'P', 'X'}}}, NoLoad},
      {"ROM optional header", {{0x58, {0x07, 0x01}}}, NoLoad},
      {"optional header too small for the directories", {{0x54, {0x40, 0}}}, NoLoad},
      {"optional header larger than the file", {{0x54, {0xFF, 0xFF}}}, NoLoad},
      {"no sections", {{0x46, {0, 0}}}, NoLoad},
      {"section table past the end", {{0x46, {0xFF, 0xFF}}}, NoLoad},
      {"three directories only", {{0x58 + 92, le32(2)}}, NoLoad},
      {"no resource directory", {{0x58 + 96 + 16, le32(0)}}, NoLoad},
      {"resource directory outside every section", {{0x58 + 96 + 16, le32(0x50000)}}, NoLoad},
      {"section raw data past the end", {{0x138 + 20, le32(0x7FFFFF00)}}, NoLoad},
      {"huge entry counts, capped by the bytes there", {{section + 12, {0xFF, 0xFF, 0xFF, 0xFF}}}, Found},
      {"type name past the directory", {{section + 16, le32(0x8000FFF0)}}, NoResource},
      {"type name length past the directory", {{section + 0x48, {0xFF, 0x7F}}}, NoResource},
      {"type entry is a leaf", {{section + 20, le32(0x18)}}, NoResource},
      {"type directory points at the root", {{section + 20, le32(0x80000000)}}, NoResource},
      {"name entry loops to its own directory", {{typeDir + 20, le32(0x80000018)}}, NoResource},
      {"language entry loops to its own directory",
       {{languageDir + 20, le32(0x80000000 | 0x30)}},
       NoResource},
      {"name slot with a string bit", {{typeDir + 16, le32(0x80000000 | 106)}}, NoResource},
      {"data entry past the directory", {{languageDir + 20, le32(0x7FFFFFF0)}}, NoResource},
      {"data outside every section", {{dataEntry, le32(0x90000)}}, NoResource},
      {"data size past the section", {{dataEntry + 4, le32(0x10000)}}, NoResource},
      {"data size wraps", {{dataEntry, le32(0xFFFFFFF0)}, {dataEntry + 4, le32(0x20)}}, NoResource},
      {"data size zero", {{dataEntry + 4, le32(0)}}, NoResource},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case, so damage does not add up.
    auto bytes = good;
    for (const Patch& p : c.patches) std::copy(p.bytes.begin(), p.bytes.end(), bytes.begin() + p.at);
    HMODULE module = load(bytes);
    if (c.outcome == NoLoad) {
      EXPECT_EQ(module, nullptr);
      // Frees a module that should not have loaded, so that the failure is reported here and not
      // again by TearDown.
      if (module) FreeLibrary(module);
      continue;
    }
    ASSERT_NE(module, nullptr);
    HBITMAP bitmap = SHLoadImageResource(module, 106);
    // Both ways in, the picture loader and the plain look-up, must agree on whether the resource
    // exists.
    EXPECT_EQ(bitmap != nullptr, c.outcome == Found);
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(106), u"GIF") != nullptr, c.outcome == Found);
    DeleteObject(bitmap);
    FreeLibrary(module);
  }
}

TEST_F(ModuleTest, EveryPrefixOfAModuleIsSafe) {
  const auto good = pack::writeResourceModule(samplePictures());
  // One reader serves all prefixes, so each open also has to replace what the previous one left
  // behind.
  plat::PeResources reader;
  std::string error;
  for (size_t n = 0; n <= good.size(); ++n) {
    std::span<const uint8_t> data;
    if (reader.open(std::span(good.data(), n), error))
      reader.find(plat::ResourceName::string(u"GIF"), plat::ResourceName::number(300), data);
    // The bytes after n are still in memory, so the test compares addresses: a result must be
    // empty or lie wholly within the first n bytes. This also relies on the reader returning a
    // view of the caller's bytes, not a copy.
    EXPECT_TRUE(data.empty() || (data.data() >= good.data() && data.data() + data.size() <= good.data() + n));
  }
}

// A small file whose every root entry names one string of 65535 units and leads back to the root; the
// last is named "GIF". Look-ups must not build that string per entry (minutes per picture), nor the
// listing copy it per entry (gigabytes).
TEST_F(ModuleTest, EntriesSharingOneLongNameStayCheap) {
  // A directory header has two 16-bit counts, so 131070 entries is the most it can announce. The
  // long name then starts at 16 + 8 * 131070 = 1048576, and the short one at 1048576 + 2 + 131070
  // = 1179648.
  const uint32_t count = 2 * 0xFFFF, longName = 16 + 8 * count, length = 0xFFFF;
  const uint32_t gifName = longName + 2 + 2 * length;
  std::vector<uint8_t> directory(gifName + 8, 0);
  auto put16 = [&](size_t at, uint32_t v) {
    directory[at] = uint8_t(v), directory[at + 1] = uint8_t(v >> 8);
  };
  put16(12, 0xFFFF);
  put16(14, 0xFFFF);
  for (uint32_t i = 0; i < count; ++i) {
    // The top bit marks the rest as the offset of a string instead of a numeric id. Only the last
    // entry points at "GIF", so a search by type has to pass all the others first.
    uint32_t name = 0x80000000u | (i + 1 < count ? longName : gifName);
    for (int b = 0; b < 4; ++b) directory[16 + 8 * i + b] = uint8_t(name >> (8 * b));
    directory[16 + 8 * i + 7] = 0x80;  // a sub-directory: the root itself
  }
  put16(longName, length);
  for (uint32_t i = 0; i < length; ++i) put16(longName + 2 + 2 * i, u'A');
  put16(gifName, 3);
  for (int i = 0; i < 3; ++i) put16(gifName + 2 + 2 * i, u"GIF"[i]);
  // The packer's headers around a section large enough, its bytes replaced by the directory above.
  auto bytes = pack::writeResourceModule({{1, std::vector<uint8_t>(directory.size(), 0)}});
  std::copy(directory.begin(), directory.end(), bytes.begin() + 0x200);

  plat::PeResources reader;
  std::string error;
  ASSERT_TRUE(reader.open(bytes, error)) << error;
  std::span<const uint8_t> data;
  const auto gif = plat::ResourceName::string(u"GIF");
  // The type "GIF" leads back to the root, whose entries all have string names, so the number 106
  // is missing there: NoName, not NoType.
  EXPECT_EQ(reader.find(gif, plat::ResourceName::number(106), data), plat::ResourceStatus::NoName);
  size_t units = 0;
  for (const plat::ResourceName& name : reader.names(gif).value_or(std::vector<plat::ResourceName>{}))
    units += name.text.size();
  // Copying the long name for each of its 131069 entries would take about 17 GB; the names
  // returned may together hold no more text than the file has bytes.
  EXPECT_LE(units * 2, bytes.size());
}

TEST_F(ModuleTest, PicturesLoadAsBitmapsWithExactPixels) {
  HMODULE module = load(pack::writeResourceModule(samplePictures()));
  ASSERT_NE(module, nullptr);
  size_t before = plat::liveGdiObjects();
  HBITMAP bitmap = SHLoadImageResource(module, 107);
  ASSERT_NE(bitmap, nullptr);
  BITMAP b{};
  ASSERT_TRUE(GetObject(bitmap, sizeof b, &b));
  EXPECT_EQ(b.bmWidth, 3);
  EXPECT_EQ(b.bmHeight, 2);
  EXPECT_EQ(b.bmBits, nullptr);  // a device bitmap: its pixels are reached through a context
  const plat::Picture expected = testpics::pattern(3, 2);
  {
    // The inner block ends the canvas's life before the live objects are counted again below.
    Canvas canvas(3, 2);
    ASSERT_TRUE(drawBitmap(canvas, bitmap));
    // Nine bytes are one row of three pixels at three bytes each; padding after the row is not
    // compared.
    EXPECT_EQ(0, std::memcmp(canvas.pixel(0, 0), expected.at(0, 0), 9));  // top row, magenta first
    EXPECT_EQ(0, std::memcmp(canvas.pixel(0, 1), expected.at(0, 1), 9));
  }
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(plat::liveGdiObjects(), before);
  EXPECT_EQ(SHLoadImageResource(module, 999), nullptr);
  FreeLibrary(module);
}

// A PNG whose compressed pixels are garbage while every chunk's checksum is right.
std::vector<uint8_t> pngWithBrokenData(std::vector<uint8_t> png) {
  // Chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, the data and
  // a 4-byte checksum, hence the step of 12 + length.
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t length = uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) {
      std::fill(png.begin() + long(at) + 8, png.begin() + long(at + 8 + length), uint8_t(0xFF));
      // The checksum covers the type and the data but not the length field, so it starts at at + 4
      // and runs for length + 4 bytes. It is written back highest byte first.
      uint32_t crc = libdeflate_crc32(0, &png[at + 4], length + 4);
      for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
    }
    at += 12 + length;
  }
  return png;
}

// Pictures are decoded when first drawn: from their own copy of the file, so a closed store takes
// nothing from them; a file that turns out bad only then leaves its bitmap black.
TEST_F(ModuleTest, PicturesDecodedWhenFirstDrawnOutliveTheStore) {
  const plat::Picture expected = testpics::pattern(3, 2);
  HMODULE module = load(pack::writeResourceModule(
      {{107, testpics::png(expected)}, {108, pngWithBrokenData(testpics::png(expected))}}));
  ASSERT_NE(module, nullptr);
  HBITMAP sound = SHLoadImageResource(module, 107), broken = SHLoadImageResource(module, 108);
  // Freed before anything is drawn, so the decoding below cannot lean on the module's bytes.
  FreeLibrary(module);
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(broken, nullptr);
  BITMAP b{};
  ASSERT_TRUE(GetObject(broken, sizeof b, &b));
  // The size comes from the header, which is intact, so even the broken picture reports it.
  EXPECT_EQ(b.bmWidth, 3);
  EXPECT_EQ(b.bmHeight, 2);
  Canvas canvas(3, 2);
  ASSERT_TRUE(drawBitmap(canvas, sound));
  EXPECT_EQ(0, std::memcmp(canvas.pixel(0, 1), expected.at(0, 1), 9));
  // Drawn over the sound picture on the same canvas, so black pixels prove that the broken bitmap
  // was painted and not skipped.
  ASSERT_TRUE(drawBitmap(canvas, broken));
  EXPECT_EQ(canvas.mask(RGB(0, 0, 0)), "...\n...\n");
  DeleteObject(sound);
  DeleteObject(broken);
}

// A source with one resource, type "GIF" and number 5. The type is checked before the name, so the
// status tells which was missing. The span handed out points into the picture member, so it stays
// valid only while the source lives and the vector is unchanged.
class MemorySource : public plat::ResourceSource {
 public:
  plat::ResourceStatus findResource(const plat::ResourceName& type, const plat::ResourceName& name,
                                    std::span<const uint8_t>& data) const override {
    if (!type.matches(plat::ResourceName::string(u"GIF"))) return plat::ResourceStatus::NoType;
    if (!name.matches(plat::ResourceName::number(5))) return plat::ResourceStatus::NoName;
    data = picture;
    return plat::ResourceStatus::Found;
  }
  // GIF lists 5; EMPTY is there and lists nothing; there is no other type.
  std::optional<std::vector<plat::ResourceName>> resourceNames(
      const plat::ResourceName& type) const override {
    if (type.matches(plat::ResourceName::string(u"GIF"))) return std::vector{plat::ResourceName::number(5)};
    if (type.matches(plat::ResourceName::string(u"EMPTY"))) return std::vector<plat::ResourceName>{};
    return std::nullopt;
  }
  std::vector<uint8_t> picture = testpics::png(testpics::pattern(2, 3));
};

TEST_F(ModuleTest, BuiltinModulesAnswerTheSameFunctions) {
  // The module takes over the source, so the test keeps no pointer to it.
  HMODULE module = plat::createBuiltinModule(std::make_unique<MemorySource>());
  ASSERT_NE(module, nullptr);
  HRSRC found = FindResource(module, u"#5", u"GIF");
  ASSERT_NE(found, nullptr);
  EXPECT_GT(SizeofResource(module, found), 8u);
  EXPECT_NE(LockResource(LoadResource(module, found)), nullptr);
  // A type that lists no names enumerates none; only an absent type is an error.
  int calls = 0;
  auto count = [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR param) -> BOOL {
    ++*reinterpret_cast<int*>(param);
    return TRUE;
  };
  EXPECT_TRUE(EnumResourceNames(module, u"GIF", count, reinterpret_cast<LONG_PTR>(&calls)));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(EnumResourceNames(module, u"EMPTY", count, reinterpret_cast<LONG_PTR>(&calls)));
  // Still 1 from the GIF listing: the callback did not run for the empty type.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(EnumResourceNames(module, u"BMP", count, reinterpret_cast<LONG_PTR>(&calls)));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND));
  // As the executable's module it answers for NULL.
  plat::setExecutableModule(module);
  HBITMAP bitmap = SHLoadImageResource(nullptr, 5);
  EXPECT_NE(bitmap, nullptr);
  DeleteObject(bitmap);
  // The module is still held here, yet it does not count as live.
  EXPECT_EQ(plat::liveModules(), 0u);
  EXPECT_TRUE(FreeLibrary(module));
  // Freeing the module also ends its role for NULL, so the look-up finds nothing instead of
  // reaching a released source.
  EXPECT_EQ(FindResource(nullptr, u"#5", u"GIF"), nullptr);
}

TEST(ResourceName, ArgumentForms) {
  using plat::ResourceName;
  EXPECT_TRUE(ResourceName::fromArgument(MAKEINTRESOURCE(7)).matches(ResourceName::number(7)));
  // 65535 is the largest id that fits 16 bits. One more, or a character that is no digit, and the
  // whole argument is kept as a string, "#" included.
  EXPECT_TRUE(ResourceName::fromArgument(u"#65535").matches(ResourceName::number(65535)));
  EXPECT_TRUE(ResourceName::fromArgument(u"#65536").matches(ResourceName::string(u"#65536")));
  // The case differs on purpose: string names match without regard to it.
  EXPECT_TRUE(ResourceName::fromArgument(u"#1x").matches(ResourceName::string(u"#1X")));
  EXPECT_FALSE(ResourceName::fromArgument(u"GIF").matches(ResourceName::string(u"GIFS")));
}

}  // namespace
