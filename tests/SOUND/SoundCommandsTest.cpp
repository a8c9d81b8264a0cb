// The sound commands of group 2 and the wait commands of group 7, run from compiled scripts:
// music by number, stopping with and without a fade, the timed change, the music wait, effects
// with their looping rule, the click and time waits, and quitting in the middle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"
#include "SoundGame.h"

namespace qv {
namespace {

using qvtest::kBgm1;
using qvtest::kBgm2;
using qvtest::kBgm3Pak;
using qvtest::kSe;

// The sound manager's calls seen in the trace, in order.
struct SoundCall {
  // Time of the call on the same clock as host.now, so a test can subtract its own start from it.
  uint32_t t;
  std::string call;
  nlohmann::json line;
};

class SoundCommandsTest : public qvtest::SoundGameTest {
 protected:
  SoundCommandsTest() {
    // The bounds of 1 or 2 ms below and the counts of fade steps rest on this fine step of the
    // clock.
    host.pumpStepMs = 1;
    InitSound();
    SetTraceSink([this](const std::string& line) {
      const nlohmann::json j = nlohmann::json::parse(line);
      if (j["ev"] == "sound") calls.push_back({j["t"], j["call"], j});
    });
  }
  // The sink holds this and writes to calls, so it must go before the members do and before the
  // base destructor runs ExitSound.
  ~SoundCommandsTest() override { SetTraceSink(nullptr); }

  // Compiles the UTF-8 lines and dispatches every command up to the end record.
  void Run(const std::vector<std::string>& lines) {
    std::string source;
    for (const std::string& line : lines) source += Utf8ToSjis(line) + "\r\n";
    source += "\r\n";  // the stream never delivers its last byte
    QVMemoryStream stream;
    stream.Write(source.data(), static_cast<int32_t>(source.size()));
    // Run may be called again within a test: the script is loaded anew, while the music, the clock
    // and the recorded calls carry over.
    script.LoadScript(stream);
    while (script.GetStatus() == ScriptStatus::Run) script.Dispatch();
  }

  // Searches the calls of the whole test, not of the last Run, so counts add up from one Run to
  // the next.
  std::vector<SoundCall> Calls(const std::string& name) const {
    std::vector<SoundCall> found;
    for (const SoundCall& c : calls) {
      if (c.call == name) found.push_back(c);
    }
    return found;
  }

