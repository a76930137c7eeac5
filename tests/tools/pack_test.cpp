// quellar-pack: a store written from a folder or a manifest reads back through the device's module
// reader with every id, size and pixel; standard PE tools list it; a store made by the standard
// resource compiler and linker loads too; bad input and wrong usage get their messages and codes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/formats/picture_decode.h"
#include "platform/system/paths.h"
#include "platform/win_gdi.h"
#include "platform/win_module.h"
#include "tests/support/gdi_canvas.h"
#include "tests/support/picture_files.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace {

using testtools::run;
using testtools::tool;

// One picture of the store: bytes is the file exactly as the store must hold it, and width and
// height are what the loaded bitmap must report.
struct Sample {
  int id;
  std::string file;
  std::vector<uint8_t> bytes;
  int width, height;
};

// Built anew on each call, and the results must be identical: SetUp writes one set to disk while
// the checks compare the store with another. There is one sample per format, the ids have a gap,
// and 107.GIF has an upper-case extension that the folder scan must accept.
std::vector<Sample> samples() {
  const std::vector<uint8_t> palette = {0xFF, 0, 0xFF, 10, 20, 30};
  return {{106, "106.png", testpics::png(testpics::pattern(7, 5)), 7, 5},
          {107, "107.GIF", testpics::gif(3, 2, palette, {0, 1, 0, 1, 1, 1}), 3, 2},
          {108, "108.jpg", testpics::jpeg(testpics::pattern(9, 4)), 9, 4},
          {132, "132.bmp", testpics::bmp(testpics::pattern(6, 6), 24), 6, 6}};
}

// Every sample's bitmap from the store equals its own decoding, pixel for pixel.
void expectStoreHolds(const std::u16string& store, const std::vector<Sample>& pictures) {
  HMODULE module = LoadLibrary(store.c_str());
  // A failed ASSERT returns from this helper only. The calling test goes on, and the module and
  // bitmap of that moment are not released.
  ASSERT_NE(module, nullptr);
  for (const Sample& s : pictures) {
    SCOPED_TRACE(s.file);
    // The resource type is GIF for every picture, whatever its real format, so the PNG, JPEG and
    // BMP samples are looked up under it too.
    HRSRC found = FindResource(module, MAKEINTRESOURCE(s.id), u"GIF");
    ASSERT_NE(found, nullptr);
    // The length of the original file, not of decoded pixels: pictures are stored in their own
    // format and decoded on loading.
    EXPECT_EQ(SizeofResource(module, found), s.bytes.size());
    // The reference is the decoded file and not the pattern it was made from, since JPEG does not
    // give back the exact pixels.
    plat::Picture expected;
    std::string error;
    ASSERT_TRUE(plat::decodePicture(s.bytes, expected, error));
    HBITMAP bitmap = SHLoadImageResource(module, s.id);
    ASSERT_NE(bitmap, nullptr);
    BITMAP b{};
    GetObject(bitmap, sizeof b, &b);
    // Both sizes must match before drawing, because the canvas and the row comparison below use
    // the sample's size for their bounds.
    ASSERT_EQ(b.bmWidth, s.width);
    ASSERT_EQ(b.bmHeight, s.height);
    {
      // The canvas lives in its own block so that it is gone before the bitmap is deleted.
      Canvas canvas(s.width, s.height);
      ASSERT_TRUE(drawBitmap(canvas, bitmap));
      // Rows are compared one at a time over width * 3 bytes, 21 for the 7-pixel sample, so any
      // padding at a row's end does not matter.
      for (int y = 0; y < s.height; ++y)
        EXPECT_EQ(0, std::memcmp(canvas.pixel(0, y), expected.at(0, y), s.width * 3)) << y;
    }
    DeleteObject(bitmap);
  }
  FreeLibrary(module);
}

