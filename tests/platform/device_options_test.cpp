/*
 * Checks how command-line arguments become device options, which of them are left for the program,
 * and which are refused with what message. parse() plays the part of main: it builds an argv,
 * hands it to device::parseOptions and gathers the outcome in a Parsed, which the tests then
 * examine. The mapping between screen sizes and profiles is checked directly, without a command
 * line. No device is started, so the paths in the arguments need not exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device.h"

namespace {

// Outcome of one parse. The remaining arguments are filled in only when it succeeded, and the
// error text counts only when it failed.
struct Parsed {
  bool ok = false;
  device::Options options;
  std::string error;
  std::vector<std::string> rest;  // what the program gets, argv[0] first
};

// Takes the arguments by value because it puts the program's name in front and gives the parser
// writable pointers into these strings.
Parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "/opt/quellar/bin/quellar");
  std::vector<char*> argv;
  // The pointers refer to the strings in args, so args must not grow or change after this loop.
  for (std::string& a : args) argv.push_back(a.data());
  // An argv ends with a null pointer, which argc does not count; argc is therefore taken from
  // args.
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  Parsed p;
  // The parser takes its own options out of argv and lowers argc to what remains, so both are read
  // again below.
  p.ok = device::parseOptions(argc, argv.data(), p.options, p.error);
  if (p.ok) {
    // The shortened list must end with a null pointer too, as programs may rely on it instead of
    // argc.
    EXPECT_EQ(argv[argc], nullptr);
    for (int i = 0; i < argc; ++i) p.rest.emplace_back(argv[i]);
  }
  return p;
}

TEST(DeviceOptions, DefaultsAreTheVgaWindow) {
  Parsed p = parse({});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.options.width, 480);
  EXPECT_EQ(p.options.height, 640);
  EXPECT_EQ(p.options.dpi, 192);
  EXPECT_EQ(p.options.zoom, 1);
  EXPECT_FALSE(p.options.headless);
  EXPECT_FALSE(p.options.fullscreen);
  EXPECT_EQ(p.options.exe, "/opt/quellar/bin/quellar");
}

TEST(DeviceOptions, DisplayProfilesAndSizes) {
  // A size without a density gets 96, as 640x480 does; a number after @ replaces it, so
  // 320x240@131 gets 131.
  struct Case {
    std::vector<std::string> args;
    int width, height, dpi;
  } cases[] = {
      {{"--display", "qvga"}, 240, 320, 96},
      {{"--display", "vga"}, 480, 640, 192},
      {{"--display", "wvga"}, 480, 800, 192},
      {{"--display=wvga"}, 480, 800, 192},
      {{"--display", "kiosk"}, 800, 480, 96},
      {{"--display", "totem"}, 1080, 1920, 432},
      {{"--display", "640x480"}, 640, 480, 96},
      {{"--display", "320x240@131"}, 320, 240, 131},
      {{"--display", "qvga", "--display", "kiosk"}, 800, 480, 96},  // the last one counts
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    ASSERT_TRUE(p.ok) << c.args[0] << ": " << p.error;
    EXPECT_EQ(p.options.width, c.width) << c.args.back();
    EXPECT_EQ(p.options.height, c.height) << c.args.back();
    EXPECT_EQ(p.options.dpi, c.dpi) << c.args.back();
  }
}

TEST(DeviceOptions, EveryScreenUsesTheDemoContentOfOneProfile) {
  // Many sizes sit at a border. 479x479 is still qvga while 480x640 is vga; 1080x1920 is totem,
  // but one pixel less in width makes it wvga. A wide screen can be kiosk, as 800x480 is, while
  // the square 800x800 is wvga.
  struct Case {
    int width, height;
    const char* profile;
  } cases[] = {{240, 320, "qvga"},    {320, 240, "qvga"}, {479, 479, "qvga"},    {480, 640, "vga"},
               {640, 480, "vga"},     {480, 800, "wvga"}, {600, 1024, "wvga"},   {800, 480, "kiosk"},
               {1920, 1080, "kiosk"}, {800, 800, "wvga"}, {1080, 1920, "totem"}, {1079, 1920, "wvga"},
               {1200, 2000, "totem"}};
  for (const Case& c : cases)
    EXPECT_STREQ(device::profileName(device::profileOf(c.width, c.height)), c.profile)
        << c.width << "x" << c.height;
  // The size that a profile sets must lead back to that same profile, or choosing it by name would
  // bring the demo content of another.
  for (device::Profile p : {device::Profile::Qvga, device::Profile::Vga, device::Profile::Wvga,
                            device::Profile::Kiosk, device::Profile::Totem}) {
    device::Options o;
    device::setProfile(o, p);
    EXPECT_EQ(device::profileOf(o.width, o.height), p) << device::profileName(p);
  }
}

TEST(DeviceOptions, TakesItsOwnAndLeavesTheRest) {
  Parsed p = parse({"--headless", "--script", "run.txt", "--content", "/c", "--config=/cfg", "--zoom", "3",
                    "--fullscreen", "--pid-file", "/run/q.pid", "page", "--", "--display", "x"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_TRUE(p.options.headless);
  EXPECT_TRUE(p.options.fullscreen);
  EXPECT_EQ(p.options.script, "run.txt");
  EXPECT_EQ(p.options.content, "/c");
  EXPECT_EQ(p.options.config, "/cfg");
  EXPECT_EQ(p.options.zoom, 3);
  EXPECT_EQ(p.options.pidFile, "/run/q.pid");
  // The "--" ends the device's own options and is itself dropped. What follows goes to the program
  // unread, which is why "--display x" passes here although x is no valid display.
  EXPECT_EQ(p.rest, (std::vector<std::string>{"/opt/quellar/bin/quellar", "page", "--display", "x"}));
}

TEST(DeviceOptions, KioskOperation) {
  Parsed plain = parse({});
  EXPECT_FALSE(plain.options.kiosk);
  Parsed kiosk = parse({"--kiosk"});
  ASSERT_TRUE(kiosk.ok) << kiosk.error;
  EXPECT_TRUE(kiosk.options.kiosk);
  EXPECT_EQ(kiosk.options.idleSeconds, 90);
  // --idle stands before the --kiosk it depends on and is accepted, so that dependence can be
  // judged only after all arguments are read.
  Parsed idle = parse({"--idle=30", "--kiosk"});
  ASSERT_TRUE(idle.ok) << idle.error;
  EXPECT_EQ(idle.options.idleSeconds, 30);
}

TEST(DeviceOptions, BadValuesSayWhatIsWrong) {
  // Only a part of the message is compared, enough to show that it names the option or the bad
  // value. The idle time 99999999999 does not fit 32 bits and must be refused, not wrapped into
  // some valid number.
  struct Case {
    std::vector<std::string> args;
    std::string message;  // a part of the error
  } cases[] = {
      {{"--display"}, "--display needs a value"},
      {{"--display", "svga"}, "not 'svga'"},
      {{"--display", "480x"}, "expected WxH"},
      {{"--display", "x640"}, "expected WxH"},
      {{"--display", "0x640"}, "expected WxH"},
      {{"--display", "480x640@"}, "density"},
      {{"--display", "480x640@abc"}, "density"},
      {{"--display", "99999x640"}, "expected WxH"},
      {{"--zoom", "0"}, "--zoom"},
      {{"--zoom", "two"}, "not 'two'"},
      {{"--zoom", "100"}, "1 to 8"},
      {{"--content="}, "--content needs a value"},
      {{"--script"}, "--script needs a value"},
      {{"--pid-file"}, "--pid-file needs a value"},
      {{"--script", "s.txt"}, "add --headless"},
      {{"--headless=yes"}, "takes no value"},
      {{"--headles"}, "unknown option --headles"},
      {{"--kiosk", "--idle", "0"}, "1 to 86400, not '0'"},
      {{"--kiosk", "--idle", "-5"}, "not '-5'"},
      {{"--kiosk", "--idle", "99999999999"}, "not '99999999999'"},
      {{"--kiosk", "--idle", "ninety"}, "not 'ninety'"},
      {{"--kiosk", "--idle"}, "--idle needs a value"},
      {{"--idle", "60"}, "add --kiosk"},
      {{"--kiosk=yes"}, "takes no value"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    EXPECT_FALSE(p.ok) << c.args[0];
    EXPECT_NE(p.error.find(c.message), std::string::npos) << c.args[0] << ": " << p.error;
  }
}

}  // namespace