  QVScript script;
  std::vector<SoundCall> calls;
};

TEST_F(SoundCommandsTest, MusicStartsAtOnceAndNeedsItsNumber) {
  Run({"[楽曲演奏](2)"});
  EXPECT_EQ(script.GetStatus(), ScriptStatus::End);
  EXPECT_EQ(GetBgmNumber(), 2);
  ExpectOnly(Next(), kBgm2);
  // Each command lacks an argument: the change, for one, has its time but no number. None of them
  // may disturb music 2.
  Run({"[楽曲演奏]", "[楽曲切替](100)", "[楽曲待機]"});
  EXPECT_EQ(GetBgmNumber(), 2);
  EXPECT_TRUE(Calls("CrossFadeBgm").empty());
  ExpectOnly(Next(), kBgm2);
}

TEST_F(SoundCommandsTest, StoppingWithoutATimeOrWithZeroIsAtOnce) {
  for (const char* stop : {"[楽曲停止]", "[楽曲停止](0)", "[楽曲停止](-5)"}) {
    Run({"[楽曲演奏](1)"});
    const uint32_t before = host.now;
    Run({stop});
    EXPECT_LE(host.now - before, 1u) << stop;
    EXPECT_EQ(GetBgmPosition(), -1) << stop;
    EXPECT_TRUE(Calls("SetBgmVolume").empty()) << stop;
    ExpectSilent(Next());
  }
  EXPECT_EQ(GetBgmNumber(), 1) << "stopping keeps the number";
}

TEST_F(SoundCommandsTest, StoppingOverATimeLowersTheVolumeThenStops) {
  Run({"[楽曲演奏](1)"});
  const uint32_t start = host.now;
  Run({"[楽曲停止](1000)"});
  EXPECT_GE(host.now - start, 1000u);
  EXPECT_LE(host.now - start, 1002u);
  const std::vector<SoundCall> volumes = Calls("SetBgmVolume");
  ASSERT_GE(volumes.size(), 200u);
  // One above the highest volume, so that a first step of 255 passes the check for a fall.
  int last = 256;
  for (const SoundCall& v : volumes) {
    const int volume = v.line["volume"];
    const uint32_t e = v.t - start;
    EXPECT_LT(volume, last) << "each traced step is a change downwards";
    // At 500 ms, for example, 500 * 255 / 1000 is 127, so the volume is 128, give or take 1.
    EXPECT_NEAR(volume, 255 - static_cast<int>(e * 255 / 1000), 1) << "at " << e << " ms";
    last = volume;
  }
  EXPECT_LE(last, 2);
  ASSERT_FALSE(Calls("StopBgm").empty());
  EXPECT_GE(Calls("StopBgm").back().t - start, 1000u);
  EXPECT_EQ(GetBgmPosition(), -1);
}

TEST_F(SoundCommandsTest, AChangeCrossFadesOverItsTime) {
  Run({"[楽曲演奏](1)"});
  const uint32_t start = host.now;
  Run({"[楽曲切替](2000,3)"});
  EXPECT_GE(host.now - start, 2000u);
  EXPECT_LE(host.now - start, 2002u);
  const std::vector<SoundCall> steps = Calls("CrossFadeBgm");
  ASSERT_GE(steps.size(), 250u);
  EXPECT_EQ(steps.front().line["step"], 0);
  EXPECT_EQ(steps.back().line["step"], 255);
  for (const SoundCall& s : steps) EXPECT_EQ(s.line["number"], 3);
  // The first and last calls begin and finish the change; those between follow the elapsed time,
  // so 1000 ms gives 1000 * 255 / 2000 = 127. A repeated step is not traced again, so each line
  // dates from the moment its step was reached.
  for (size_t i = 1; i + 1 < steps.size(); ++i) {
    const int step = steps[i].line["step"];
    EXPECT_EQ(step, static_cast<int>((steps[i].t - start) * 255 / 2000));
  }
  EXPECT_EQ(GetBgmNumber(), 3);
  ExpectOnly(Next(), kBgm3Pak);
}

TEST_F(SoundCommandsTest, TheMusicWaitLastsUntilThePlayedTime) {
  const uint32_t start = host.now;
  Run({"[楽曲待機](5000)"});
  EXPECT_LE(host.now - start, 1u) << "no music: at once";
  Run({"[楽曲演奏](1)", "[楽曲待機](500)"});
  // The position lags by a buffer: 500 ms of play are reported 750 ms after the start.
  EXPECT_GE(host.now - start, 750u);
  // start still dates from before the first wait, so the 1 ms that wait may take counts here too.
  EXPECT_LE(host.now - start, 752u);
  EXPECT_GE(GetBgmPosition(), 500);
}

TEST_F(SoundCommandsTest, AnySecondArgumentMakesAnEffectLoop) {
  const struct {
    const char* line;
    const char* loopName;
  } cases[] = {{"[音波再生](se.ogg,0)", "se.ogg"},
               {"[音波再生](se.ogg,)", "se.ogg"},
               {"[音波再生](se.ogg)", ""}};
  for (const auto& c : cases) {
    // The presence of the second argument decides, not its value: 0 loops, and so does nothing
    // after the comma.
    Run({c.line});
    EXPECT_STREQ(GetLoopSeName().CStr(), c.loopName) << c.line;
    ExpectOnly(Next(), kSe);
  }
  Run({"[音波再生](se.ogg,1)", "[音波停止]"});
  EXPECT_STREQ(GetLoopSeName().CStr(), "");
  ExpectSilent(Next());
  Run({"[音波再生]"});
  // Three cases and the looping call before the stop make 4; the nameless command adds no line.
  EXPECT_TRUE(Calls("PlaySe").size() == 4u) << "no name, no effect";
}

TEST_F(SoundCommandsTest, TheInputWaitStopsTheScriptForAClick) {
  Run({"[入力待機]", "[楽曲演奏](1)"});
  EXPECT_EQ(script.GetStatus(), ScriptStatus::WaitClick);
  EXPECT_EQ(GetBgmNumber(), 0);
  // Stands in for the click. The script goes on behind its wait without being loaded again.
  script.SetStatus(ScriptStatus::Run);
  while (script.GetStatus() == ScriptStatus::Run) script.Dispatch();
  EXPECT_EQ(GetBgmNumber(), 1);
}

TEST_F(SoundCommandsTest, TheTimeWaitWaitsOnlyForTimesAboveZero) {
  const struct {
    const char* line;
    uint32_t waited;
  } cases[] = {
      {"[時間待機](0)", 0}, {"[時間待機](-5)", 0}, {"[時間待機]", 0}, {"[時間待機](120)", 120}};
  for (const auto& c : cases) {
    // A frame wait counts from the end of the one before, so without the reset a case could wait
    // less than its full time.
    ResetFrameClock();
    const uint32_t start = host.now;
    Run({c.line});
    EXPECT_EQ(host.now - start, c.waited) << c.line;
  }
}

TEST_F(SoundCommandsTest, QuittingEndsEveryWaitAtOnceAndLeavesTheChangeUnfinished) {
  Run({"[楽曲演奏](1)"});
  RequestQuit();
  const uint32_t start = host.now;
  // The commands are still dispatched after the quit, but none lets time pass; the change, the
  // fade-out and the time wait alone would otherwise take 3300 ms.
  Run({"[楽曲切替](2000,2)", "[楽曲停止](1000)", "[楽曲待機](500)", "[時間待機](300)"});
  EXPECT_EQ(host.now, start);
  EXPECT_EQ(GetBgmNumber(), 1) << "the change never finished";
  EXPECT_TRUE(Calls("StopBgm").empty());
  ExpectOnly(Next(), kBgm1);  // the new music waits muted on the other channel
}

}  // namespace
}  // namespace qv
