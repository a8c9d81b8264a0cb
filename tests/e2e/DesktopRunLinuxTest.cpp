// qvplay as a desktop program: the save folder in the user's data folder and its first filling,
// refusals that write nothing, stop signals, fonts and the version.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "PLATFORM/InstanceLock.h"
#include "support/BackgroundProcess.h"
#include "support/FixtureGame.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Every file below the folder with its content.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  // Keys are paths relative to the folder, so a snapshot taken before a run compares with == to
  // one taken after it. Whatever does not lead to a regular file is entered as "<folder>", so a
  // new empty folder changes the map just as a new file does.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[fs::relative(entry.path(), folder).string()] =
        entry.is_regular_file() ? qvtest::ReadFile(entry.path()) : "<folder>";
  }
  return files;
}

// Runs the real player as a child process in a temporary tree that holds the game, the data
// folder, the trace and the screenshots. The child inherits this process's environment, so a
// setenv in a test steers the next run. Tests judge a run by its exit code, its stderr, the trace
// and the files it leaves.
class DesktopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // A Script folder is what makes a folder count as a game; without it or a Script.pak the
    // player refuses to start.
    fs::create_directories(game_ / "Script");
    // Moves the default save folder into the temporary tree, so that a run does not touch the
    // user's own saves.
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    // A value left in the caller's environment would win over the default folder that most tests
    // look into.
    unsetenv("QV_SAVE_DIR");
    unsetenv("QV_FONT");
  }
  // setenv lasts for the whole test process, so values set by one test would reach the players
  // started by later ones. XDG_DATA_HOME needs no reset here because SetUp sets it anew.
  void TearDown() override {
    unsetenv("FONTCONFIG_FILE");
    unsetenv("QV_SAVE_DIR");
  }

  // Besides building the list, this writes the event script to events.txt, replacing that of an
  // earlier run. The program path is not included: RunProcess takes it separately and Start puts
  // it in front.
  std::vector<std::string> Args(const std::string& events, std::vector<std::string> extra) const {
    qvtest::WriteFile(dir_ / "events.txt", events);
    std::vector<std::string> args = {"--headless",
                                     "--events",
                                     (dir_ / "events.txt").string(),
                                     "--trace",
                                     (dir_ / "trace.jsonl").string(),
                                     "--screenshot-dir",
                                     (dir_ / "shots").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // The game folder is the one positional argument and comes last, after the extra options and
    // their values.
    args.push_back(game_.string());
    return args;
  }
  // The default script quits at 100, which ends the run. A test that passes its own events must
  // include a quit, or the run has no scripted end.
  qvtest::ProcessResult Play(const std::string& events = "100 quit\n",
                             std::vector<std::string> extra = {}) const {
    return qvtest::RunProcess(QVPLAY_PATH, Args(events, std::move(extra)));
  }
  // Read from disk at each call. All runs of a test share this path, so the text is that of the
  // latest run.
  std::string Trace() const { return qvtest::ReadFile(dir_ / "trace.jsonl"); }
  // The last part is the name of the game's own folder: game_ ends in "game", so its saves go to
  // data/qvplay/game.
  fs::path DataFolder() const { return dir_ / "data/qvplay/game"; }

  // Starts a run that lasts until it is stopped, and waits until its message loop runs.
  pid_t Start() const {
    // The screenshot is the sign of life the loop below waits for. There is no quit event, and
    // 4000000000 ms is about 46 days, so in practice only a signal ends this run.
    std::vector<std::string> argv = Args("10 screenshot up.png\n", {"--run-ms", "4000000000"});
    argv.insert(argv.begin(), QVPLAY_PATH);
    const pid_t pid = qvtest::Spawn(argv);
    // Polls for at most 600 * 50 ms = 30 s and then returns the pid either way, so callers must
    // check for up.png themselves. An up.png left by an earlier run would end the wait at once, so
    // it has to be removed before a second start.
    for (int i = 0; i < 600 && !fs::exists(dir_ / "shots/up.png"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return pid;
  }

  // Must stay declared before game_, whose initializer uses it: members are initialized in the
  // order of declaration.
  qvtest::TempDir dir_;
  fs::path game_ = dir_ / "game";
};

TEST_F(DesktopRun, SavesGoToTheDataFolderAndTheGameFolderIsOnlyRead) {
  qvtest::WriteFile(game_ / "Script/0000.vns", "\r\n");
  const auto before = Contents(game_);
  const qvtest::ProcessResult r = Play();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "") << "nothing to copy, nothing to tell";
  EXPECT_EQ(fs::file_size(DataFolder() / "save000.dat"), 36256u);
  EXPECT_TRUE(fs::exists(DataFolder() / "System.ini"));
  EXPECT_EQ(Contents(game_), before);
  // The mask drops the set-id and sticky bits; what remains must be exactly 0700, with no access
  // for group or others.
  EXPECT_EQ(fs::status(DataFolder()).permissions() & fs::perms::all, fs::perms::owner_all);

  // Without XDG_DATA_HOME the folder is below HOME; a relative XDG_DATA_HOME does not count.
  setenv("HOME", (dir_ / "home").c_str(), 1);
  // Neither value is an absolute path, so both runs must fall back to HOME, set just above.
  for (const char* xdg : {"", "relative/data"}) {
    setenv("XDG_DATA_HOME", xdg, 1);
    ASSERT_EQ(Play().exitCode, 0);
  }
  EXPECT_TRUE(fs::exists(dir_ / "home/.local/share/qvplay/game/save000.dat"));
  // A relative value that was joined to the game folder would show up here.
  EXPECT_FALSE(fs::exists(game_ / "relative"));
}

TEST_F(DesktopRun, SavesOfTheGameFolderAreCopiedOnceAndKept) {
  // The upper-case spelling must be recognized as a save and kept in the copy, as the check on
  // DataFolder() below shows. saved-notes.txt also begins with "save" but does not have the form
  // of a save name.
  qvtest::WriteFile(game_ / "SAVE001.DAT", "slot one");
  qvtest::WriteFile(game_ / "save000.dat", "global");
  qvtest::WriteFile(game_ / "System.ini", "[SYS]\r\nBGM=1\r\n");
  qvtest::WriteFile(game_ / "saved-notes.txt", "not a save");
  const auto before = Contents(game_);
  qvtest::ProcessResult r = Play();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("the saves now live in " + DataFolder().string()), std::string::npos)
      << r.err;
  for (const char* name : {"SAVE001.DAT", "save000.dat", "System.ini"}) {
    EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
  }
  EXPECT_EQ(Contents(game_), before) << "the originals stay as they were";
  EXPECT_EQ(qvtest::ReadFile(DataFolder() / "SAVE001.DAT"), "slot one");
  EXPECT_FALSE(fs::exists(DataFolder() / "saved-notes.txt"));
  // A search instead of a comparison, because the player writes the settings back at the end and
  // the file may then hold more than was copied.
  EXPECT_NE(qvtest::ReadFile(DataFolder() / "System.ini").find("BGM=1"), std::string::npos)
      << "the copied settings were read and written back";
  // The copied file held the 6 bytes of "global"; the full size shows that the player wrote its
  // own global data over the copy.
  EXPECT_EQ(fs::file_size(DataFolder() / "save000.dat"), 36256u);

  // Once: later runs keep the data folder's files and tell nothing.
  qvtest::WriteFile(game_ / "save002.dat", "later");
  r = Play();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(fs::exists(DataFolder() / "save002.dat"));
}

