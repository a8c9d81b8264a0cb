// qvtool pak: archives it makes load in the engine, extraction round trips and stays in DIR.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "SYSTEM/PakFixture.h"
#include "support/TestSupport.h"

namespace {

using qvtest::PakEntry;
using qvtest::ReadFile;
using qvtest::RunProcess;
using qvtest::WriteFile;

// Runs the pak verb of the qvtool program as a separate process and judges it by exit code, output
// and the files it leaves in a temporary folder. Archives either come from create, or the test
// builds their bytes with PakEntry, which lets it put in odd names, an unknown method or cut data.
// What create wrote is loaded through QVMemoryStream, so the check rests on the engine's reader
// and not just on the tool's own extract. Each test gets a new fixture, hence its own dir_, so
// file names may repeat from test to test.
class PakVerbTest : public ::testing::Test {
 protected:
  std::string P(const std::string& name) const { return qvtest::Utf8(dir_ / name); }
  // Taken by value because the verb is put in front: the arguments list and a.pak run as pak list
  // a.pak, and the caller's vector stays as it was.
  qvtest::ProcessResult Pak(std::vector<std::string> args) const {
    args.insert(args.begin(), "pak");
    return RunProcess(QVTOOL_PATH, args);
  }
  // The entry as the engine loads it, or "(none)".
  static std::string EngineLoad(const std::string& archive, const char* entry) {
    qv::QVMemoryStream s;
    if (!s.LoadArchiveEntry(archive.c_str(), entry)) return "(none)";
    // Built from pointer and length, so zero bytes inside an entry survive. An entry of no bytes
    // gives "", which stays distinct from "(none)" for one that does not load.
    return {reinterpret_cast<const char*>(s.Data()), static_cast<size_t>(s.Size())};
  }

