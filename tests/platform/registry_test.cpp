// The registry over its file: round trips through the disk, the size rules of queries, damaged files
// read as far as they parse, and atomic writes that fail cleanly.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <filesystem>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/paths.h"
#include "platform/win_system.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_folder.h"

namespace {

// Drives the registry calls and compares what they return with the bytes that land on disk. The
// usual path is create, set, close, read the file again, query, so that an answer comes from the
// file and not from the tree in memory. Other tests change the file or its folder directly, to set
// up damaged, oversized, blocked or unwritable states, and then check both the error code and what
// is left on disk. The config folder is state shared by the whole process, which is why a test
// sets it before its first registry call.
constexpr const WCHAR* kKey = u"Software\\Calvorn\\Quellar";

// Gives each test its own temporary folder and points the registry at a "config" path inside it.
// The path is only a name at first: the folder itself appears with the first write or with
// writeFile.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { plat::setConfigFolder(config_); }
  // An empty path detaches the registry before folder_ is destroyed, so the next test does not
  // start from this one's tree.
  void TearDown() override { plat::setConfigFolder(""); }

  // Makes the registry read its file again, as a new run would.
  void restart() { plat::setConfigFolder(config_); }

  std::string file() const { return config_ + "/registry.reg"; }

  // Puts raw bytes in place of the registry file and makes the registry read them. The path is
  // spelled out relative to folder_, so this matches file() only while config_ keeps its default
  // value.
  void writeFile(const std::string& bytes) {
    // The registry makes this folder only when it writes, so a test that starts with a ready-made
    // file has to make it first.
    std::filesystem::create_directories(config_);
    folder_.write("config/registry.reg", bytes);
    restart();
  }

  // Opens or creates a key under HKLM and hands it to the caller, who closes it. A failure is
  // recorded without stopping the test, so a caller that depends on the handle has to check it.
  HKEY create(const WCHAR* path = kKey, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                             nullptr, &key, disposition),
              ERROR_SUCCESS);
    return key;
  }

  // The dword under HKLM\path, or nothing when the key or the value cannot be read.
  std::optional<DWORD> dword(const WCHAR* name, const WCHAR* path = kKey) {
    HKEY key;
    // The same KEY_WRITE handle is then used for a query: the tests count on the access mask not
    // blocking reads.
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return std::nullopt;
    // The type is fetched but not compared, so a value of another type and at most four bytes is
    // returned too. The hex(4) case below relies on this. A longer value fails with
    // ERROR_MORE_DATA and comes back as nothing, and a shorter one leaves the upper bytes zero.
    DWORD value = 0, type = 0, size = 4;
    LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    return value;
  }

  // Returns the result unchecked, because many callers expect an error here.
  LONG setDword(HKEY key, const WCHAR* name, DWORD value) {
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  }

  // The names of the files in the config folder.
  std::vector<std::string> configFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(config_))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting lets tests compare whole lists and index
    // into them.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay declared before config_, whose initializer uses it: members are initialized in order
  // of declaration.
  support::TempFolder folder_;
  std::string config_ = folder_ / "config";
};

