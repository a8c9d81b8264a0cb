// qvplay --headless on a tiny game folder: the run's end, its trace, screenshots, sound and
// command-line errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "PLATFORM/InstanceLock.h"
#include "PLATFORM/PngFile.h"
#include "support/FixtureGame.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Starts the player as a child process on throwaway game folders and judges it from outside, by
// its exit code, stderr and the files it leaves. Fixture tests go through Play, which hands over
// the event text and extra options, and then read the trace back through TraceLines or Traced, so
// a Play call has to come first. The remaining tests call the player directly, because they pass
// malformed command lines, need a lock held by this process, or name their own paths. Trace times
// are compared to the millisecond, so the tests rely on a headless run giving the same times on
// any machine.
class HeadlessRun : public ::testing::Test {
 protected:
  // A Script folder, even an empty one, is what makes a directory pass as a game; the command-line
  // test below has a folder holding only Graphic refused.
  void SetUp() override { std::filesystem::create_directories(dir_ / "game/Script"); }

  // Screenshots named in the event text land in shots under the temporary folder, so an event
  // "screenshot first.png" is read back as shots/first.png. The events and the trace lie in the
  // temporary folder itself, beside the game and not in it.
  qvtest::ProcessResult Play(const std::string& events, std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), {"--screenshot-dir", (dir_ / "shots").string()});
    return qvtest::PlayHeadless(dir_.Path(), events, dir_ / "game", extra);
  }
  std::vector<std::string> TraceLines() const { return qvtest::ReadLines(dir_ / "trace.jsonl"); }
  // Matches a fragment anywhere in a line, so a caller that cares about the time or about the
  // whole record must put them in the fragment. With an empty trace the answer is false, which is
  // why a check that something did not happen needs a positive check beside it.
  bool Traced(const std::string& part) const {
    for (const std::string& line : TraceLines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // GoogleTest builds a new fixture object for each test, so no test sees another's files; two
  // Play calls within one test do share this folder.
  qvtest::TempDir dir_;
};

// The trace opens with the drawing path; QV_BLIT_PATH chooses it, and a name that is no path
// leaves the fastest with a line on stderr.
TEST_F(HeadlessRun, TheTraceOpensWithTheBlitPathThatTheEnvironmentChooses) {
  std::filesystem::create_directories(dir_ / "game" / "Script");
  // The child inherits this process's environment, so the variable has to be set before Play
  // starts it.
  qvtest::SetEnvironment("QV_BLIT_PATH", "plain");
  qvtest::ProcessResult r = Play("", {"--run-ms", "10"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_FALSE(TraceLines().empty());
  EXPECT_EQ(TraceLines().front(), R"({"t":0,"ev":"blitpath","path":"plain"})");

  qvtest::SetEnvironment("QV_BLIT_PATH", "fastest");
  r = Play("", {"--run-ms", "10"});
  // Reset ahead of the assertion: a failing ASSERT returns from the test at once, and the value
  // would then reach players started by later tests.
  qvtest::SetEnvironment("QV_BLIT_PATH", nullptr);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string line = TraceLines().front();
  // Cuts the value out of the line's last field. In a line ending with :"plain"} the last colon is
  // 9 characters from the end; adding 2 skips the colon and the opening quote, and 9 - 4 = 5
  // leaves out the closing quote and brace as well. The name is read from the trace because the
  // fastest path depends on the machine.
  const std::string path = line.substr(line.rfind(':') + 2, line.size() - line.rfind(':') - 4);
  EXPECT_NE(path, "") << line;
  // The whole of stderr is compared, so any further warning fails the test too.
  EXPECT_EQ(r.err, std::string("qvplay: QV_BLIT_PATH=fastest is not ") + qvtest::kBlitPathNames +
                       "; the " + path + " path is used\n");
}

// The start-up picture is white; --screenshot-at and --screenshot show the back buffer at their
// times, paths taken from the current directory as given.
TEST_F(HeadlessRun, ScreenshotsAtTimesAndAtTheEndShowTheWhiteStartUpScreen) {
  std::filesystem::create_directories(dir_ / "game" / "Script");
  const std::string end = (dir_ / "end.png").string();
  const std::string early = (dir_ / "early.png").string();
  const qvtest::ProcessResult r =
      Play("", {"--run-ms", "1000", "--screenshot", end, "--screenshot-at", "500:" + early});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const std::string& path : {end, early}) {
    RgbaImage image;
    ASSERT_TRUE(ReadPng(path, image)) << path;
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    // Alpha is among the bytes checked, so the picture must be opaque as well as white. The size
    // is asserted first because all_of is also true of an empty range.
    EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(), [](uint8_t b) {
      return b == 255;
    })) << path;
  }
  // The raw strings need the x delimiter: the text itself contains a parenthesis followed by a
  // quote, which would end a plain raw string early. AsInJson puts the path in the form it has
  // inside the trace.
  EXPECT_TRUE(
      Traced(R"x("event":"screenshot )x" + qvtest::AsInJson(early) + R"x( (--screenshot-at)")x"));
  EXPECT_TRUE(Traced(R"x({"t":1000,"ev":"event","event":"quit (--run-ms)","line":0})x"));
}