  qvtest::TempDir dir_;
};

TEST_F(PakVerbTest, CreateListExtractRoundTrip) {
  std::mt19937 rng(11);
  std::string noise(150000, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  std::string text;
  while (text.size() < 800000) text += "[背景表示 bg01.qvg]\r\nline " + std::to_string(rng() % 50);
  // name is UTF-8, for the command line, the listing and the extracted file; sjisName holds the
  // bytes the engine looks up. The last name is 12 bytes of kanji and 2 of ".q", 14 in all and
  // under the limit of 15. The second byte of its 表 is 0x5c, the ASCII backslash, so code that
  // split the Shift-JIS form at backslashes would cut it in two.
  const struct {
    std::string name, sjisName, content;
  } files[] = {
      {"noise.bin", "noise.bin", noise},
      {"script.vns", "script.vns", text},
      {"empty.dat", "empty.dat", ""},
      {"spaces.txt", "spaces.txt", std::string(9000, ' ')},
      // Six kanji: 18 bytes of UTF-8 but 12 of Shift-JIS, so the name fits.
      {"背景画像表示.q", "\x94\x77\x8c\x69\x89\xe6\x91\x9c\x95\x5c\x8e\xa6.q", "kanji"},
  };
  std::vector<std::string> paths;
  for (const auto& f : files) {
    WriteFile(dir_ / ("in/" + f.name), f.content);
    paths.push_back(P("in/" + f.name));
  }
  for (const bool lzss : {false, true}) {
    const std::string archive = P(lzss ? "lzss.pak" : "stored.pak");
    std::vector<std::string> args = {"create", archive};
    // begin() + 1 puts the option between create and the archive: create --store stored.pak FILES.
    // Without it the entries are expected to be lzss.
    if (!lzss) args.insert(args.begin() + 1, "--store");
    args.insert(args.end(), paths.begin(), paths.end());
    const auto created = Pak(args);
    ASSERT_EQ(created.exitCode, 0) << created.err;

    for (const auto& f : files) {
      EXPECT_EQ(EngineLoad(archive, f.sjisName.c_str()), f.content) << f.name << " lzss " << lzss;
    }
    const auto listed = Pak({"list", archive});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find(lzss ? "lzss" : "stored"), std::string::npos) << listed.out;
    for (const auto& f : files) EXPECT_NE(listed.out.find(f.name), std::string::npos) << f.name;

    const std::string out = P(lzss ? "out-lzss" : "out-stored");
    const auto extracted = Pak({"extract", archive, "-o", out});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
    for (const auto& f : files) {
      EXPECT_EQ(ReadFile(qvtest::Utf8Path(out + "/" + f.name)), f.content) << f.name;
    }
  }
  // The whole archives are compared, not single entries: what is saved on the 800000 bytes of text
  // and the 9000 spaces has to outweigh whatever the noise costs.
  EXPECT_LT(std::filesystem::file_size(dir_ / "lzss.pak"),
            std::filesystem::file_size(dir_ / "stored.pak"));
}

// A game's archive packed by its folder's name: the sounds stored as they are, the rest compressed.
TEST_F(PakVerbTest, AsAFolderStoresOnlyTheSounds) {
  WriteFile(dir_ / "in/a.txt", std::string(4000, 'a'));
  const struct {
    const char* folder;
    const char* method;
  } cases[] = {{"Bgm", "stored"},
               {"Wave", "stored"},
               {"Script", "lzss"},
               {"System", "lzss"},
               {"Graphic", "lzss"}};
  for (const auto& c : cases) {
    const std::string archive = P(std::string(c.folder) + ".pak");
    const auto created = Pak({"create", "--as", c.folder, archive, P("in/a.txt")});
    ASSERT_EQ(created.exitCode, 0) << c.folder << ": " << created.err;
    const auto listed = Pak({"list", archive});
    const std::string method = std::string(c.method);
    // Skips the first line and compares the start of the second with the method, 6 characters for
    // stored and 4 for lzss. If the output had no line break, npos + 1 wraps to 0, so the
    // comparison starts at the top and substr does not throw.
    EXPECT_EQ(listed.out.substr(listed.out.find('\n') + 1, method.size()), method)
        << c.folder << ":\n"
        << listed.out;
    EXPECT_EQ(EngineLoad(archive, "a.txt"), std::string(4000, 'a')) << c.folder;
  }
}

TEST_F(PakVerbTest, CreateRefusesBadNames) {
  WriteFile(dir_ / "abcdefghijklmno", "15 bytes");
  WriteFile(dir_ / "abcdefghijklmnop", "16 bytes");
  WriteFile(dir_ / "漢字漢字漢字漢字", "16 bytes of Shift-JIS");
  WriteFile(dir_ / "emoji😀", "");
  // Entry names carry no folder, so this file collides with the one of the same name above,
  // whether it is given itself or reached through sub.
  WriteFile(dir_ / "sub" / "abcdefghijklmno", "same name again");
  WriteFile(dir_ / "nested" / "deeper" / "a.qvg", "in a folder of a folder");
  const struct {
    std::vector<std::string> files;
    std::string message;
  } cases[] = {
      {{"abcdefghijklmnop"}, "is 16 bytes in Shift-JIS; archive names hold at most 15"},
      {{"abcdefghijklmno", "漢字漢字漢字漢字"}, "is 16 bytes"},
      {{"emoji😀"}, "has no Shift-JIS form"},
      {{"abcdefghijklmno", "sub/abcdefghijklmno"}, "is given twice"},
      {{"abcdefghijklmno", "missing"}, "missing is not a file"},
      {{"nested"},
       "cannot pack the folder " + qvtest::Utf8(dir_ / "nested" / "deeper") +
           ": an archive holds no folders"},
      {{"abcdefghijklmno", "sub"}, "is given twice"},
  };
  for (const auto& c : cases) {
    // Every case writes to the same bad.pak, so a refused create must leave no file: one left
    // behind could make the later cases fail too.
    std::vector<std::string> args = {"create", P("bad.pak")};
    for (const std::string& f : c.files) args.push_back(P(f));
    const auto r = Pak(args);
    EXPECT_EQ(r.exitCode, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "bad.pak")) << c.message;
  }
  // The longest name allowed, 15 bytes, goes in and the engine finds it, so the limit is checked
  // from both sides.
  const auto ok = Pak({"create", P("ok.pak"), P("abcdefghijklmno")});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(EngineLoad(P("ok.pak"), "abcdefghijklmno"), "15 bytes");
}