class PackTest : public ::testing::Test {
 protected:
  // Runs before each test with a new temporary folder, so tests may overwrite or add pictures
  // without affecting one another. The two files after the samples are ones a folder run must pass
  // over.
  void SetUp() override {
    std::filesystem::create_directory(folder.host("pictures"));
    for (const Sample& s : samples()) folder.write("pictures/" + s.file, s.bytes);
    folder.write("pictures/notes.txt", {'h', 'i'});
    folder.write("pictures/logo.png", testpics::png(testpics::pattern(1, 1)));  // not named by id
  }
  support::TempFolder folder;
};

TEST_F(PackTest, FolderStoreReadsBackAndIsListed) {
  testtools::Run packed = run(tool("quellar-pack"), {folder.host("pictures"), folder.host("resources.dat")});
  ASSERT_EQ(packed.code, 0) << packed.out;
  expectStoreHolds(folder.device("resources.dat"), samples());

  testtools::Run listed = run(tool("quellar-pack"), {"--list", folder.host("resources.dat")});
  EXPECT_EQ(listed.code, 0) << listed.out;
  // The column spacing is part of the expected text, so a change to the listing's layout fails
  // here.
  for (const char* line : {"106      PNG            7x5", "107      GIF            3x2",
                           "108      JPEG           9x4", "132      BMP            6x6"})
    EXPECT_NE(listed.out.find(line), std::string::npos) << line << "\n" << listed.out;
  EXPECT_EQ(listed.out.find("logo"), std::string::npos);

  // A missing tool fails the test instead of skipping it, so the check by an independent reader
  // cannot drop out unnoticed.
  ASSERT_TRUE(testtools::installed("wrestool")) << "wrestool is missing (Debian package icoutils)";
  testtools::Run wrestool = run("wrestool", {"-l", folder.host("resources.dat")});
  EXPECT_EQ(wrestool.code, 0);
  for (const Sample& s : samples())
    EXPECT_NE(wrestool.out.find("--type='GIF' --name=" + std::to_string(s.id) + " --language=0 [offset="),
              std::string::npos)
        << wrestool.out;
}

TEST_F(PackTest, HeadersAreAResourceOnlyHandheldModule) {
  ASSERT_EQ(run(tool("quellar-pack"), {folder.host("pictures"), folder.host("arm.dat")}).code, 0);
  // Debian's GNU objdump has no ARM PE support left; the LLVM one reads the headers of any machine.
  ASSERT_TRUE(testtools::installed("llvm-objdump")) << "llvm-objdump is missing (Debian package llvm)";
  ASSERT_TRUE(testtools::installed("objdump")) << "objdump is missing (Debian package binutils)";
  testtools::Run arm = run("llvm-objdump", {"-p", folder.host("arm.dat")});
  EXPECT_NE(arm.out.find("Magic                   010b\t(PE32)"), std::string::npos) << arm.out;
  // Subsystem 9 is the Windows CE one. With the zero entry point and code size below, it marks a
  // module that holds data and has nothing to run.
  EXPECT_NE(arm.out.find("Subsystem               00000009"), std::string::npos) << arm.out;
  EXPECT_NE(arm.out.find("AddressOfEntryPoint     00000000"), std::string::npos) << arm.out;
  EXPECT_NE(arm.out.find("SizeOfCode              00000000"), std::string::npos) << arm.out;
  std::vector<uint8_t> bytes = support::readBytes(folder.host("arm.dat"));
  // Guards the two reads below, which would otherwise go past the end of a short file.
  ASSERT_GT(bytes.size(), 0x46u);
  // The machine field, low byte first: C0 01 reads as 0x1C0, which is ARM. The fixed position
  // relies on the PE signature standing at 0x40, with its four bytes before this field.
  EXPECT_EQ(bytes[0x44] | bytes[0x45] << 8, 0x1C0);

  // The x86 handheld variant is the same module for another CPU, which GNU objdump lists in full.
  ASSERT_EQ(
      run(tool("quellar-pack"), {"--machine", "x86", folder.host("pictures"), folder.host("x86.dat")}).code,
      0);
  testtools::Run x86 = run("objdump", {"-p", folder.host("x86.dat")});
  EXPECT_EQ(x86.code, 0) << x86.out;
  EXPECT_NE(x86.out.find("file format pei-i386"), std::string::npos) << x86.out;
  EXPECT_NE(x86.out.find("Entry: name: [val: "), std::string::npos) << x86.out;
  EXPECT_NE(x86.out.find("]: GIF, Value: "), std::string::npos) << x86.out;
  // objdump prints the ids in hexadecimal: 0x6a, 0x6b, 0x6c and 0x84 are 106, 107, 108 and 132.
  for (const char* id :
       {"Entry: ID: 0x00006a", "Entry: ID: 0x00006b", "Entry: ID: 0x00006c", "Entry: ID: 0x000084"})
    EXPECT_NE(x86.out.find(id), std::string::npos) << id;
  // The reader must take the x86 module as well, so loading does not depend on the machine field.
  expectStoreHolds(folder.device("x86.dat"), samples());
}

