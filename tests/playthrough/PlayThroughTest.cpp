// The demo game played through `qvplay --headless` to each of its four endings, one run per event
// file in events/, on a copy of the built game with a private save folder: frames at chosen
// virtual times against the PNG goldens in golden/ (around the frames' text cells where this
// build's glyphs are not the goldens'), the music heard in the captured sound, the
// road taken in the trace, and the save files. The first night is saved in one run and loaded in
// the next. QV_UPDATE_GOLDENS=1 in the environment writes the goldens anew from the runs' frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "MusicMatch.h"
#include "support/DemoGame.h"
#include "support/GlyphGolden.h"
#include "support/TestSupport.h"
#include "support/WavSamples.h"

namespace {

using nlohmann::json;

const std::filesystem::path kHere = std::filesystem::path(QV_SOURCE_DIR) / "tests" / "playthrough";

// A frame of the run at its virtual time, compared with golden/<golden>.png.
struct Shot {
  uint32_t ms;
  const char* golden;
};

// A stretch of the captured sound and the song heard in it; 0: none of the songs started so far.
struct Music {
  uint32_t fromMs;
  uint32_t ms;
  int song;
  const char* what;
};

struct GameRun {
  const char* events;  // events/<events>.txt
  uint32_t runMs;
  // System.ini switches the screen effects off first, so that the opening passes in its logo
  // wait; the event file switches them on again from the menu bar where it needs them.
  bool effectsOff;
  std::vector<Shot> shots;
  std::vector<Music> music;
  std::vector<const char*> traced;  // parts of trace lines, each found in this order
};

// The gain of a song heard at full volume lies within these (the rest of the capture, effects and
// voices, moves the measure a little); a song not heard stays below kNotHeard.
constexpr double kHeardFrom = 0.8;
constexpr double kHeardTo = 1.25;
constexpr double kNotHeard = 0.5;

class PlayThrough : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qvtest::CopyDemoGame(game_)) << "the demo game is not built";
  }

  // Plays the run into its own folder and checks everything it lists.
  void Play(const GameRun& run) {
    const std::filesystem::path out = dir_ / run.events;
    std::filesystem::create_directories(out);
    // The original's title, whose start button is lit only by the pointer or the keys; a later
    // run keeps what the one before wrote.
    constexpr const char* kOriginalTitle = "[QV]\r\nTITLEHIGHLIGHT=0\r\n";
    if (run.effectsOff) {
      qvtest::WriteFile(saves_ / "System.ini", std::string("[SYS]\r\nEFF=1\r\n") + kOriginalTitle);
    } else if (!std::filesystem::exists(saves_ / "System.ini")) {
      qvtest::WriteFile(saves_ / "System.ini", kOriginalTitle);
    }
    std::vector<std::string> args = {
        "--headless",
        "--events",
        (kHere / "events" / (std::string(run.events) + ".txt")).string(),
        "--save-dir",
        saves_.string(),
        "--trace",
        (out / "trace.jsonl").string(),
        "--audio-out",
        (out / "sound.wav").string(),
        "--run-ms",
        std::to_string(run.runMs),
        "--text-cells"};
    for (const Shot& s : run.shots) {
      args.push_back("--screenshot-at");
      args.push_back(std::to_string(s.ms) + ":" + (out / s.golden).string() + ".png");
    }
    args.push_back(game_.string());
    const qvtest::ProcessResult r = qvtest::RunProcess(QVPLAY_PATH, args);
    ASSERT_EQ(r.exitCode, 0) << run.events << ": " << r.err;

    for (const Shot& s : run.shots) {
      const std::string png = std::string(s.golden) + ".png";
      EXPECT_TRUE(qvtest::MatchesGoldenAroundText(out / png, kHere / "golden" / png,
                                                  qvtest::TestOutputFolder()))
          << run.events << " at " << s.ms << " ms";
    }
    trace_ = qvtest::ReadLines(out / "trace.jsonl");
    ExpectRoad(run);
    ExpectMusic(run, qvtest::MonoOf(qvtest::WavSamples(qvtest::ReadFile(out / "sound.wav"))));
  }

  // A save file as qvtool prints it.
  json Dump(const std::string& file) {
    const qvtest::ProcessResult r =
        qvtest::RunProcess(QVTOOL_PATH, {"save", "dump", (saves_ / file).string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? json::parse(r.out) : json::object();
  }

 private:
  void ExpectRoad(const GameRun& run) const {
    auto at = trace_.begin();
    for (const char* part : run.traced) {
      at = std::find_if(at, trace_.end(),
                        [&](const std::string& l) { return l.find(part) != std::string::npos; });
      EXPECT_NE(at, trace_.end()) << run.events << ": no " << part << " in order in the trace";
      if (at == trace_.end()) return;
    }
  }

  // The songs the engine started, with the virtual time of each start.
  std::vector<std::pair<uint32_t, int>> SongStarts() const {
    std::vector<std::pair<uint32_t, int>> starts;
    for (const std::string& line : trace_) {
      const json e = json::parse(line);
      if (e.value("ev", "") != "sound") continue;
      const std::string call = e.value("call", "");
      if (call == "PlayBgm" || (call == "CrossFadeBgm" && e.value("step", -1) == 0)) {
        const auto t = e["t"].get<uint32_t>();
        const int song = e["number"].get<int>();
        // A cross-fade's first step may come on several frames; its song starts once.
        if (call == "CrossFadeBgm" && !starts.empty() && starts.back().second == song) continue;
        starts.emplace_back(t, song);
      }
    }
    return starts;
  }

  void ExpectMusic(const GameRun& run, const qvtest::Mono& sound) {
    qvtest::Songs songs(game_);
    const std::vector<std::pair<uint32_t, int>> starts = SongStarts();
    for (const Music& m : run.music) {
      // Each song started before the stretch, from its latest start.
      std::map<int, double> presence;
      for (const auto& [t, song] : starts) {
        if (t > m.fromMs) break;
        presence[song] = qvtest::Presence(sound, songs.Song(song), t, m.fromMs, m.ms);
      }
      std::ostringstream all;
      for (const auto& [song, v] : presence) all << " song " << song << ": " << v << ";";
      const std::string where = std::string(run.events) + ", " + std::to_string(m.fromMs) +
                                " ms, " + m.what + ":" + all.str();
      if (m.song != 0) {
        EXPECT_TRUE(presence.contains(m.song)) << where << " never started";
      }
      for (const auto& [song, v] : presence) {
        if (song == m.song) {
          EXPECT_GE(v, kHeardFrom) << where;
          EXPECT_LE(v, kHeardTo) << where;
        } else {
          EXPECT_LT(v, kNotHeard) << where;
        }
      }
    }
  }

  qvtest::TempDir dir_;
  const std::filesystem::path game_ = dir_ / "game";
  const std::filesystem::path saves_ = dir_ / "save";
  std::vector<std::string> trace_;
};

// The first night from a fresh start, saved at the midnight choice; then a new game that loads it
// and takes the postcard's road to the fourth morning. The storm (song 5) is not listed: its wind
// is the same noise as the rain's rumble, which starts with it.
const GameRun kFirstNight = {"first-night",
                             60000,
                             false,
                             {{9000, "title"},
                              {17000, "typewriter"},
                              {18800, "first-message"},
                              {22500, "name-choice"},
                              {26800, "postcard"},
                              {33500, "nightfall"},
                              {43700, "midnight-choice"},
                              {45500, "system-menu"},
                              {47900, "saved"}},
                             {{7700, 2000, 1, "the title"},
                              {13000, 900, 0, "the caption before the first picture"},
                              {16200, 1500, 2, "dusk on the cape"},
                              {28500, 1000, 3, "the keeper's room"},
                              {42700, 2000, 6, "the dark"}},
                             {R"("chosen","item":1,"scene":5)", R"("chosen","item":0,"scene":7)",
                              R"("chosen","item":1,"scene":13)", R"("choice","items":3)",
                              R"("from":6,"to":3)", R"("ev":"msgbox","text":"終了しますか？")"}};

// The loaded choice comes back as the window redraws a page: the speaker's name in black.
const GameRun kTwoLights = {
    "two-lights",
    30000,
    true,
    {{8700, "load-screen"}, {10500, "midnight-restored"}, {14500, "two-lights"}, {21000, "title"}},
    {{9500, 1500, 6, "the dark, back with the game"},
     {13700, 2000, 7, "the fourth morning"},
     {18000, 1000, 0, "the title fading in"},
     {20000, 1500, 1, "the title"}},
    {R"("from":4,"to":2)", R"("chosen","item":2,"scene":60)", R"("args":"83,)",
     R"("from":2,"to":1)"}};