TEST_F(DesktopRun, ANewDataFolderIsNamedOnTheWindowAndTheMenuOpensIt) {
  // The first run makes the data folder, which brings up the notice, and menu command 210 must
  // then leave an openfolder event in the trace.
  ASSERT_EQ(Play("50 menu 210\n100 quit\n").exitCode, 0);
  // The raw literal supplies the JSON quotes, and the closing quote and brace at the end make the
  // match cover the whole text, up to the end of the event.
  const std::string notice = R"("ev":"notice","text":"Saves and screenshots go to )" +
                             DataFolder().string() + " (機能 → データフォルダを開く)\"}";
  EXPECT_NE(Trace().find(notice), std::string::npos) << Trace();
  EXPECT_NE(Trace().find(R"("ev":"openfolder","path":")" + DataFolder().string() + "/\"}"),
            std::string::npos)
      << Trace();
  // The folder now exists from the run above, and this run's trace has replaced the earlier one.
  ASSERT_EQ(Play().exitCode, 0);
  EXPECT_EQ(Trace().find("notice"), std::string::npos) << "only when the folder is made";
}

TEST_F(DesktopRun, TwoGamesOfOneFolderNameKeepTheirOwnSaves) {
  // Both game folders end in "game", so both would map to data/qvplay/game if the name alone
  // decided.
  const fs::path other = dir_ / "elsewhere/game";
  fs::create_directories(other / "Script");
  qvtest::WriteFile(game_ / "SAVE001.DAT", "slot of the first");
  qvtest::WriteFile(other / "SAVE001.DAT", "slot of the second");
  ASSERT_EQ(Play().exitCode, 0);
  // Started by hand because Play passes game_ as the folder. The events.txt written by the Play
  // above is used again.
  qvtest::ProcessResult r =
      qvtest::RunProcess(QVPLAY_PATH, {"--headless", "--events", (dir_ / "events.txt").string(),
                                       "--trace", (dir_ / "trace.jsonl").string(), other.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(dir_ / "data/qvplay")) {
    folders.push_back(entry.path());
  }
  ASSERT_EQ(folders.size(), 2u);
  // directory_iterator gives no fixed order, so the second folder is found as the one that is not
  // DataFolder().
  const fs::path second = folders[0] == DataFolder() ? folders[1] : folders[0];
  // rfind with position 0 can match only at the start, so this tests for the prefix "game-". What
  // follows the prefix is left open.
  EXPECT_EQ(second.filename().string().rfind("game-", 0), 0u) << second;
  EXPECT_NE(r.err.find("the saves now live in " + second.string()), std::string::npos) << r.err;
  EXPECT_EQ(qvtest::ReadFile(DataFolder() / "SAVE001.DAT"), "slot of the first");
  EXPECT_EQ(qvtest::ReadFile(second / "SAVE001.DAT"), "slot of the second");
  EXPECT_TRUE(fs::exists(second / "save000.dat")) << "the global data of each its own";
}

TEST_F(DesktopRun, WithoutAGameFolderTheGameBesideThePlayerIsPlayed) {
  // The player copied into the game folder, as a game's own executable lives there.
  const fs::path player = game_ / "qvplay";
  // copy_file carries the permission bits over, so the copy can be executed.
  fs::copy_file(QVPLAY_PATH, player);
  qvtest::WriteFile(dir_ / "events.txt", "100 quit\n");
  // No folder is passed, which is why Play and Args do not serve here: Args ends with the game
  // folder.
  const qvtest::ProcessResult r =
      qvtest::RunProcess(player.string(), {"--headless", "--events", (dir_ / "events.txt").string(),
                                           "--trace", (dir_ / "trace.jsonl").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The trace names the game folder with a slash at its end.
  EXPECT_NE(Trace().find(R"("game":")" + game_.string() + "/\""), std::string::npos) << Trace();
}

// The first copy takes only the files the player writes, each no larger than its kind can be;
// anything else of those names is left behind with a line saying why, and the game plays.
TEST_F(DesktopRun, TheFirstCopyPlaysPastFilesThatDoNotFit) {
  qvtest::WriteFile(dir_ / "elsewhere.dat", "another file");
  // The field why selects the check: null means copied, an empty string means left behind without
  // a word, and other text must appear on stderr. Sizes sit on both sides of each limit: QSAVE.DAT
  // with 22267 bytes is copied and save003.dat with 22268 is not, while save000.dat fails with
  // 36257 against 36256. Numbers do the same: save120.png is taken, save121.dat is not.
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* why;  // null when the file is copied
  } files[] = {
      {"save001.dat", [](const fs::path& p) { qvtest::WriteFile(p, "slot one"); }, nullptr},
      {"QSAVE.DAT", [](const fs::path& p) { qvtest::WriteFile(p, std::string(22267, 'q')); },
       nullptr},
      {"save120.png", [](const fs::path& p) { qvtest::WriteFile(p, "a thumbnail"); }, nullptr},
      {"qsave.png", [](const fs::path& p) { qvtest::WriteFile(p, "a thumbnail"); }, nullptr},
      {"System.ini", [](const fs::path& p) { qvtest::WriteFile(p, "[SYS]\r\nBGM=1\r\n"); },
       nullptr},
      {"save002.dat", [&](const fs::path& p) { fs::create_symlink(dir_ / "elsewhere.dat", p); },
       "is a link, which is not followed"},
      {"save003.dat", [](const fs::path& p) { qvtest::WriteFile(p, std::string(22268, 'x')); },
       "it holds 22268 bytes, more than such a file can (22267)"},
      {"save000.dat", [](const fs::path& p) { qvtest::WriteFile(p, std::string(36257, 'x')); },
       "more than such a file can (36256)"},
      {"save004.dat", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder"},
      {"save005.dat", [](const fs::path& p) { mkfifo(p.c_str(), 0600); },
       "it is not a regular file"},
      {"save_evil.dat", [](const fs::path& p) { qvtest::WriteFile(p, "x"); }, ""},
      {"save121.dat", [](const fs::path& p) { qvtest::WriteFile(p, "x"); }, ""},
      {"save000.png", [](const fs::path& p) { qvtest::WriteFile(p, "x"); }, ""},
  };
  for (const auto& f : files) f.make(game_ / f.name);
  const qvtest::ProcessResult r = Play();
  // The fifo among the files also tests that the copy does not open it blindly: opening a fifo for
  // reading blocks until a writer comes, and the run would hang.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const auto& f : files) {
    const std::string line = "qvplay: " + (game_ / f.name).string() + " is not copied: ";
    const size_t at = r.err.find(line);
    if (f.why == nullptr) {
      // The copy must begin with the whole original. Comparing for equality would fail for
      // System.ini, which grows when it is written back.
      EXPECT_TRUE(fs::is_regular_file(DataFolder() / f.name)) << f.name;
      // System.ini is read and written back with the rest of the settings after it.
      EXPECT_EQ(qvtest::ReadFile(DataFolder() / f.name).rfind(qvtest::ReadFile(game_ / f.name), 0),
                0u)
          << f.name;
      EXPECT_EQ(at, std::string::npos) << r.err;
    } else if (*f.why == '\0') {
      // symlink_status does not follow links, so a link copied as a link counts as present even if
      // its target is gone.
      EXPECT_FALSE(fs::exists(fs::symlink_status(DataFolder() / f.name))) << f.name;
      EXPECT_EQ(at, std::string::npos) << "a name the player never writes is not told: " << r.err;
    } else {
      EXPECT_NE(at, std::string::npos) << f.name << ": " << r.err;
      // Searching from this file's own line onward keeps a reason printed earlier for another file
      // from passing the check.
      EXPECT_NE(r.err.find(f.why, at), std::string::npos) << f.name << ": " << r.err;
      // save000.dat does exist afterwards, because the player writes fresh global data under that
      // name; its size is checked after the loop.
      if (f.name != std::string("save000.dat")) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(DataFolder() / f.name))) << f.name;
      }
    }
  }
  EXPECT_EQ(fs::file_size(DataFolder() / "save000.dat"), 36256u) << "a new global file";
  // save002.dat in the game folder links to this file, which must come through the run unchanged.
  EXPECT_EQ(qvtest::ReadFile(dir_ / "elsewhere.dat"), "another file");
}