TEST_F(PakVerbTest, AFolderPacksTheFilesInIt) {
  // bg.qvg is written before a.qvg but expected after it in the listing: the files of a folder go
  // in by name, and a file given after the folder follows them.
  WriteFile(dir_ / "Graphic" / "bg.qvg", "background");
  WriteFile(dir_ / "Graphic" / "a.qvg", "sprite");
  WriteFile(dir_ / "extra.qvg", "one more");
  // A trailing slash names the folder too: its name is not the entry's.
  const auto r = Pak({"create", P("Graphic.pak"), P("Graphic") + "/", P("extra.qvg")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(EngineLoad(P("Graphic.pak"), "bg.qvg"), "background");
  EXPECT_EQ(EngineLoad(P("Graphic.pak"), "a.qvg"), "sprite");
  EXPECT_EQ(EngineLoad(P("Graphic.pak"), "extra.qvg"), "one more");
  const std::string listing = Pak({"list", P("Graphic.pak")}).out;
  EXPECT_LT(listing.find("a.qvg"), listing.find("bg.qvg")) << listing;
  EXPECT_LT(listing.find("bg.qvg"), listing.find("extra.qvg")) << listing;

  std::filesystem::create_directory(dir_ / "Empty");
  const auto empty = Pak({"create", P("Empty.pak"), P("Empty")});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_NE(empty.err.find("nothing to pack"), std::string::npos) << empty.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Empty.pak"));
}

TEST_F(PakVerbTest, ExtractWritesOnlyTheNamedEntries) {
  WriteFile(dir_ / "a.pak", PakEntry("one.txt", 1, "1") + PakEntry("two.txt", 1, "2") +
                                PakEntry("three.txt", 1, "3"));
  const auto r = Pak({"extract", P("a.pak"), "-o", P("out"), "three.txt", "one.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "out" / "one.txt"), "1");
  EXPECT_EQ(ReadFile(dir_ / "out" / "three.txt"), "3");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / "two.txt"));
  // A name that is not found gives exit code 1 but does not hold back the others: two.txt is still
  // written.
  const auto missing = Pak({"extract", P("a.pak"), "-o", P("out2"), "two.txt", "four.txt"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("no entry named four.txt"), std::string::npos) << missing.err;
  EXPECT_EQ(ReadFile(dir_ / "out2" / "two.txt"), "2");
}

TEST_F(PakVerbTest, ExtractStaysInsideItsFolder) {
  std::filesystem::create_directories(dir_ / "out");
#ifndef _WIN32  // where any user may make a link
  // The link is made while its target does not exist yet, which symlinks allow; the next line
  // creates the target. Extracting the entry named link must not write through it and change that
  // file.
  std::filesystem::create_symlink(dir_ / "target", dir_ / "out" / "link");
  WriteFile(dir_ / "target", "untouched");
#endif
  // The refused names come before good.txt, so its extraction shows that a refusal passes over one
  // entry and goes on. Of the two entries named good.txt the first counts, and list reports the
  // second as hidden.
  WriteFile(dir_ / "a.pak", PakEntry("../escape", 1, "x") + PakEntry("..", 1, "x") +
                                PakEntry("..\\escape2", 1, "x") + PakEntry("/tmp/abs", 1, "x") +
                                PakEntry("", 1, "x") + PakEntry("link", 1, "through link") +
                                PakEntry("good.txt", 1, "first") +
                                PakEntry("good.txt", 1, "second") +
                                PakEntry("skip.txt", 4, "unknown method"));
  const auto r = Pak({"extract", P("a.pak"), "-o", P("out")});
  EXPECT_EQ(r.exitCode, 1);
  // The quotes are part of the search: '..' with its closing quote does not match '../escape', and
  // '' finds the empty name, where an empty search text would match any output.
  for (const char* name : {"'../escape'", "'..'", "'..\\escape2'", "'/tmp/abs'", "''"}) {
    EXPECT_NE(r.err.find(name), std::string::npos) << name << "\n" << r.err;
  }
#ifndef _WIN32
  EXPECT_NE(r.err.find("out/link"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "target"), "untouched");
#endif
  EXPECT_FALSE(std::filesystem::exists(dir_ / "escape"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "escape2"));
  EXPECT_EQ(ReadFile(dir_ / "out" / "good.txt"), "first");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / "skip.txt"));

  const auto listed = Pak({"list", P("a.pak")});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_NE(listed.out.find("hidden by an earlier entry"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("method 4, passed over"), std::string::npos) << listed.out;
}

TEST_F(PakVerbTest, ListAndExtractOfDamagedArchives) {
  // The last argument gives the entry a size of 1000 though only 3 bytes follow. Neither list nor
  // extract fails on it; extract writes the 3 bytes that are there.
  WriteFile(dir_ / "cut.pak", PakEntry("cut.bin", 1, "abc", 1000));
  const auto listed = Pak({"list", P("cut.pak")});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_NE(listed.out.find("cut short"), std::string::npos) << listed.out;
  EXPECT_EQ(Pak({"extract", P("cut.pak"), "-o", P("cut")}).exitCode, 0);
  EXPECT_EQ(ReadFile(dir_ / "cut" / "cut.bin"), "abc");

  for (const char* command : {"list", "extract"}) {
    const auto r = Pak({command, P("none.pak")});
    EXPECT_EQ(r.exitCode, 1) << command;
    EXPECT_NE(r.err.find("cannot open"), std::string::npos) << r.err;
  }
}

// Folders, archives and files named in Japanese on the command line, whatever the host's narrow
// code page; inside the archive the names stay Shift-JIS.
TEST_F(PakVerbTest, JapanesePathsOnTheCommandLine) {
  WriteFile(dir_ / "素材/背景.qvg", "haikei");
  WriteFile(dir_ / "素材/立ち絵.qvg", "tachie");
  // create does not make the archive's folder, as the refused case at the end shows, so 保存先 has to
  // exist first. extract does make 展開 and the folders below it.
  std::filesystem::create_directories(dir_ / "保存先");
  const std::string archive = P("保存先/画像.pak");
  const auto created = Pak({"create", archive, P("素材")});
  ASSERT_EQ(created.exitCode, 0) << created.err;
  EXPECT_EQ(EngineLoad(archive, "\x94\x77\x8c\x69.qvg"), "haikei");          // 背景
  EXPECT_EQ(EngineLoad(archive, "\x97\xa7\x82\xbf\x8a\x47.qvg"), "tachie");  // 立ち絵

  const auto listed = Pak({"list", archive});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_NE(listed.out.find("背景.qvg"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("立ち絵.qvg"), std::string::npos) << listed.out;

  const auto all = Pak({"extract", archive, "-o", P("展開/全部")});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  EXPECT_EQ(ReadFile(dir_ / "展開/全部/背景.qvg"), "haikei");
  EXPECT_EQ(ReadFile(dir_ / "展開/全部/立ち絵.qvg"), "tachie");
  const auto one = Pak({"extract", archive, "-o", P("展開/一つ"), "立ち絵.qvg"});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  EXPECT_EQ(ReadFile(dir_ / "展開/一つ/立ち絵.qvg"), "tachie");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "展開/一つ/背景.qvg"));

  const auto refused = Pak({"create", P("無い/画像.pak"), P("素材")});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("cannot write " + P("無い/画像.pak")), std::string::npos)
      << refused.err;
}

}  // namespace