TEST_F(HeadlessRun, RunsUntilQuitTracingWhatHappened) {
  // The click lands in the opening, which it would skip with the player's default.
  qvtest::WriteFile(dir_ / "game" / "System.ini", "[QV]\r\nINTROSKIP=0\r\n");
  const qvtest::ProcessResult r = Play(
      "100 click 320 240\n"
      "150 screenshot first.png\n"
      "200 quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = TraceLines();
  // Each entry must equal a whole trace line, but their order in the trace is not checked. The
  // confirmed close has to stay last here, since the loop below starts from expected.back().
  const std::vector<std::string> expected = {
      R"({"t":0,"ev":"title","text":"ルメノ"})",
      R"({"t":0,"ev":"title","text":"ルメノテスト"})",
      R"({"t":100,"ev":"event","event":"click 320 240","line":1})",
      R"({"t":150,"ev":"event","event":"screenshot first.png","line":2})",
      R"({"t":200,"ev":"event","event":"quit","line":3})",
      R"({"t":200,"ev":"msgbox","text":"終了しますか？","caption":"終了確認","answer":"ok"})",
  };
  for (const std::string& line : expected) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
  const auto close = std::find(lines.begin(), lines.end(), expected.back());
  for (auto it = close; it != lines.end(); ++it) {
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    // Lines may still follow the close, but none with a later time. If the close was not traced,
    // the loop has nothing to visit and the search above has already reported it.
    EXPECT_EQ(it->rfind(R"({"t":200,)", 0), 0u) << "the run ends at the confirmed close: " << *it;
  }
  RgbaImage shot;
  ASSERT_TRUE(ReadPng((dir_ / "shots/first.png").string(), shot));
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  // The start-up's white screen.
  EXPECT_TRUE(
      std::all_of(shot.pixels.begin(), shot.pixels.end(), [](uint8_t v) { return v == 255; }));
}

// An answer event is stored for the next question, so it must stand before the close it is meant
// for; events of equal time run in file order. It serves one question only: the exit item at 80 ms
// has no answer prepared and gets ok, which ends the run before the close at 300.
TEST_F(HeadlessRun, CloseAnsweredCancelKeepsRunningAndOkEnds) {
  const qvtest::ProcessResult r = Play(
      "50 answer cancel\n"
      "50 close\n"
      "80 menu 119\n"  // the exit item asks the same question
      "300 close\n"
      "400 click 1 1\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Traced(
      R"({"t":50,"ev":"msgbox","text":"終了しますか？","caption":"終了確認","answer":"cancel"})"));
  EXPECT_TRUE(Traced(
      R"({"t":80,"ev":"msgbox","text":"終了しますか？","caption":"終了確認","answer":"ok"})"));
  EXPECT_FALSE(Traced(R"("t":300)")) << "the run ended at the confirmed close";
}