// A file the user cannot read is skipped like the others (root reads every file: not tested so).
TEST_F(DesktopRun, TheFirstCopyPlaysPastAFileThatCannotBeRead) {
  qvtest::WriteFile(game_ / "save001.dat", "slot one");
  qvtest::WriteFile(game_ / "save002.dat", "root's own");
  fs::permissions(game_ / "save002.dat", fs::perms::none);
  // Mode 0 does not stop root, for whom access still succeeds; the copy would then work and the
  // expectations below would not hold.
  if (access((game_ / "save002.dat").c_str(), R_OK) == 0) GTEST_SKIP() << "every file is readable";
  const qvtest::ProcessResult r = Play();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find((game_ / "save002.dat").string() + " is not copied: it cannot be read"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(qvtest::ReadFile(DataFolder() / "save001.dat"), "slot one");
  EXPECT_FALSE(fs::exists(DataFolder() / "save002.dat"));
}

// The player's files in its folder that are links are not read through: the run starts from the
// defaults, and neither the links nor their targets change.
TEST_F(DesktopRun, LinksInTheDataFolderAreNotReadThrough) {
  // The folder is made by hand, so the links are in place before the player first looks into it.
  fs::create_directories(DataFolder());
  qvtest::WriteFile(dir_ / "other.ini", "[SYS]\r\nBGM=1\r\n");
  // The target has exactly the size of a global data file, so it cannot be turned down for its
  // size; being reached by a link has to be the reason.
  qvtest::WriteFile(dir_ / "other.dat", std::string(36256, '\0'));
  fs::create_symlink(dir_ / "other.ini", DataFolder() / "System.ini");
  fs::create_symlink(dir_ / "other.dat", DataFolder() / "save000.dat");
  // This link points at nothing. Writing through it would create missing.dat, which is checked for
  // below.
  fs::create_symlink(dir_ / "missing.dat", DataFolder() / "save001.dat");
  const qvtest::ProcessResult r = Play();
  // The run still plays to its end but reports failure, since neither the settings nor the global
  // data could be saved over the links.
  EXPECT_EQ(r.exitCode, 1) << "neither file is kept: " << r.err;
  for (const char* name : {"System.ini", "save000.dat", "save001.dat"}) {
    EXPECT_NE(r.err.find((DataFolder() / name).string() + " is a link, which is not followed"),
              std::string::npos)
        << name << ": " << r.err;
    EXPECT_TRUE(fs::is_symlink(DataFolder() / name)) << name;
  }
  EXPECT_EQ(qvtest::ReadFile(dir_ / "other.ini"), "[SYS]\r\nBGM=1\r\n");
  EXPECT_EQ(qvtest::ReadFile(dir_ / "other.dat"), std::string(36256, '\0'));
  EXPECT_FALSE(fs::exists(dir_ / "missing.dat"));
  // No load event may appear: the global data behind the link was not taken in.
  EXPECT_EQ(Trace().find(R"("ev":"load")"), std::string::npos);
  // The refusal is told twice, on stderr and as a warning event in the trace.
  EXPECT_NE(Trace().find(R"("ev":"warning","text":")" + (DataFolder() / "save000.dat").string() +
                         " is a link"),
            std::string::npos);
}

