// The music wait on the headless clock: sleeping to the time the music is due ends every wait at
// the same virtual time, with the same messages handled at the same times, as rounds of a 1 ms
// sleep and one message each do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BACKENDS/headless/HeadlessPlatform.h"
#include "CLASS/SOUND/BgmTiming.h"
#include "CLASS/SOUND/SoundManager.h"
#include "RUNTIME/FrameTiming.h"
#include "SoundGame.h"

namespace qv {
namespace {

// What a left click does to the music while the wait runs.
enum class OnClick { Nothing, Stop, Replay };

struct Handled {
  uint32_t at;
  MessageId id;
  bool operator==(const Handled&) const = default;
};

struct Outcome {
  bool finished = false;
  uint32_t endMs = 0;
  std::vector<Handled> handled;
};

OnClick onClick = OnClick::Nothing;
std::vector<Handled>* handled = nullptr;

void Handle(const Message& message) {
  handled->push_back({NowMs(), message.id});
  if (message.id == MessageId::Close) RequestQuit();
  if (message.id != MessageId::LeftButtonUp) return;
  if (onClick == OnClick::Stop) StopBgm();
  if (onClick == OnClick::Replay) PlayBgm(1);
}

// The wait as the rounds it stands for.
bool WaitInRounds(int32_t ms) {
  for (;;) {
    if (!PumpOneMessage()) return false;
    const int position = GetBgmPosition();
    if (position == -1 || static_cast<uint32_t>(position) >= static_cast<uint32_t>(ms)) {
      return true;
    }
    Host().SleepMs(1);
  }
}

class MusicWaitTest : public qvtest::SoundGameTest {
 protected:
  // Plays music 1 (5 s, looping) from startMs unless music is off, and waits from playedMs on.
  Outcome Run(bool music, uint32_t startMs, uint32_t playedMs, int32_t ms,
              const std::string& events, OnClick click, bool (*wait)(int32_t)) {
    Outcome outcome;
    HeadlessPlatform platform;
    HeadlessOptions options;
    std::string error;
    EXPECT_TRUE(ParseEventFile(events, options.events, error)) << error;
    EXPECT_TRUE(platform.Open(std::move(options), error)) << error;
    SetHost(&platform);
    timing.Reset();
    onClick = click;
    handled = &outcome.handled;
    SetMessageHandler(&Handle);
    InitSound();
    platform.SleepMs(startMs);
    if (music) PlayBgm(1);
    platform.SleepMs(playedMs);
    outcome.finished = wait(ms);
    outcome.endMs = NowMs();
    ExitSound();
    SetMessageHandler(nullptr);
    handled = nullptr;
    timing.Reset();
    SetHost(&host);
    return outcome;
  }
};

TEST_F(MusicWaitTest, EndsAtTheSameVirtualTimeAsRoundsOfOneMillisecond) {
  const struct {
    const char* name;
    bool music;
    uint32_t startMs, playedMs;
    int32_t ms;
    std::string events;
    OnClick click;
    bool finished;
  } cases[] = {
      {"no music", false, 0, 0, 5000, "", OnClick::Nothing, true},
      {"a time within the piece", true, 0, 0, 1000, "", OnClick::Nothing, true},
      {"started between two buffers", true, 137, 0, 2222, "", OnClick::Nothing, true},
      {"a time already played", true, 0, 900, 300, "", OnClick::Nothing, true},
      {"the piece's last buffer before its loop", true, 0, 4600, 4700, "", OnClick::Nothing, true},
      {"a time the looping piece never reaches", true, 0, 0, 4900, "9000 quit\n", OnClick::Nothing,
       false},
      {"messages on the way", true, 0, 0, 1500, "300 click 1 2\n700 move 3 4\n", OnClick::Nothing,
       true},
      {"until the music stops, stopped by a click", true, 0, 0, -1, "2600 click 5 6\n",
       OnClick::Stop, true},
      {"a click that starts the piece again", true, 0, 0, 2000, "1234 click 7 8\n", OnClick::Replay,
       true},
      {"quitting", true, 0, 0, -1, "1800 quit\n", OnClick::Nothing, false},
  };
  for (const auto& c : cases) {
    const Outcome rounds =
        Run(c.music, c.startMs, c.playedMs, c.ms, c.events, c.click, &WaitInRounds);
    const Outcome slept =
        Run(c.music, c.startMs, c.playedMs, c.ms, c.events, c.click, &WaitBgmPlayed);
    EXPECT_EQ(rounds.finished, c.finished) << c.name;
    EXPECT_EQ(slept.finished, rounds.finished) << c.name;
    EXPECT_EQ(slept.endMs, rounds.endMs) << c.name;
    EXPECT_EQ(slept.handled, rounds.handled) << c.name;
  }
}

}  // namespace
}  // namespace qv
