// The demo in its English translation: the catalogue is valid for msgfmt and for text check, and
// the story's roads play to their endings with every page in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/DemoGame.h"
#include "support/TestSupport.h"

namespace {

using json = nlohmann::json;

const std::filesystem::path kCatalogue =
    std::filesystem::path(QV_SOURCE_DIR) / "games" / "demo" / "Translation" / "en.po";
const std::filesystem::path kEvents =
    std::filesystem::path(QV_SOURCE_DIR) / "tests" / "playthrough" / "events";

TEST(DemoEnglish, TheCatalogueChecksCleanAgainstTheBuiltDemo) {
  ASSERT_TRUE(std::filesystem::exists(qvtest::BuiltDemoFolder() / "Translation" / "en.po"))
      << "the demo's build puts its translation beside it";
  const qvtest::ProcessResult check = qvtest::RunProcess(
      QVTOOL_PATH, {"text", "check", qvtest::BuiltDemoFolder().string(), kCatalogue.string()});
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
#ifndef _WIN32
  const qvtest::ProcessResult msgfmt =
      qvtest::RunProcess("/usr/bin/msgfmt", {"--check", "-o", "/dev/null", kCatalogue.string()});
  EXPECT_EQ(msgfmt.exitCode, 0) << msgfmt.err;
#endif
}

TEST(DemoEnglish, EachRoadPlaysToItsEndingInEnglish) {
  const struct {
    const char* events;
    uint32_t runMs;
    const char* ending;  // a part of the ending's page
  } roads[] = {
      {"dawn-light", 66000, "The Dawn Light"},
      {"fog-horn", 42000, "The Foghorn"},
      {"little-light", 42000, "The Little Light"},
  };
  for (const auto& road : roads) {
    const qvtest::TempDir dir;
    ASSERT_TRUE(qvtest::CopyDemoGame(dir / "game")) << "the demo game is not built";
    // The event files click for the Japanese pages; the English ones, longer, appear at once so
    // that each click still turns one page.
    qvtest::WriteFile(dir / "saves" / "System.ini", "[SYS]\r\nEFF=1\r\n[QV]\r\nTEXTSPEED=0\r\n");
    const qvtest::ProcessResult r = qvtest::RunProcess(
        QVPLAY_PATH,
        {"--headless", "--events", (kEvents / (std::string(road.events) + ".txt")).string(),
         "--save-dir", (dir / "saves").string(), "--run-ms", std::to_string(road.runMs),
         "--translation", kCatalogue.string(), "--text-out", (dir / "feed.jsonl").string(),
         (dir / "game").string()});
    ASSERT_EQ(r.exitCode, 0) << road.events << ": " << r.err;
    EXPECT_EQ(r.err.find("translation"), std::string::npos) << road.events << ": " << r.err;
    bool ended = false;
    size_t pages = 0;
    for (const std::string& line : qvtest::ReadLines(dir / "feed.jsonl")) {
      const json page = json::parse(line);
      if (!page.contains("text")) continue;
      ++pages;
      EXPECT_EQ(page["lang"], "en") << road.events << ": " << line;
      ended = ended || page["text"].get<std::string>().find(road.ending) != std::string::npos;
    }
    EXPECT_GT(pages, 20U) << road.events;
    EXPECT_TRUE(ended) << road.events << " does not reach " << road.ending;
  }
}

}  // namespace