TEST_F(DesktopRun, NamedSaveFoldersWinOverTheDefault) {
  setenv("QV_SAVE_DIR", (dir_ / "env").c_str(), 1);
  ASSERT_EQ(Play().exitCode, 0);
  EXPECT_TRUE(fs::exists(dir_ / "env/save000.dat"));
  // QV_SAVE_DIR is still set here, so the option has to win over it and not just over the default.
  ASSERT_EQ(Play("100 quit\n", {"--save-dir", (dir_ / "option").string()}).exitCode, 0);
  EXPECT_TRUE(fs::exists(dir_ / "option/save000.dat")) << "--save-dir before QV_SAVE_DIR";
  // With a folder named in either way, the default data folder is not even created.
  EXPECT_FALSE(fs::exists(dir_ / "data"));
}

// A lock that cannot be made would let two copies write the same saves: the player refuses to play.
TEST(QvplayInstances, ALockThatCannotBeMadeEndsTheWindowedPlayerBeforeItWrites) {
  // No fixture is needed: --save-dir names the folder, and the run is meant to end before it
  // plays. Without --headless this is the windowed player, which takes the lock.
  qvtest::TempDir dir;
  std::filesystem::create_directories(dir / "game/Script");
  std::filesystem::create_directories(dir / "save");
  const std::string game = (dir / "game").string();
  const std::string save = (dir / "save").string();
  // LockPath gives the same path the player will use for this pair of save and game folder, so the
  // link sits exactly where the lock file should go. Its target does not exist.
  std::filesystem::create_symlink(dir / "elsewhere", InstanceLock::LockPath(save, game));
  const qvtest::ProcessResult r = qvtest::RunProcess(QVPLAY_PATH, {"--save-dir", save, game});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("cannot make the lock file"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("it is a link"), std::string::npos) << r.err;
  // Opening the lock through the link would have created this file.
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
  EXPECT_FALSE(std::filesystem::exists(dir / "save/System.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir / "save/save000.dat"));
}

TEST_F(DesktopRun, AFolderThatIsNotAGameIsRefusedAndNothingIsWritten) {
  const fs::path documents = dir_ / "Documents";
  qvtest::WriteFile(documents / "letter.txt", "hello");
  // A Graphic folder alone, although games have one too, must not make this a game folder.
  fs::create_directories(documents / "Graphic");
  const auto before = Contents(documents);
  // --run-ms ends the run soon if the folder is accepted after all, so a failure does not hang the
  // test.
  const qvtest::ProcessResult r =
      qvtest::RunProcess(QVPLAY_PATH, {"--headless", "--run-ms", "100", documents.string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("is not a game folder: it holds no Script folder or Script.pak"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Contents(documents), before);
  EXPECT_FALSE(fs::exists(dir_ / "data"));
}

TEST_F(DesktopRun, ARefusedStartMakesNoFolder) {
  struct Case {
    const char* name;
    std::vector<std::string> saveDir;
  };
  // The same refusal is tried with a named save folder and with the default one, since each is a
  // different folder that could be made too early.
  const Case cases[] = {{"named", {"--save-dir", (dir_ / "saves").string()}}, {"default", {}}};
  for (const Case& c : cases) {
    // The events file does not exist, which is the reason for the refusal. It must be noticed
    // before the save folder or the trace file is created.
    std::vector<std::string> args = {"--headless", "--events", (dir_ / "missing.txt").string(),
                                     "--trace", (dir_ / "trace.jsonl").string()};
    args.insert(args.end(), c.saveDir.begin(), c.saveDir.end());
    args.push_back(game_.string());
    const qvtest::ProcessResult r = qvtest::RunProcess(QVPLAY_PATH, args);
    EXPECT_EQ(r.exitCode, 2) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "saves")) << c.name;
    EXPECT_FALSE(fs::exists(dir_ / "data")) << c.name;
    EXPECT_FALSE(fs::exists(dir_ / "trace.jsonl")) << c.name;
  }
}

TEST_F(DesktopRun, AStopSignalClosesWithoutAskingAndKeepsBothFiles) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // Clears what the previous signal's run left: an old up.png would make Start return before the
    // new run is up, and old saves would pass for files written by this one.
    fs::remove_all(dir_ / "shots");
    fs::remove_all(DataFolder());
    const pid_t pid = Start();
    ASSERT_TRUE(fs::exists(dir_ / "shots/up.png")) << "the run never started";
    kill(pid, signal);
    int status = 0;
    // Waits for the player to finish writing and also reaps it, so no zombie stays behind.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The player must catch the signal and exit by itself; a signal left to its default action
    // would kill it before it could save.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    // Follows the shell's convention: SIGHUP (1) gives 129, SIGINT (2) gives 130 and SIGTERM (15)
    // gives 143.
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_EQ(fs::file_size(DataFolder() / "save000.dat"), 36256u) << signal;
    EXPECT_TRUE(fs::exists(DataFolder() / "System.ini")) << signal;
    EXPECT_EQ(Trace().find("msgbox"), std::string::npos) << "no question is asked";
  }
}