// With no events there is no quit to end the run, so the time limit alone must do it, at exactly
// the given millisecond.
TEST_F(HeadlessRun, UntilEndsARunWithoutEvents) {
  const qvtest::ProcessResult r = Play("", {"--run-ms", "1234"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Traced(R"x({"t":1234,"ev":"event","event":"quit (--run-ms)","line":0})x"));
}

TEST_F(HeadlessRun, TheSameInputsGiveTheSameOutputs) {
  const std::string events =
      "10 key Enter\n20 wheel up\n30 screenshot s.png\n40 answer cancel\n"
      "40 close\n500 quit\n";
  std::string trace[2], shot[2], sound[2];
  for (int run = 0; run < 2; ++run) {
    const qvtest::ProcessResult r = Play(events, {"--audio-out", (dir_ / "a.wav").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Both runs write to the same paths, so the contents are taken into memory before the next run
    // replaces them.
    trace[run] = qvtest::ReadFile(dir_ / "trace.jsonl");
    shot[run] = qvtest::ReadFile(dir_ / "shots/s.png");
    sound[run] = qvtest::ReadFile(dir_ / "a.wav");
  }
  EXPECT_EQ(trace[0], trace[1]);
  EXPECT_EQ(shot[0], shot[1]);
  EXPECT_EQ(sound[0], sound[1]);
  // The sound lasts exactly until the quit: 500 ms at 44100 Hz is 500 * 441 / 10 = 22050 frames of
  // 4 bytes, 88200 in all, after a 44-byte WAV header. Multiplying before dividing keeps the
  // integer arithmetic exact, as 441 / 10 on its own would give 44.
  EXPECT_EQ(sound[0].size(), 44u + 500u * 441 / 10 * 4);
}

// The first line is valid and would end the run at 10 ms, yet the bad second line still fails it:
// a broken event file is refused as a whole.
TEST_F(HeadlessRun, AMalformedEventFileFailsWithItsLine) {
  const qvtest::ProcessResult r = Play("10 quit\n20 click 5\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("events.txt: line 2: expected 'click X Y'"), std::string::npos) << r.err;
}

TEST(QvplayCommandLine, BadCommandLinesFailWithAMessage) {
  qvtest::TempDir dir;
  const std::string game = dir.Path().string();
  std::filesystem::create_directories(dir / "Script");
  std::filesystem::create_directories(dir / "notagame/Graphic");
  qvtest::WriteFile(dir / "file", "x");
  // The temporary folder itself is the valid game here, so each row has one fault, the one its
  // message names. An empty value, as in --trace=, counts as missing just like an option at the
  // end of the line.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--frobnicate", game}, "unknown option '--frobnicate'"},
      {{"--headless", game, "--events"}, "--events needs a value"},
      {{"--headless", "--trace=", game}, "--trace needs a value"},
      {{"--trace", "t.jsonl", game}, "--trace is only for --headless runs"},
      {{"--text-cells", game}, "--text-cells is only for --headless runs"},
      {{"--headless", game, game}, "more than one game directory"},
      {{"--headless", (dir / "file").string()}, "is not a directory"},
      {{"--headless", (dir / "notagame").string()}, "is not a game folder"},
      {{"--headless", "--run-ms", "soon", game}, "--run-ms needs a time in milliseconds"},
      {{"--headless", "--desktop", "640*480", game}, "--desktop needs a size"},
      {{"--headless", "--desktop", "0x480", game}, "--desktop needs a size"},
      {{"--headless", "--events", (dir / "none").string(), game}, "cannot read the event file"},
      {{"--headless", "--trace", (dir / "no/such/t.jsonl").string(), game},
       "cannot create the trace file"},
      {{"--headless", "--save-dir", (dir / "file").string(), game}, "is not a directory"},
  };
  for (const auto& c : cases) {
    const qvtest::ProcessResult r = qvtest::RunProcess(QVPLAY_PATH, c.args);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// Windows' lock is one mutex for every game, which a windowed player of a test running beside
// this one may hold for a moment: wait for it, as a reader starting a second game would.
namespace {
// Tries once, then up to 300 times more at 100 ms intervals, about 30 seconds in all. Only
// HeldElsewhere is retried; any other outcome returns at once, and a lock that never comes free
// returns HeldElsewhere, which fails the caller's assertion.
LockOutcome AcquireWhenFree(InstanceLock& lock, const std::string& saveDir,
                            const std::string& gameDir, std::string& why) {
  LockOutcome outcome = lock.Acquire(saveDir, gameDir, why);
  for (int tries = 0; outcome == LockOutcome::HeldElsewhere && tries < 300; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    outcome = lock.Acquire(saveDir, gameDir, why);
  }
  return outcome;
}
}  // namespace

TEST(QvplayInstances, ASecondWindowedCopyEndsAtOnceButHeadlessRunsTakeNoLock) {
  qvtest::TempDir dir;
  std::filesystem::create_directories(dir / "game/Script");
  const std::string game = (dir / "game").string();
  InstanceLock first;
  std::string why;
  // This process plays the first copy, so the lock object must live until both children have
  // ended. The children get the same save and game folder, so that the windowed one meets this
  // very lock.
  ASSERT_EQ(AcquireWhenFree(first, game, game, why), LockOutcome::Taken);
  // No display is needed: the copy ends before it opens a window.
  const qvtest::ProcessResult windowed =
      qvtest::RunProcess(QVPLAY_PATH, {"--save-dir", game, game});
  // Being refused is not an error: the second copy leaves with code 0 and prints nothing.
  EXPECT_EQ(windowed.exitCode, 0) << windowed.err;
  EXPECT_TRUE(windowed.err.empty()) << windowed.err;
  const qvtest::ProcessResult headless =
      qvtest::RunProcess(QVPLAY_PATH, {"--headless", "--run-ms", "100", "--save-dir", game, game});
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
}

#if defined(_WIN32)
// Windows' lock is one mutex for every game: a copy refused by it, on a game whose save folder
// is still to be made and filled from the game folder, leaves nothing on disk.
TEST(QvplayInstances, ACopyRefusedByTheLockMakesNoSaveFolder) {
  qvtest::TempDir dir;
  std::filesystem::create_directories(dir / "game/Script");
  std::filesystem::create_directories(dir / "appdata");
  // Gives the player a save that it would carry into a new save folder if it got past the lock.
  qvtest::WriteFile(dir / "game/save001.dat", std::string(64, '\0'));
  InstanceLock first;
  std::string why;
  ASSERT_EQ(AcquireWhenFree(first, "", "", why), LockOutcome::Taken);
  // Two ways to the save folder: named by the option, and with no option the default one under
  // APPDATA.
  for (const std::vector<std::string>& saveFolder :
       {std::vector<std::string>{"--save-dir", (dir / "named").string()},
        std::vector<std::string>{}}) {
    std::vector<std::string> args = saveFolder;
    args.push_back((dir / "game").string());
    // Points the default save folder into the temporary directory, so the check below can look for
    // it there and the user's own folder stays out of the test.
    qvtest::SetEnvironment("APPDATA", (dir / "appdata").string().c_str());
    const qvtest::ProcessResult r = qvtest::RunProcess(QVPLAY_PATH, args);
    qvtest::SetEnvironment("APPDATA", nullptr);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "named"));
    EXPECT_FALSE(std::filesystem::exists(dir / "appdata/qvplay"));
  }
}
#endif

// Help goes to stdout with code 0, unlike the command-line errors, which go to stderr with code 2.
TEST(QvplayCommandLine, HelpDescribesTheOptions) {
  const qvtest::ProcessResult r = qvtest::RunProcess(QVPLAY_PATH, {"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option :
       {"usage: qvplay", "--headless", "--events", "--screenshot-dir", "--trace", "--audio-out",
        "--run-ms", "--desktop", "--save-dir", "--font"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

// Every path of a run named in Japanese, whatever the host's narrow code page.
TEST(QvplayPaths, AGameAndItsFilesNamedInJapanese) {
  qvtest::TempDir dir;
  qvtest::WriteFile(dir / "ゲーム/script/0000.vns", "\r\n");
  qvtest::WriteFile(dir / "予定.txt", "50 screenshot 途中.png\n100 quit\n");
  // Arguments are passed to the child as UTF-8 on every platform, so the player must not read them
  // in the narrow code page.
  auto p = [&](const std::string& name) { return qvtest::Utf8(dir / name); };
  const qvtest::ProcessResult r = qvtest::RunProcess(
      QVPLAY_PATH, {"--headless", "--events", p("予定.txt"), "--trace", p("記録.jsonl"),
                    "--screenshot-dir", p("画面"), "--screenshot", p("最後.png"), "--audio-out",
                    p("音.wav"), "--save-dir", p("セーブ"), "--start", "0000:0", p("ゲーム")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* file :
       {"記録.jsonl", "画面/途中.png", "最後.png", "音.wav", "セーブ/save000.dat"}) {
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(dir / file, ec), 0u) << file;
  }
}

// The save folder and the font named in Japanese through the environment, which Windows keeps
// wide.
TEST(QvplayPaths, TheEnvironmentNamesTheSaveFolderAndTheFontInJapanese) {
  qvtest::TempDir dir;
  qvtest::WriteFile(dir / "ゲーム/script/0000.vns", "\r\n");
  qvtest::WriteFile(dir / "予定.txt", "100 quit\n");
  auto p = [&](const std::string& name) { return qvtest::Utf8(dir / name); };
  qvtest::SetEnvironment("QV_SAVE_DIR", p("セーブ").c_str());
  // No such font file exists, on purpose: the complaint quotes the path, which shows that the name
  // came through the environment unharmed.
  qvtest::SetEnvironment("QV_FONT", p("書体.ttf").c_str());
  const qvtest::ProcessResult r = qvtest::RunProcess(
      QVPLAY_PATH, {"--headless", "--events", p("予定.txt"), "--start", "0000:0", p("ゲーム")});
  // Both variables are cleared before the first assertion can leave the test, or later players
  // would pick them up.
  qvtest::SetEnvironment("QV_SAVE_DIR", nullptr);
  qvtest::SetEnvironment("QV_FONT", nullptr);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A missing font is only a warning; the run goes on with another font and still ends with code
  // 0.
  EXPECT_EQ(r.err, "qvplay: cannot open the font file '" + p("書体.ttf") +
                       "' (missing or not a scalable font); using the installed Japanese Gothic\n");
  std::error_code ec;
  EXPECT_GT(std::filesystem::file_size(dir / "セーブ/save000.dat", ec), 0u);
  // The game folder holds no System.ini, so one found here was made by the run itself.
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "セーブ/System.ini", ec));
}

}  // namespace
}  // namespace qv
