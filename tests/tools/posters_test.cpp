// quellar-posters on the web tool's fixture: a poster per place and one for the festival, whose QR
// codes zbarimg reads back from the pages pdftoppm renders; the texts, markup included, are set as text
// (pdftotext reads them back); without base_url no codes, said once; bad input writes nothing; OUT is
// replaced whole, and only when it holds an earlier run's posters.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/web_fixture.h"

namespace {

namespace fs = std::filesystem;
using testtools::quote;
using testtools::run;
using testtools::tool;

bool exists(const std::string& path) {
  return fs::exists(fs::symlink_status(path));
}

class Posters : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testtools::installed("pdftoppm") || !testtools::installed("zbarimg") ||
        !testtools::installed("pdftotext"))
      GTEST_SKIP() << "poppler-utils or zbar-tools missing (scripts/setup.sh installs them)";
    content = webfixture::build(folder);
  }

  // The QR codes zbarimg finds on the first page of the poster, rendered at 100 dpi.
  std::string codes(const std::string& pdf) {
    const std::string png = folder.host("page");
    testtools::Run rendered =
        run("pdftoppm", {"-r", "100", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, png});
    EXPECT_EQ(rendered.code, 0) << rendered.out;
    return run("sh", {"-c", "zbarimg -q --raw " + quote(png + ".png") + " 2>/dev/null"}).out;
  }
  std::string pdfText(const std::string& pdf) { return run("pdftotext", {"-enc", "UTF-8", pdf, "-"}).out; }

  support::TempFolder folder;
  std::string content;
};

TEST_F(Posters, QrCodesLeadToThePlacesPagesAndTheSite) {
  folder.write(
      "content/festival.conf",
      webfixture::bytes("year = 2027\nname = Days <&> town\nbase_url = https://days.example.org/2027\n"));
  const std::string out = folder.host("posters");
  testtools::Run r = run(tool("quellar-posters"), {content, out});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("3 place posters and the festival's"), std::string::npos) << r.out;
  EXPECT_EQ(codes(out + "/poster-festival.pdf"), "https://days.example.org/2027/\n");
  for (int place = 1; place <= 3; ++place)
    EXPECT_EQ(codes(out + "/poster-place-" + std::to_string(place) + ".pdf"),
              "https://days.example.org/2027/ru/place-" + std::to_string(place) + ".html\n");

  // Place 1: its name in the languages, its events by day with their titles in each language.
  std::string text = pdfText(out + "/poster-place-1.pdf");
  EXPECT_NE(text.find("Market & Square"), std::string::npos) << text;
  EXPECT_NE(text.find("Days <&> town"), std::string::npos);
  for (const char* title : {"<script>alert(1)</script> Opening, with drums; ru",
                            "<script>alert(1)</script> Opening, with drums; en",
                            "<script>alert(1)</script> Opening, with drums; ge", "Night watch"})
    EXPECT_NE(text.find(title), std::string::npos) << title;
  EXPECT_LT(text.find("18"), text.find("21"));
  EXPECT_NE(text.find("23:00–01:00"), std::string::npos);
  EXPECT_NE(pdfText(out + "/poster-festival.pdf").find("18–21 June 2027"), std::string::npos);
}

TEST_F(Posters, WithoutBaseUrlNoCodesAndBadInputNothing) {
  const std::string out = folder.host("posters");
  testtools::Run r = run(tool("quellar-posters"), {content, out});
  ASSERT_EQ(r.code, 0) << r.out;
  size_t said = r.out.find("no base_url");
  EXPECT_NE(said, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("no base_url", said + 1), std::string::npos);
  EXPECT_EQ(codes(out + "/poster-place-1.pdf"), "");

  folder.write("content/festival.conf", webfixture::bytes("year = 2027\nbase_url = mailto:x@example.org\n"));
  r = run(tool("quellar-posters"), {content, folder.host("other")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find(content + "/festival.conf:2:12: the base_url"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(folder.host("other")));
  EXPECT_EQ(run(tool("quellar-posters"), {content}).code, 2);
  EXPECT_EQ(run(tool("quellar-posters"), {"--help"}).code, 0);
  EXPECT_EQ(run(tool("quellar-posters"), {folder.host("nowhere"), out}).code, 1);
}

// Content the posters must not show: a file reached through a link out of the content folder, and two
// places of one id, which would share one poster. Nothing is written.
TEST_F(Posters, RefusesLinksOutOfTheFolderAndPlacesOfOneId) {
  const std::string out = folder.host("posters");
  folder.write("secret.txt", webfixture::bytes("not for the posters"));
  fs::remove(content + "/data/history1.en");
  fs::create_symlink(folder.host("secret.txt"), content + "/data/history1.en");
  testtools::Run r = run(tool("quellar-posters"), {content, out});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find(content + "/data/history1.en: a link to " + folder.host("secret.txt") +
                       ", outside the content folder: not read"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(exists(out));
  fs::remove(content + "/data/history1.en");
  fs::create_symlink("history2.en", content + "/data/history1.en");

  folder.write("content/data/events.ru",
               webfixture::bytes("<f><PoiList><p id=\"2\"/><p id=\"2\"/></PoiList><Events/></f>"));
  r = run(tool("quellar-posters"), {content, out});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find(content + "/data/events.ru: two places have the id 2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("nothing written"), std::string::npos);
  EXPECT_FALSE(exists(out));
}

// OUT is replaced whole when it is an earlier run's posters; a folder of other files, or an earlier run
// with a file added, is refused with that file's name and kept.
TEST_F(Posters, ReplacesOnlyAnEarlierRunsPosters) {
  fs::create_directories(folder.host("mine"));
  folder.write("mine/letter.txt", webfixture::bytes("keep me"));
  testtools::Run r = run(tool("quellar-posters"), {content, folder.host("mine")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("mine: holds letter.txt and is not an earlier output of quellar-posters"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(support::readText(folder.host("mine/letter.txt")), "keep me");
  EXPECT_FALSE(exists(folder.host("mine/poster-festival.pdf")));

  const std::string out = folder.host("posters");
  ASSERT_EQ(run(tool("quellar-posters"), {content, out}).code, 0);
  // A place gone from the content takes its poster with it at the next run.
  folder.write("content/data/events.ru",
               webfixture::bytes("<f><PoiList><p id=\"1\"/></PoiList><Events/></f>"));
  r = run(tool("quellar-posters"), {content, out});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(exists(out + "/poster-place-1.pdf"));
  EXPECT_FALSE(exists(out + "/poster-place-2.pdf"));
  folder.write("posters/notes.txt", webfixture::bytes("mine"));
  r = run(tool("quellar-posters"), {content, out});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("posters: holds notes.txt, which quellar-posters did not write"), std::string::npos)
      << r.out;
  EXPECT_EQ(support::readText(out + "/notes.txt"), "mine");
  EXPECT_TRUE(exists(out + "/poster-place-1.pdf"));
}

}  // namespace