TEST_F(DesktopRun, ASecondStopSignalEndsThePlayerAtOnce) {
  const pid_t pid = Start();
  ASSERT_TRUE(fs::exists(dir_ / "shots/up.png")) << "the run never started";
  // Two different signals, so that the second is not merged into the first while pending.
  kill(pid, SIGINT);
  // Sent at once, while the orderly close begun by the first signal can still be under way.
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The opposite of the test above: the process must die from a signal, not reach its own exit.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
  // Two pending signals may be delivered in either order, so either one can be the second, which
  // ends the process.
  EXPECT_TRUE(WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM) << WTERMSIG(status);
}

TEST_F(DesktopRun, AFontFileThatCannotBeOpenedIsToldAndTheInstalledOneServes) {
  qvtest::WriteFile(dir_ / "not-a-font.ttf", "plain text");
  // A path with no file and a file that is no font lead to the same message, and in both cases the
  // run still succeeds.
  for (const std::string& font :
       {(dir_ / "missing.ttf").string(), (dir_ / "not-a-font.ttf").string()}) {
    qvtest::ProcessResult r = Play("100 quit\n", {"--font", font});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("cannot open the font file '" + font +
                         "' (missing or not a scalable font); using the installed Japanese Gothic"),
              std::string::npos)
        << r.err;
    // The same font is now named by the environment instead of the option and must be handled
    // alike.
    setenv("QV_FONT", font.c_str(), 1);
    r = Play();
    // Removed at once, so that the next pass tests --font without the variable set.
    unsetenv("QV_FONT");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("cannot open the font file '" + font), std::string::npos) << r.err;
  }
}

