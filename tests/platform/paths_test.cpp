// Device and host paths, the content and config folders, and the executable's path.
#include <gtest/gtest.h>
#include <filesystem>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/system/paths.h"
#include "platform/win_system.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks the translation between backslash-separated UTF-16 device paths and host paths made of
// bytes, then what is built on it: printable paths, the module file name, and the choice of
// content and config folders. The content folder and the environment are shared by the whole
// process, so tests that change them put them back before they end. Folder rules are tested as
// tables whose rows differ in one input at a time where possible.
TEST(Paths, DeviceToHost) {
  struct Case {
    std::u16string device;
    std::string host;
  } cases[] = {
      {u"\\dir\\data.map", "/dir/data.map"},
      {u"\\dir\\\\data.map", "/dir/data.map"},
      {u"\\\\dir/\\/data.map", "/dir/data.map"},
      {u"data\\lang.ru", "data/lang.ru"},
      {u"\\dir\\", "/dir/"},
      {u"\\", "/"},
      {u"", ""},
      {u"\\карта\\история1.ru", "/карта/история1.ru"},
  };
  // Either slash separates, a run of them counts as one, and a trailing one is kept.
  for (const Case& c : cases) EXPECT_EQ(plat::hostPath(c.device), c.host) << c.host;
}

TEST(Paths, HostToDevice) {
  struct Case {
    std::string host;
    std::u16string device;
  } cases[] = {
      {"/home/user/quellar", u"\\home\\user\\quellar"},
      {"//home///user/", u"\\home\\user\\"},
      {"relative/dir", u"relative\\dir"},
      {"/ü/карта", u"\\ü\\карта"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::devicePath(c.host), c.device) << c.host;
}

// Whatever bytes a host name holds come back the same, and a file in such a folder opens.
TEST(Paths, HostNamesRoundTripWhateverBytesTheyHold) {
  // A backslash inside a name, stray bytes, a cut-off sequence, an encoded surrogate and an
  // overlong form have no plain UTF-16 equivalent, yet must survive the way there and back.
  const std::string names[] = {"back\\slash",      "byte\xFF",
                               "lead\xC3",         "surrogate\xED\xA0\x80",
                               "overlong\xC0\xAF", "ok\xC3\xBC\xF0\x9F\x8E\xAA",
                               "new\nline"};
  support::TempFolder folder;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string host = folder.path() + "/" + name + "/data.map";
    std::u16string device = plat::devicePath(host);
    EXPECT_EQ(plat::hostPath(device), host);
    // Nine units are the separator and "data.map"; the odd name before it must not disturb them.
    EXPECT_EQ(device.substr(device.size() - 9), u"\\data.map");
    std::filesystem::create_directories(folder.path() + "/" + name);
    folder.write(name + "/data.map", "map");
    HANDLE file = CreateFile(device.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  // A byte that cannot be carried as text becomes the lone surrogate 0xDC00 plus its value: the
  // backslash, 0x5C, gives 0xDC5C and so is not taken for a separator.
  EXPECT_EQ(plat::devicePath("a\\b"), std::u16string(u"a") + char16_t(0xDC5C) + u"b");
  // 0xDC00 and 0xD800 stand for no such byte, so each turns into U+FFFD, which is EF BF BD in
  // UTF-8.
  EXPECT_EQ(plat::hostPath(std::u16string(u"a") + char16_t(0xDC00) + u"\\" + char16_t(0xD800)),
            "a\xEF\xBF\xBD/\xEF\xBF\xBD")
      << "other lone surrogates are no bytes";
}

TEST(Paths, PrintablePathsEscapeControlsAndStrayBytes) {
  // Each escaped byte is shown as \x and two capital hex digits. C2 85 is valid UTF-8 but encodes
  // a control character, so both its bytes are escaped, while ordinary letters outside ASCII pass
  // unchanged.
  struct Case {
    std::string path, shown;
  } cases[] = {
      {"/dir/карта ü", "/dir/карта ü"},
      {"a\nb\tc\x1B[2J", "a\\x0Ab\\x09c\\x1B[2J"},
      {"del\x7F", "del\\x7F"},
      {"next line \xC2\x85", "next line \\xC2\\x85"},
      {"stray \xFF\xC3", "stray \\xFF\\xC3"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::printablePath(c.path), c.shown);
}

TEST(Paths, ModuleFileNameIsTheExecutableInTheContentFolder) {
  support::TempFolder folder;
  plat::setContentFolder(folder.path() + "//");
  EXPECT_EQ(plat::contentFolder(), folder.path());
  std::u16string expected = plat::devicePath(folder.path()) + u"\\quellar.exe";

  WCHAR buffer[300];
  DWORD length = GetModuleFileName(nullptr, buffer, 300);
  EXPECT_EQ(std::u16string(buffer, length), expected);
  EXPECT_EQ(buffer[length], 0);
  // The program's data paths, formed from that directory, reach the content folder's files.
  std::u16string directory = expected.substr(0, expected.rfind(u'\\'));
  EXPECT_EQ(plat::hostPath(directory + u"\\\\data.map"), folder / "data.map");

  // Cleared first, so that the error read below can only come from the short call.
  SetLastError(0);
  // Room for five units holds four and the closing zero, so the name is cut to four and the call
  // returns 4.
  length = GetModuleFileName(nullptr, buffer, 5);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(std::u16string(buffer), expected.substr(0, 4));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetModuleFileName(nullptr, buffer, 0), 0u);
  EXPECT_EQ(GetModuleFileName(nullptr, nullptr, 10), 0u);
  plat::setContentFolder("");
}

TEST(Paths, RelativeFoldersAreTakenFromTheCurrentDirectory) {
  std::string cwd = std::filesystem::current_path().string();
  plat::setContentFolder("demo/content/");
  EXPECT_EQ(plat::contentFolder(), cwd + "/demo/content");
  // An empty setting stays empty and is not turned into the current directory.
  plat::setContentFolder("");
  EXPECT_EQ(plat::contentFolder(), "");
}

TEST(Paths, ContentFolderOrder) {
  support::TempFolder root;
  for (const char* name : {"exe", "installed", "build", "bare"})
    std::filesystem::create_directory(root / name);
  // A folder qualifies by holding resources.dat; "bare" exists but lacks it.
  for (const char* name : {"exe", "installed", "build"})
    root.write(std::string(name) + "/resources.dat", "MZ");
  std::string exe = root / "exe", installed = root / "installed", build = root / "build",
              bare = root / "bare";
  struct Case {
    std::string option, exe, installed, build, expected;
  } cases[] = {
      {"/given", exe, installed, build, "/given"},  // given, even when it holds nothing
      {"", exe, installed, build, exe},
      {"", bare, installed, build, installed},
      {"", bare, bare, build, build},
      {"", bare, root / "missing", build, build},
      {"", bare, "", bare, bare},  // nothing qualifies: the build tree's folder, so the files show as missing
      {"", bare, "", "", bare},
  };
  // The option wins outright, then the first qualifying folder of exe, installed and build. If
  // none qualifies, build is used when given, otherwise exe.
  for (const Case& c : cases)
    EXPECT_EQ(plat::resolveContentFolder(c.option, c.exe, c.installed, c.build), c.expected)
        << c.exe << " " << c.installed << " " << c.build;
}

// Remembers a variable on construction and restores it on destruction, so a test can change it
// freely. The optional keeps a variable that was unset apart from one that was empty. The name is
// held as a pointer and must outlive the object.
class Environment {
 public:
  explicit Environment(const char* name) : name_(name) {
    // Copied into a string, because later setenv calls may invalidate the pointer from getenv.
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~Environment() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  void set(const char* value) {
    if (value) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(Paths, DefaultConfigFolder) {
  Environment xdg("XDG_CONFIG_HOME"), home("HOME");
  home.set("/home/visitor");
  struct Case {
    const char* xdg;
    std::string expected;
  } cases[] = {
      {"/xdg/config", "/xdg/config/quellar"},
      {nullptr, "/home/visitor/.config/quellar"},
      {"", "/home/visitor/.config/quellar"},
      {"relative/config", "/home/visitor/.config/quellar"},  // only absolute values count
  };
  for (const Case& c : cases) {
    xdg.set(c.xdg);
    EXPECT_EQ(plat::defaultConfigFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