TEST_F(PlayThrough, TheFirstNightSavedAtMidnightAndLoadedIntoTheFourthMorning) {
  Play(kFirstNight);
  const json slot = Dump("save001.dat");
  EXPECT_EQ(slot.value("title", ""), "真夜中の選択");
  EXPECT_EQ(slot.value("date", ""), "2000年01月01日00時00分") << "the headless calendar";
  EXPECT_EQ(slot.value("scriptNumber", -1), 1);
  EXPECT_EQ(slot["flags"], json::array({0})) << "the postcard was read";
  Play(kTwoLights);
  const json global = Dump("save000.dat");
  EXPECT_EQ(global["globalFlags"], json::array({3})) << "the fourth ending";
  EXPECT_EQ(global["globalInts"][0], 1) << "one ending reached";
}

TEST_F(PlayThrough, TheRedLeverInTimeBringsTheDawnLight) {
  Play({"dawn-light",
        66000,
        true,
        {{23000, "midnight-two-items"},
         {27000, "levers"},
         {52200, "dawn-light"},
         {54800, "closing-words"}},
        {{22700, 1300, 6, "the dark"},
         {34700, 2000, 7, "the dawn after the red lever"},
         {62000, 800, 0, "the title fading in"}},
        {R"("chosen","item":0,"scene":20)", R"("choice","items":2,"seconds":10)",
         R"("chosen","item":0,"scene":25)", R"("args":"80,)", R"("from":2,"to":1)"}});
}

TEST_F(PlayThrough, TheLeversLeftAloneBringTheFogHorn) {
  Play({"fog-horn",
        42000,
        true,
        {{31100, "levers-running-out"}, {37700, "fog-horn"}},
        {{34300, 2000, 7, "the second morning"}},
        {R"("choice","items":2,"seconds":10)", R"("chosen","item":-1,"scene":28)", R"("args":"81,)",
         R"("from":2,"to":1)"}});
}

TEST_F(PlayThrough, TheShoreBringsTheLittleLightAndGenRemembersTheNextNight) {
  Play({"little-light",
        42000,
        true,
        {{23700, "shore"}, {34700, "little-light"}, {39900, "gen-remembers"}},
        {{23500, 1300, 4, "the shore"},
         {33900, 1300, 7, "the third morning"},
         {39400, 1300, 2, "dusk on the cape again"}},
        {R"("chosen","item":1,"scene":40)", R"("args":"82,)", R"("from":2,"to":1)",
         R"("args":"2,岬への道")"}});
  const json global = Dump("save000.dat");
  EXPECT_EQ(global["globalFlags"], json::array({2})) << "the third ending";
  EXPECT_EQ(global["globalInts"][0], 1);
}

}  // namespace