// A font that would block the start or draw every message empty is passed over for the installed
// Japanese Gothic, with the reason.
TEST_F(DesktopRun, AFontFileThatCannotServeIsToldAndTheInstalledOneServes) {
  // A real font that opens without trouble but has no Japanese glyphs, so it gets past the checks
  // for files that cannot be opened.
  const fs::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ASSERT_TRUE(fs::exists(latin)) << "scripts/setup installs fonts-dejavu-core";
  // The fifo has no writer, so opening it to read would block; the player has to look at the kind
  // of file first.
  ASSERT_EQ(mkfifo((dir_ / "fifo.ttf").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.ttf");
  const struct {
    fs::path font;
    const char* why;
  } cases[] = {
      {latin, "(it has no glyph for \xE3\x81\x82 (U+3042), so Japanese text would not show)"},
      {dir_ / "fifo.ttf", "(it is not a regular file)"},
      {dir_ / "folder.ttf", "(it is not a regular file)"},
  };
  for (const auto& c : cases) {
    const qvtest::ProcessResult r = Play("100 quit\n", {"--font", c.font.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The wording is "cannot use" with a reason of its own, unlike the "cannot open" for files
    // that are missing or no font.
    EXPECT_NE(r.err.find("cannot use the font file '" + c.font.string() + "' " + c.why +
                         "; using the installed Japanese Gothic"),
              std::string::npos)
        << r.err;
  }
}

TEST_F(DesktopRun, WithoutAJapaneseFaceThePlayerSaysSoAndEnds) {
  // A fontconfig set-up that knows no fonts at all.
  qvtest::WriteFile(dir_ / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  // The child's fontconfig reads this file in place of the system's set-up. TearDown removes the
  // variable, or later runs would find no fonts either.
  setenv("FONTCONFIG_FILE", (dir_ / "fonts.conf").c_str(), 1);
  const qvtest::ProcessResult r = Play();
  // This failure has its own exit code, apart from the 1 and 2 of the refusals tested above.
  EXPECT_EQ(r.exitCode, 4) << r.err;
  EXPECT_NE(r.err.find("No installed font has Japanese characters"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("fonts-ipafont-gothic"), std::string::npos) << r.err;
  // The literal stops before the closing quote of the text, since the message goes on to name a
  // package to install.
  EXPECT_NE(Trace().find(R"("ev":"msgbox","text":"No installed font has Japanese characters)"),
            std::string::npos)
      << Trace();
  EXPECT_NE(Trace().find("fonts-ipafont-gothic"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "data")) << "nothing is written";
}

TEST_F(DesktopRun, TheVersionIsShownByBothProgramsAndTheVersionBox) {
  for (const char* program : {QVPLAY_PATH, QVTOOL_PATH}) {
    const qvtest::ProcessResult r = qvtest::RunProcess(program, {"--version"});
    EXPECT_EQ(r.exitCode, 0);
    // QV_VERSION is joined to the literals beside it by the compiler, so it must be a string
    // literal macro. The output has to match in full, with one line and nothing else.
    EXPECT_EQ(r.out, fs::path(program).filename().string() + " " QV_VERSION "\n");
  }
  // Menu command 115 brings up the version box, which the headless run records as a msgbox event.
  ASSERT_EQ(Play("50 menu 115\n100 quit\n").exitCode, 0);
  EXPECT_NE(Trace().find(R"("ev":"msgbox","text":"QV engine )" QV_VERSION), std::string::npos)
      << Trace();
}

}  // namespace
}  // namespace qv
