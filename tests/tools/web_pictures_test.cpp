// The site's pictures, encoded on a pool of threads: the PNGs hold the store's pixels exactly with the
// magenta key transparent, the site is the same on one core and on many, and a picture that cannot be
// written fails the site, naming the first such picture however the threads finish.
#include <gtest/gtest.h>
#include <png.h>
#include <sched.h>

#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tests/tools/web_fixture.h"
#include "tools/web/site_writer.h"

namespace {

namespace fs = std::filesystem;

web::Festival festivalWithPictures() {
  web::Festival f;
  f.conf.year = 2027;
  f.pictures[web::kPlatePicture] = webfixture::framed(9, 7, 10, 20, 30);
  for (int id : {126, 127, 128}) f.pictures[id] = webfixture::framed(31 + id, 5, uint8_t(id), 0, 1);
  f.map = webfixture::framed(1000, 12, 40, 50, 60);  // three copies: 480, 960 and the full width
  return f;
}

bool writeSite(const std::string& folder, const web::Festival& f, std::vector<web::Problem>& problems) {
  fs::create_directories(folder);
  return web::writeSite(folder, f, problems, [](const std::string&) {});
}

// Red, green, blue, alpha, rows from the top; empty when the file cannot be read.
std::vector<uint8_t> rgba(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) return {};
  return out;
}

std::vector<uint8_t> keyed(const plat::Picture& p) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < p.pixels.size(); i += 3) {
    const uint8_t b = p.pixels[i], g = p.pixels[i + 1], r = p.pixels[i + 2];
    out.insert(out.end(), {r, g, b, uint8_t(r == 0xFF && g == 0 && b == 0xFF ? 0 : 0xFF)});
  }
  return out;
}

// Every file below folder by its path relative to it, with its bytes.
std::map<std::string, std::vector<uint8_t>> filesOf(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> out;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      out[fs::relative(entry.path(), folder).string()] = support::readBytes(entry.path().string());
  return out;
}

TEST(WebPictures, ExactKeyedPixelsAndTheSameSiteOnOneCoreAndOnMany) {
  support::TempFolder folder;
  const web::Festival f = festivalWithPictures();
  std::vector<web::Problem> problems;
  ASSERT_TRUE(writeSite(folder / "many", f, problems));
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  bool written = writeSite(folder / "one", f, problems);
  sched_setaffinity(0, sizeof all, &all);
  ASSERT_TRUE(written);
  EXPECT_TRUE(problems.empty());
  for (const auto& [id, p] : f.pictures)
    EXPECT_EQ(rgba(folder / ("many/pictures/" + std::to_string(id) + ".png")), keyed(p)) << id;
  auto many = filesOf(folder / "many");
  EXPECT_TRUE(many.count("pictures/map-480.jpg") && many.count("pictures/map-960.jpg") &&
              many.count("pictures/map.jpg"));
  EXPECT_TRUE(many == filesOf(folder / "one")) << "the site differs with the number of cores";
}

TEST(WebPictures, APictureThatCannotBeWrittenFailsTheSite) {
  support::TempFolder folder;
  // The temporary file of one picture is a full disk, that of another a folder that cannot be opened.
  fs::create_directories(folder / "site/pictures/map-960.jpg.tmp");
  fs::create_symlink("/dev/full", folder / "site/pictures/127.png.tmp");
  std::vector<web::Problem> problems;
  EXPECT_FALSE(writeSite(folder / "site", festivalWithPictures(), problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, folder / "site/pictures/127.png");
  EXPECT_EQ(problems[0].message, "cannot write the picture");
  EXPECT_FALSE(fs::exists(folder / "site/pictures/127.png"));
  EXPECT_FALSE(rgba(folder / "site/pictures/128.png").empty()) << "the other pictures are written";
}

}  // namespace
