// The frame limiter and the pump on the headless clock.
#include <gtest/gtest.h>

#include "RUNTIME/FrameTiming.h"
#include "support/AppTestHost.h"

namespace qv {
namespace {

// Plays scripted events on a simulated clock and compares when WaitFrame returns and which
// messages reached the handler by then. Start queues the script and installs Record, which adds
// each message with its dispatch time to this list. Tests reset the frame clock before their first
// wait, so deadlines count from that moment. WaitFrame returns true when a quit was requested and
// false when the frame simply ended.
std::vector<std::pair<uint32_t, MessageId>> dispatched;

void Record(const Message& message) { dispatched.emplace_back(NowMs(), message.id); }

class FrameTiming : public qvtest::AppTest {
 protected:
  // The list is global and outlives a test, so it is emptied for each start.
  void Start(const std::string& events) {
    AppTest::Start(events);
    dispatched.clear();
    SetMessageHandler(&Record);
  }
};

TEST_F(FrameTiming, TicksWithFiveMsOfWorkAreSixteenMsApart) {
  for (uint8_t sleep : {0, 1}) {
    Start("");
    SetSleepAllowed(sleep);
    ResetFrameClock();
    EXPECT_FALSE(WaitFrame(16));
    const uint32_t first = NowMs();
    // The wait makes up only the rest of the frame: 5 ms of work leaves 11.
    Host().SleepMs(5);  // the tick's work
    EXPECT_FALSE(WaitFrame(16));
    EXPECT_EQ(NowMs() - first, 16u) << "sleepAllowed " << int{sleep};
  }
}

TEST_F(FrameTiming, ATickLongerThanTheFrameIsFollowedAtOnce) {
  Start("0 click 1 1\n");
  SetSleepAllowed(1);
  ResetFrameClock();
  // 40 ms of work is past the 16 ms deadline, so the clock must not move in the wait, and the
  // click due at 0 stays queued.
  Host().SleepMs(40);
  const uint32_t before = NowMs();
  EXPECT_FALSE(WaitFrame(16));
  EXPECT_EQ(NowMs(), before);
  EXPECT_TRUE(dispatched.empty()) << "no message is pumped when no time is left";
}

TEST_F(FrameTiming, WaitsDispatchMessagesAndEndAtOnceWhenAHandlerQuits) {
  Start("3 click 1 1\n40 close\n");
  SetSleepAllowed(1);
  ResetFrameClock();
  EXPECT_FALSE(WaitFrame(16));
  EXPECT_EQ(NowMs(), 16u);
  // One click event brings two messages, a move to the point and the button's release.
  ASSERT_EQ(dispatched.size(), 2u);
  EXPECT_EQ(dispatched[0].second, MessageId::MouseMove);
  EXPECT_EQ(dispatched[1].second, MessageId::LeftButtonUp);
  SetMessageHandler([](const Message& message) {
    Record(message);
    RequestQuit();
  });
  // The wait could last 1000 ms, but the close event at 40 reaches the handler that requests the
  // quit.
  EXPECT_TRUE(WaitFrame(1000));
  EXPECT_EQ(NowMs(), 40u) << "the wait ends with the handler that quit";
}

// Messages are dispatched at the times of the 1 ms rounds a wait stands for: each at its event's
// time, the ones queued together a millisecond apart; keys and screenshots bring no message.
TEST_F(FrameTiming, AWaitDispatchesEachMessageAtItsTimeAndSleepsInBetween) {
  Start("3 click 1 1\n5 key space\n9 wheel up\n9 menu 7\n30 move 2 2\n");
  SetSleepAllowed(1);
  ResetFrameClock();
  const int before = host().messageWaits;
  EXPECT_FALSE(WaitFrame(16));
  EXPECT_EQ(NowMs(), 16u);
  // Messages go out at 3, 4, 9 and 10, which makes four waits, and the fifth runs from 10 to 16.
  EXPECT_EQ(host().messageWaits - before, 5) << "one wait per message and one for the rest";
  EXPECT_FALSE(WaitFrame(16));
  EXPECT_EQ(NowMs(), 32u);
  const std::vector<std::pair<uint32_t, MessageId>> expected = {{3, MessageId::MouseMove},
                                                                {4, MessageId::LeftButtonUp},
                                                                {9, MessageId::Wheel},
                                                                {10, MessageId::Command},
                                                                {30, MessageId::MouseMove}};
  EXPECT_EQ(dispatched, expected);
}

TEST_F(FrameTiming, AfterQuitWaitsAndPumpsReturnAtOnceDispatchingNothing) {
  Start("0 click 1 1\n");
  ResetFrameClock();
  RequestQuit();
  EXPECT_TRUE(WaitFrame(1000));
  EXPECT_FALSE(PumpOneMessage());
  EXPECT_EQ(NowMs(), 0u);
  EXPECT_TRUE(dispatched.empty());
  EXPECT_TRUE(Host().HasMessage()) << "the waiting messages stay for the main loop";
}

}  // namespace
}  // namespace qv