TEST_F(Registry, CreateSetReopenQuery) {
  DWORD disposition = 0;
  HKEY key = create(kKey, &disposition);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
  EXPECT_EQ(setDword(key, u"Language", 2), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  std::string text = support::readText(file());
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n", 0), 0u) << text;
  EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Calvorn\\Quellar]\n\"Language\"=dword:00000002\n"),
            std::string::npos)
      << text;

  restart();
  EXPECT_EQ(dword(u"Language"), 2u);
  EXPECT_EQ(dword(u"LANGUAGE", u"software\\CALVORN\\quellar"), 2u);  // names ignore case
  // Creating a key that exists under another spelling of its case opens it, and the disposition
  // tells the two outcomes apart.
  key = create(u"SOFTWARE\\calvorn\\QUELLAR", &disposition);
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));

  DWORD type = 0, size = 0;
  // With no buffer the query succeeds and reports only type and size, which is how a caller learns
  // how much to allocate.
  EXPECT_EQ(RegQueryValueEx(key, u"Language", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(size, 4u);
  BYTE small[3] = {9, 9, 9};
  // Size goes in as the capacity, 3, and comes back as the 4 bytes needed, even though the call
  // fails.
  size = sizeof small;
  EXPECT_EQ(RegQueryValueEx(key, u"Language", nullptr, &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(RegQueryValueEx(key, u"Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // Starts as a non-null value so that the check below proves a failed open clears the handle.
  HKEY missing = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Nobody", 0, KEY_WRITE, &missing),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
}

TEST_F(Registry, EveryKindOfValueSurvivesTheFile) {
  std::u16string newline = u"two\nlines";  // the line form cannot hold it as text
  struct Case {
    std::u16string name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {u"Plain", REG_SZ, {}},
      {u"Quote \" and \\ back\\slash", REG_SZ, {}},
      {u"Кириллица", REG_SZ, {}},
      {u"Newline", REG_SZ, {}},
      {u"", REG_SZ, {}},  // the key's unnamed value
      {u"Unterminated", REG_SZ, {'a', 0, 'b', 0}},
      {u"Binary", REG_BINARY, {0, 1, 0xFE, 0xFF}},
      {u"Empty", REG_NONE, {}},
      {u"ShortDword", REG_DWORD, {1, 2, 3}},
      {u"Dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
      {u"Other", 0x1234, {7}},
  };
  // Gives the bytes of a string with its terminator: u"ok" becomes (2 + 1) * 2 = 6 bytes. The
  // terminator counts as data, so it has to survive the file as well.
  auto text = [](std::u16string s) {
    auto bytes = reinterpret_cast<const BYTE*>(s.c_str());
    return std::vector<BYTE>(bytes, bytes + (s.size() + 1) * 2);
  };
  // These indexes follow the order of the table, so a row inserted among the first five moves
  // them.
  cases[0].data = text(u"C:\\quellar \"x\"");
  cases[1].data = text(u"ok");
  cases[2].data = text(u"Ёлка ёлка ЄІЇЎҐ");
  cases[3].data = text(newline);
  cases[4].data = text(u"default");

  HKEY key = create();
  for (const Case& c : cases)
    EXPECT_EQ(RegSetValueEx(key, c.name.c_str(), 0, c.type, c.data.data(), DWORD(c.data.size())),
              ERROR_SUCCESS);
  RegCloseKey(key);
  restart();
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const Case& c : cases) {
    // Reset on each pass, since the query overwrites size with the actual length. The longest
    // value here takes 32 bytes, so 64 leaves room for all of them.
    DWORD type = 0, size = 64;
    std::vector<BYTE> data(64);
    ASSERT_EQ(RegQueryValueEx(key, c.name.c_str(), nullptr, &type, data.data(), &size), ERROR_SUCCESS);
    // Cutting to the reported size makes the comparison exact: "Unterminated" must return its 4
    // bytes with no terminator added, and "Empty" must return none.
    data.resize(size);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(data, c.data);
  }
  RegCloseKey(key);
  // Names the line form cannot hold are refused, not written broken.
  key = create();
  EXPECT_EQ(setDword(key, u"bad\nname", 1), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
  EXPECT_EQ(
      RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\bad\tkey", 0, nullptr, 0, 0, nullptr, &key, nullptr),
      ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, DamagedFilesAreReadAsFarAsTheyParse) {
  const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n";
  const std::string section = "[HKEY_LOCAL_MACHINE\\Software\\Calvorn\\Quellar]\r\n";
  // 20000 levels, far past the limit of 512 that KeysNestUpToTheDepthLimit checks. The section is
  // dropped together with its "A", and reading goes on with the next header.
  std::string deep = "[HKEY_LOCAL_MACHINE";
  for (int i = 0; i < 20000; ++i) deep += "\\k";
  // Holds the file text and the values expected for "A" and "B", where nullopt means unreadable. A
  // value after a broken header belongs to no key and is lost, while the next good header
  // recovers. In "hex over two lines" the bytes 01,02,03,04 read as a little-endian dword give
  // 0x04030201. The binary junk needs its explicit length of 10, as its first NUL would otherwise
  // end the string.
  struct Case {
    const char* what;
    std::string text;
    std::optional<DWORD> a, b;
  } cases[] = {
      {"good", header + section + "\"A\"=dword:00000001\r\n\"B\"=dword:0000000b\r\n", 1, 11},
      {"truncated section header",
       header + "[HKEY_LOCAL_MACHINE\\Software\\Calv\r\n\"A\"=dword:1\r\n" + section + "\"B\"=dword:2\r\n",
       std::nullopt, 2},
      {"garbage lines",
       header + section + "\"A\"=dword:1\r\nfoo bar\r\n=\r\n\"\r\n[\r\n]\r\n" + section + "\"B\"=dword:2\r\n",
       1, 2},
      {"value without quotes", header + section + "A=dword:1\r\n\"B\"=dword:2\r\n", std::nullopt, 2},
      {"bad dword", header + section + "\"A\"=dword:123456789\r\n\"B\"=dword:xyz\r\n", std::nullopt,
       std::nullopt},
      {"truncated value", header + section + "\"A\"=dword:1\r\n\"B\"=dwo", 1, std::nullopt},
      {"hex over two lines", header + section + "\"B\"=hex(4):01,02,\\\r\n  03,04\r\n\"A\"=dword:1\r\n", 1,
       0x04030201},
      {"unterminated hex", header + section + "\"B\"=hex:01,\\\r\n", std::nullopt, std::nullopt},
      {"binary junk", header + std::string("\0\xFF\xFE\x01[\x80\x9F]\0\n", 10) + section + "\"A\"=dword:3\n",
       3, std::nullopt},
      {"no header, lower case root",
       "[hkey_local_machine\\software\\calvorn\\quellar]\n\"a\"=DWORD:0000000F\n", 15, std::nullopt},
      {"short root name", "[HKLM\\Software\\Calvorn\\Quellar]\n\"A\"=dword:4\n", 4, std::nullopt},
      {"too deep", header + deep + "]\n\"A\"=dword:1\n" + section + "\"B\"=dword:5\n", std::nullopt, 5},
      {"deletion section", header + "[-HKEY_LOCAL_MACHINE\\Software\\Calvorn\\Quellar]\n\"A\"=dword:1\n",
       std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    writeFile(c.text);
    EXPECT_EQ(dword(u"A"), c.a) << c.what;
    EXPECT_EQ(dword(u"B"), c.b) << c.what;
    // Reading must not tidy up a damaged file, or the parts that did not parse would be lost.
    EXPECT_EQ(support::readText(file()), c.text) << c.what << ": reading wrote the file";
  }
}

TEST_F(Registry, ReadsTheUtf16FormWithItsMark) {
  std::u16string text =
      u"\uFEFFWindows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_LOCAL_MACHINE\\Software\\Calvorn\\Quellar]\r\n\"Язык\"=dword:00000002\r\n";
  // Copies the UTF-16 units as raw bytes, two for each, so the mark becomes the first two bytes of
  // the file.
  writeFile(std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  // Stored with a capital first letter and asked for in lower case: ignoring case covers Cyrillic
  // as well as ASCII.
  EXPECT_EQ(dword(u"язык"), 2u);
}

TEST_F(Registry, AFileOverTheCapIsKeptAsItIsAndChangesLastForTheRunOnly) {
  std::string text =
      "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Calvorn\\Quellar]\n"
      "\"A\"=dword:00000001\n";
  // "B" stands behind this line, so finding it proves that reading went past all 3 MiB.
  text += "\"Filler\"=hex:" + std::string(3 << 20, '0') + "\n";  // one line of 3 MiB, whole
  text += "\"B\"=dword:00000002\n";
  writeFile(text);
  EXPECT_EQ(dword(u"B"), 2u) << "a file of some MiB is read whole";

  // Past the cap (a sparse tail of 32 MiB): read as far as the cap, never rewritten.
  std::filesystem::resize_file(file(), 32 << 20);
  const auto sizeBefore = std::filesystem::file_size(file());
  restart();
  // Capturing after restart() is early enough because the file is read, and the message printed,
  // on the first query.
  testing::internal::CaptureStderr();
  EXPECT_EQ(dword(u"A"), 1u);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("registry.reg is larger than 16 MiB"), std::string::npos) << said;
  HKEY key = create();
  EXPECT_EQ(setDword(key, u"Language", 2), ERROR_SUCCESS);
  EXPECT_EQ(dword(u"Language"), 2u) << "the value holds for this run";
  RegCloseKey(key);
  EXPECT_EQ(std::filesystem::file_size(file()), sizeBefore);
  // Compares only the front, where the original text was; the size check above covers the tail.
  EXPECT_EQ(support::readText(file()).substr(0, text.size()), text);
  EXPECT_EQ(configFiles(), std::vector<std::string>{"registry.reg"});
}

TEST_F(Registry, WritesLeaveOnlyTheRegistryFile) {
  // Changing config_ itself keeps file() and restart() in step with the new folder.
  config_ = folder_ / "not/yet/there";  // made on the first write
  plat::setConfigFolder(config_);
  EXPECT_EQ(dword(u"A"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "not")) << "reading made the folder";
  HKEY key = create();
  // Each pass stores a different value and so replaces the file again; the last one, 4, is what
  // the restart must find.
  for (DWORD i = 0; i < 5; ++i) EXPECT_EQ(setDword(key, u"A", i), ERROR_SUCCESS);
  RegCloseKey(key);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(config_))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"registry.reg"});
  restart();
  EXPECT_EQ(dword(u"A"), 4u);
}

TEST_F(Registry, TheSameValueAgainLeavesTheFileAlone) {
  HKEY key = create();
  ASSERT_EQ(setDword(key, u"Language", 1), ERROR_SUCCESS);
  std::filesystem::remove(file());  // a write would bring it back
  EXPECT_EQ(setDword(key, u"Language", 1), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(file()));
  // The same four bytes as the little-endian dword 1, so only the type differs from what is
  // stored.
  EXPECT_EQ(RegSetValueEx(key, u"Language", 0, REG_BINARY, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4),
            ERROR_SUCCESS)
      << "another type is a change";
  EXPECT_TRUE(std::filesystem::exists(file()));
  std::filesystem::remove(file());
  EXPECT_EQ(setDword(key, u"LANGUAGE", 1), ERROR_SUCCESS) << "the name as written is a change";
  EXPECT_TRUE(std::filesystem::exists(file()));
  RegCloseKey(key);
  restart();
  EXPECT_EQ(dword(u"Language"), 1u);
}

TEST_F(Registry, AFailedWriteIsReportedAndKeepsTheOldState) {
  HKEY key = create();
  ASSERT_EQ(setDword(key, u"Language", 1), ERROR_SUCCESS);
  // The file's place taken by a folder: the rename cannot succeed, whoever runs the test.
  std::filesystem::remove(file());
  // A plain file cannot be renamed over a directory, and this holds for root too, unlike a refusal
  // based on file modes.
  std::filesystem::create_directories(file() + "/blocked");
  EXPECT_NE(setDword(key, u"Language", 2), ERROR_SUCCESS);
  EXPECT_NE(setDword(key, u"New", 2), ERROR_SUCCESS);
  // The file is gone by now, so this answer comes from memory: a failed write must also undo its
  // change to the tree.
  EXPECT_EQ(dword(u"Language"), 1u);
  EXPECT_EQ(dword(u"New"), std::nullopt);
  HKEY sub;
  EXPECT_NE(RegCreateKeyEx(key, u"Sub", 0, nullptr, 0, 0, nullptr, &sub, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyEx(key, u"Sub", 0, 0, &sub), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  size_t entries = 0;
  // The one entry expected is the folder that took the file's name.
  for (const auto& entry : std::filesystem::directory_iterator(config_)) entries += entry.exists();
  EXPECT_EQ(entries, 1u) << "a temporary file was left";

  // A registry file that is there but cannot be read is not replaced.
  plat::setConfigFolder(config_);
  // Treating the unreadable file as an empty registry would let the next write replace it, so the
  // create is refused instead.
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_TRUE(std::filesystem::exists(file() + "/blocked"));

  // A config folder that cannot be made: below a plain file.
  folder_.write("plain", "x");
  plat::setConfigFolder(folder_ / "plain/config");
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
}

TEST_F(Registry, AWriterKilledBeforeItsRenameLeavesTheOldFileAndNoHarm) {
  HKEY key = create();
  ASSERT_EQ(setDword(key, u"Language", 2), ERROR_SUCCESS);
  RegCloseKey(key);
  const std::string before = support::readText(file());

  // posix_spawn takes an array of non-const char pointers ended by a null, hence the casts. The
  // writer gets the same config folder as this test.
  char* argv[] = {const_cast<char*>(REGISTRY_KILLED_WRITER), config_.data(), const_cast<char*>("1"), nullptr};
  pid_t writer = -1;
  // posix_spawn returns the error number itself instead of setting errno, so 0 is the only
  // success.
  ASSERT_EQ(posix_spawn(&writer, argv[0], nullptr, nullptr, argv, environ), 0);
  int status = 0;
  // Waiting first means the folder has reached its final state before it is inspected.
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  // SIGKILL cannot be caught, so the writer had no chance to remove its temporary file.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer was not killed at its rename";

  // The old file stands; the new text was written whole, into a temporary file beside it.
  EXPECT_EQ(support::readText(file()), before);
  std::vector<std::string> names = configFiles();
  ASSERT_EQ(names.size(), 2u);
  // A name sorts before any longer name that begins with it, so the registry file comes first and
  // names[1] is the temporary one, whatever its exact name.
  EXPECT_EQ(names[0], "registry.reg");
  EXPECT_NE(support::readText(config_ + "/" + names[1]).find("\"Language\"=dword:00000001"),
            std::string::npos);

  // The next run reads the old value and removes what the killed writer left (only that: another
  // file of the folder stays); its writes take the file's place as usual.
  folder_.write("config/registry.reg.keep", "mine");
  restart();
  EXPECT_EQ(dword(u"Language"), 2u);
  EXPECT_EQ(configFiles(), (std::vector<std::string>{"registry.reg", "registry.reg.keep"}));
  key = create();
  EXPECT_EQ(setDword(key, u"Language", 0), ERROR_SUCCESS);
  RegCloseKey(key);
  restart();
  EXPECT_EQ(dword(u"Language"), 0u);
  EXPECT_EQ(configFiles().size(), 2u) << "a write left a temporary file";
}

TEST_F(Registry, AConfigFolderThatCannotBeWrittenKeepsTheStoredValueAndWritesNothing) {
  HKEY key = create();
  ASSERT_EQ(setDword(key, u"Language", 2), ERROR_SUCCESS);
  RegCloseKey(key);
  const std::string before = support::readText(file());
  // Readable by anyone, writable by no one but root.
  ASSERT_EQ(chmod(folder_.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(file().c_str(), 0444), 0);
  // The file's own mode would not stop a rename over it; that takes write permission on the
  // folder, which is removed here.
  ASSERT_EQ(chmod(config_.c_str(), 0555), 0);

  // An ASSERT inside the lambda leaves only the lambda, so the checks after it still run.
  bool ran = support::asOrdinaryUser([&] {
    EXPECT_NE(geteuid(), 0u);
    restart();
    EXPECT_EQ(dword(u"Language"), 2u);
    HKEY open = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, KEY_WRITE, &open), ERROR_SUCCESS);
    // Each write fails alike and changes nothing, so the program goes on in the language it chose.
    EXPECT_EQ(setDword(open, u"Language", 1), ERROR_ACCESS_DENIED);
    // Both 1 and 0 differ from the stored 2, so neither call can succeed merely because the value
    // is unchanged.
    EXPECT_EQ(setDword(open, u"Language", 0), ERROR_ACCESS_DENIED);
    EXPECT_EQ(dword(u"Language"), 2u);
    RegCloseKey(open);
    // A config folder that is missing and cannot be made: nothing is stored, every read answers so.
    plat::setConfigFolder(config_ + "/below");
    HKEY made = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &made, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(dword(u"Language"), std::nullopt);
  });
  if (!ran) GTEST_SKIP() << "root could not become an ordinary user, and root ignores file modes";
  EXPECT_EQ(support::readText(file()), before);
  EXPECT_EQ(configFiles(), std::vector<std::string>{"registry.reg"});
}

TEST_F(Registry, KeyHandles) {
  HKEY key = create();
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  DWORD size = 4;
  HKEY foreign = reinterpret_cast<HKEY>(uintptr_t(0x1234));
  // A closed key, a value that was not handed out by the registry, and null. Following 0x1234 as a
  // pointer would crash, so a handle has to be recognized before it is used.
  for (HKEY bad : {key, foreign, HKEY(nullptr)}) {
    EXPECT_EQ(RegCloseKey(bad), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(bad, u"A", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(setDword(bad, u"A", 1), ERROR_INVALID_HANDLE);
  }
  // A key opened before the registry was read again is dead, as its tree is gone.
  key = create();
  restart();
  EXPECT_EQ(setDword(key, u"A", 1), ERROR_INVALID_HANDLE);
  // The dead key still has to be closed, and closing it succeeds: the handle outlives the tree it
  // pointed into.
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);  // predefined roots are never closed
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, 0, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, KeysNestUpToTheDepthLimit) {
  std::u16string deepest;
  // Builds 512 levels with a trailing backslash, which must not count as a level of its own. One
  // more key below would be the 513th and is refused.
  for (int i = 0; i < 512; ++i) deepest += u"k\\";
  HKEY key = create(deepest.c_str());
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(setDword(key, u"A", 9), ERROR_SUCCESS);
  HKEY below;
  EXPECT_EQ(RegCreateKeyEx(key, u"one", 0, nullptr, 0, 0, nullptr, &below, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
  restart();
  // Reading must accept the same depth as creating, or a key that was stored successfully would
  // vanish on the next run.
  EXPECT_EQ(dword(u"A", deepest.c_str()), 9u);
}

TEST_F(Registry, WithoutAConfigFolderNothingIsWritten) {
  // Overrides the folder from SetUp; the registry then works from memory alone, and writes still
  // report success.
  plat::setConfigFolder("");
  HKEY key = create();
  EXPECT_EQ(setDword(key, u"A", 7), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(dword(u"A"), 7u);
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

}  // namespace