TEST_F(PackTest, ManifestStoreReadsBack) {
  std::filesystem::create_directory(folder.host("pictures/sub dir"));
  // The BMP sample under another name in a subfolder, which shows that the id comes from the
  // manifest and not from the file name.
  folder.write("pictures/sub dir/b.bmp", samples()[3].bytes);
  // One text for all the accepted forms: both comment marks, a CRLF ending, a blank line, an
  // optional type word, indentation, and a quoted path with a space. Paths are relative to the
  // manifest's folder.
  std::string manifest =
      "# the festival's pictures\n106 106.png\r\n\n107 GIF 107.GIF\n  108 \"108.jpg\"\n// last\n132 \"sub "
      "dir/b.bmp\"\n";
  folder.write("pictures/list.txt", std::vector<uint8_t>(manifest.begin(), manifest.end()));
  testtools::Run packed =
      run(tool("quellar-pack"), {folder.host("pictures/list.txt"), folder.host("store.dat")});
  ASSERT_EQ(packed.code, 0) << packed.out;
  expectStoreHolds(folder.device("store.dat"), samples());
}

TEST_F(PackTest, BadInputIsReportedWithItsFile) {
  const std::string list = folder.host("pictures/list.txt");
  // Its name is not an id, so the folder run at the end of this test ignores it and reports only
  // 109.png.
  folder.write("pictures/wide.png", testpics::png(testpics::pattern(20000, 1)));
  struct Case {
    const char* name;
    std::string manifest;
    // Positions are line:column, both counted from 1. In "106 106.png extra" the file name takes
    // columns 5 to 11, so the extra text is at 13. A missing file name is reported just after the
    // id, at 4, and a duplicate id at the file name of the second line. The id 70000 is refused
    // because a resource id has 16 bits, at most 65535.
    std::string message;
  } cases[] = {
      {"bad id", "106 106.png\nabc 107.GIF\n", list + ":2:1: expected a picture id"},
      {"id out of range", "70000 106.png\n", list + ":1:1: expected a picture id"},
      {"missing file name", "106\n", list + ":1:4: expected a picture file"},
      {"unterminated quote", "106 \"106.png\n", list + ":1:5: unterminated quoted path"},
      {"trailing text", "106 106.png extra\n", list + ":1:13: unexpected text"},
      {"trailing quoted text", "106 106.png  \"an extra\"\n", list + ":1:14: unexpected text"},
      {"duplicate id", "106 106.png\n106 132.bmp\n", list + ":2:5: id 106 is already given by"},
      {"missing picture", "106 none.png\n", folder.host("pictures/none.png") + ": not a readable file"},
      {"not a picture", "106 notes.txt\n",
       folder.host("pictures/notes.txt") + ": not a PNG, GIF, JPEG or BMP"},
      {"empty", "# nothing\n", list + ": no pictures"},
      {"too large for a bitmap", "106 wide.png\n",
       "wide.png: the picture (20000x1) is too large for the device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("pictures/list.txt", std::vector<uint8_t>(c.manifest.begin(), c.manifest.end()));
    testtools::Run r = run(tool("quellar-pack"), {list, folder.host("out.dat")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(folder.host("out.dat")));
  }

  // A broken picture in a folder is named; nothing is written.
  auto png = samples()[0].bytes;
  // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 30 bytes end inside the header
  // chunk's checksum. The numeric name is what makes the folder run pick the file up.
  folder.write("pictures/109.png", std::vector<uint8_t>(png.begin(), png.begin() + 30));
  testtools::Run r = run(tool("quellar-pack"), {folder.host("pictures"), folder.host("out.dat")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find(folder.host("pictures/109.png") + ": bad PNG"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(folder.host("out.dat")));
}

TEST_F(PackTest, ListingRefusesWhatIsNoStore) {
  // Starts like a module, but five bytes end long before the PE header offset at 0x3C, so the file
  // passes the MZ check and must fail at the next one.
  folder.write("text.dat", {'M', 'Z', 1, 2, 3});
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {folder.host("none.dat"), "none.dat: cannot open the file"},
      {folder.host("pictures/106.png"), "106.png: not a module (no MZ header)"},
      {folder.host("text.dat"), "text.dat: bad PE header offset"},
  };
  for (const Case& c : cases) {
    testtools::Run r = run(tool("quellar-pack"), {"--list", c.file});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST_F(PackTest, WrongUsageExitsWithTwo) {
  // The sparc line has the right number of arguments and is wrong only in the machine's name; the
  // others have a wrong count or an unknown option.
  const std::vector<std::vector<std::string>> usages = {
      {}, {"--list"}, {"only-one"}, {"a", "b", "c"}, {"--machine", "sparc", "a", "b"}, {"--bogus", "a"}};
  for (const auto& args : usages) {
    testtools::Run r = run(tool("quellar-pack"), args);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("Usage:"), std::string::npos);
  }
}

// The standard toolchain: an .rc file of "ID GIF file" lines, compiled and linked into a data-only
// module for 32-bit (PE32) and 64-bit (PE32+) desktops; both load like the packer's own stores.
TEST_F(PackTest, ToolchainBuiltStoresLoad) {
  std::string rc;
  for (const Sample& s : samples())
    rc += std::to_string(s.id) + " GIF \"" + folder.host("pictures/" + s.file) + "\"\n";
  folder.write("store.rc", std::vector<uint8_t>(rc.begin(), rc.end()));
  // Declared as std::string, not auto, because the list holds plain literals and the tool names
  // are built with +.
  for (const std::string triple : {"i686-w64-mingw32", "x86_64-w64-mingw32"}) {
    SCOPED_TRACE(triple);
    ASSERT_TRUE(testtools::installed(triple + "-ld")) << "install binutils-mingw-w64 for " << triple;
    std::string object = folder.host(triple + ".o"), dll = folder.host(triple + ".dll");
    // Using cat as the preprocessor passes the script through unchanged, so no C compiler is
    // needed; the script has no macros or includes to expand.
    testtools::Run compiled =
        run(triple + "-windres", {"--preprocessor=cat", folder.host("store.rc"), "-O", "coff", "-o", object});
    ASSERT_EQ(compiled.code, 0) << compiled.out;
    // Entry address 0 tells the linker that there is no start routine, as the only input is the
    // resource object.
    testtools::Run linked = run(triple + "-ld", {"--dll", "-e", "0", "-o", dll, object});
    ASSERT_EQ(linked.code, 0) << linked.out;
    // The linker takes a host path, while the module loader takes a device path, hence the
    // conversion.
    expectStoreHolds(plat::devicePath(dll), samples());
    testtools::Run listed = run(tool("quellar-pack"), {"--list", dll});
    EXPECT_EQ(listed.code, 0) << listed.out;
  }
}

}  // namespace
