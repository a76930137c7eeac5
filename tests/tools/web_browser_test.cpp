// The written sites of the fixture and of the demo in headless Chromium: a check page crawls each site
// from its root, so every link inside it resolves (to a page, a file or an element of a page) and every
// picture loads; the demo's pages are screenshotted at a phone's and a desktop's width, to be looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/tools/web_fixture.h"

namespace {

namespace fs = std::filesystem;
using testtools::quote;

// Headless Chromium with a fresh profile, nothing fetched from outside; the sandbox needs a user.
class Chromium {
 public:
  Chromium() : profile_(folder_.host("profile")) {}

  bool starts() {
    if (!testtools::installed("chromium")) return false;
    return run({"--dump-dom", "about:blank"}).code == 0;
  }

  testtools::Run run(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--headless",
                                    "--disable-gpu",
                                    "--no-first-run",
                                    "--disable-background-networking",
                                    "--disable-component-update",
                                    "--disable-sync",
                                    "--hide-scrollbars",
                                    "--user-data-dir=" + profile_};
    if (geteuid() == 0) all.push_back("--no-sandbox");
    all.insert(all.end(), args.begin(), args.end());
    std::string command = "timeout 120 chromium";
    for (const std::string& a : all) command += " " + quote(a);
    // Chromium's own log lines go to standard error; the dumped page to standard output.
    return testtools::run("sh", {"-c", command + " 2>/dev/null"});
  }

 private:
  support::TempFolder folder_;
  std::string profile_;
};

// Loads every page of the site below start, every file and element a link names, every picture.
constexpr char kCheckPage[] = R"html(<!DOCTYPE html>
<html><body><pre id="result">not run</pre>
<script>
const start = new URL(START);
const site = new URL(".", start).href;
function load(url) {
  return new Promise(done => {
    const request = new XMLHttpRequest();
    request.open("GET", url);
    request.onload = () => done(request.responseText);
    request.onerror = () => done(null);
    request.send();
  });
}
function loadPicture(url) {
  return new Promise(done => {
    const picture = new Image();
    picture.onload = () => done(picture.naturalWidth > 0);
    picture.onerror = () => done(false);
    picture.src = url;
  });
}
async function check() {
  const problems = [], pages = new Map(), files = new Set(), pictures = new Set(), fragments = [];
  const queue = [start.href];
  let links = 0, published = null;
  while (queue.length) {
    const url = queue.shift();
    if (pages.has(url)) continue;
    const text = await load(url);
    if (text === null) { problems.push("no page " + url); pages.set(url, null); continue; }
    const page = new DOMParser().parseFromString(text, "text/html");
    pages.set(url, page);
    // With a base_url the pages also name their published addresses (the root page's canonical link is
    // the site's own): those stand for the same files here.
    if (url === start.href) published = page.querySelector("link[rel=canonical]")?.href ?? null;
    for (const link of page.querySelectorAll("a[href], link[href]")) {
      ++links;
      let target = new URL(link.getAttribute("href"), url);
      if (published && target.href.startsWith(published))
        target = new URL(target.href.slice(published.length) || "index.html", site);
      if (target.protocol === "tel:" || target.protocol === "mailto:") continue;  // the visitor's phone
      if (!target.href.startsWith(site)) { problems.push("outside the site: " + target.href + " in " + url); continue; }
      const bare = target.href.split("#")[0];
      if (target.hash) fragments.push([bare, decodeURIComponent(target.hash.slice(1)), url]);
      (bare.endsWith(".html") ? queue.push(bare) : files.add(bare));
    }
    for (const picture of page.querySelectorAll("img")) pictures.add(new URL(picture.getAttribute("src"), url).href);
    // Data for search engines and for my programme, and the one script of the favourites; nothing else.
    const other =
      "script:not([type='application/ld+json']):not([type='application/json']):not([src$='/favourites.js'])";
    if (page.querySelector(other)) problems.push("script in " + url);
  }
  for (const file of files) {
    const text = await load(file);
    if (text === null) { problems.push("no file " + file); continue; }
    // The stylesheet's pictures load like the pages'.
    if (file.endsWith(".css"))
      for (const [, url] of text.matchAll(/url\("([^"]*)"\)/g)) pictures.add(new URL(url, file).href);
  }
  for (const picture of pictures) if (!await loadPicture(picture)) problems.push("picture does not load: " + picture);
  for (const [url, id, from] of fragments) {
    const page = pages.get(url);
    if (page && !page.getElementById(id)) problems.push("no #" + id + " in " + url + " (from " + from + ")");
  }
  document.getElementById("result").textContent =
      "pages " + pages.size + " files " + files.size + " pictures " + pictures.size + " links " + links + "\n" +
      problems.map(problem => problem + "\n").join("") + "done";
}
check();
</script></body></html>
)html";

std::string fileUrl(const std::string& path) {
  return "file://" + fs::absolute(path).string();
}

class WebBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!chromium.starts()) GTEST_SKIP() << "chromium cannot start here (scripts/setup.sh installs it)";
    std::string content = webfixture::build(folder);
    testtools::Run r = testtools::run(testtools::tool("quellar-web"), {content, folder.host("site")});
    ASSERT_EQ(r.code, 0) << r.out;
  }
  support::TempFolder folder;
  Chromium chromium;
};

struct Crawl {
  int pages = -1, files = -1, pictures = -1;
  std::string problems;
};

Crawl crawl(Chromium& chromium, const support::TempFolder& folder) {
  std::string page = kCheckPage;
  page.replace(page.find("START"), 5, "\"" + fileUrl(folder.host("site/index.html")) + "\"");
  folder.write("check.html", webfixture::bytes(page));
  testtools::Run r =
      chromium.run({"--allow-file-access-from-files", "--run-all-compositor-stages-before-draw",
                    "--virtual-time-budget=20000", "--dump-dom", fileUrl(folder.host("check.html"))});
  Crawl out;
  size_t at = r.out.find("pages "), end = r.out.find("done</pre>");
  if (r.code != 0 || at == std::string::npos || end == std::string::npos ||
      std::sscanf(r.out.c_str() + at, "pages %d files %d pictures %d", &out.pages, &out.files,
                  &out.pictures) != 3) {
    out.problems = "the check page did not finish:\n" + r.out;
    return out;
  }
  size_t problems = r.out.find('\n', at) + 1;
  out.problems = r.out.substr(problems, end - problems);
  return out;
}

TEST_F(WebBrowser, EveryLinkResolvesAndEveryPictureLoads) {
  Crawl site = crawl(chromium, folder);
  EXPECT_EQ(site.problems, "");
  // The root, and per language: home, 4 days, 5 events, 3 places, map, 3 history pages, contacts, about,
  // my programme.
  EXPECT_EQ(site.pages, 1 + 3 * 20);
  // The stylesheet, and per language the whole programme, 4 days and 5 events as calendars, and the
  // schedule.
  EXPECT_EQ(site.files, 1 + 3 * 11);
  // The map, each language's home picture, and the plate the stylesheet puts behind contacts and about.
  EXPECT_EQ(site.pictures, 1 + 3 + 1);

  // The check finds what is broken.
  fs::remove(folder.host("site/pictures/127.png"));
  fs::remove(folder.host("site/en/place-2.html"));
  fs::remove(folder.host("site/ge/event-3.ics"));
  Crawl broken = crawl(chromium, folder);
  EXPECT_NE(broken.problems.find("picture does not load: " + fileUrl(folder.host("site/pictures/127.png"))),
            std::string::npos)
      << broken.problems;
  EXPECT_NE(broken.problems.find("no page " + fileUrl(folder.host("site/en/place-2.html"))),
            std::string::npos);
  EXPECT_NE(broken.problems.find("no file " + fileUrl(folder.host("site/ge/event-3.ics"))),
            std::string::npos);
}

// The demo festival's site: every link and picture, and screenshots of its pages at a phone's and a
// desktop's width in build/tests/tools/web-screenshots.
TEST(WebDemo, SiteAtPhoneAndDesktopWidths) {
  const std::string demo = std::string(QUELLAR_BINARY_DIR) + "/demo/vga";
  ASSERT_TRUE(fs::exists(demo + "/resources.dat")) << "no demo content built in " << demo;
  Chromium chromium;
  if (!chromium.starts()) GTEST_SKIP() << "chromium cannot start here (scripts/setup.sh installs it)";
  support::TempFolder folder;
  testtools::Run r = testtools::run(testtools::tool("quellar-web"), {demo, folder.host("site")});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;

  Crawl site = crawl(chromium, folder);
  EXPECT_EQ(site.problems, "");
  EXPECT_GT(site.pages, 3 * 20);
  EXPECT_EQ(site.pictures, 1 + 3 + 1);

  const std::string shots = std::string(QUELLAR_BINARY_DIR) + "/tests/tools/web-screenshots";
  fs::create_directories(shots);
  const struct {
    const char* name;
    int width, height;
  } screens[] = {{"phone", 390, 844}, {"desktop", 1280, 900}};
  for (const char* page : {"ru/index.html", "en/day-18.html", "ge/map.html", "en/place-1.html",
                           "ru/event-1.html", "en/history-1.html", "ge/contacts.html"}) {
    for (const auto& screen : screens) {
      std::string name = page;
      std::replace(name.begin(), name.end(), '/', '-');
      std::string shot = shots + "/" + screen.name + "-" + name + ".png";
      fs::remove(shot);
      testtools::Run taken =
          chromium.run({"--window-size=" + std::to_string(screen.width) + "," + std::to_string(screen.height),
                        "--screenshot=" + shot, fileUrl(folder.host("site/") + page)});
      ASSERT_EQ(taken.code, 0) << taken.out;
      plat::Picture picture;
      std::string error;
      ASSERT_TRUE(plat::decodePicture(support::readBytes(shot), picture, error)) << shot << ": " << error;
      EXPECT_EQ(picture.width, screen.width) << shot;
      EXPECT_EQ(picture.height, screen.height) << shot;
    }
  }
}

}  // namespace
