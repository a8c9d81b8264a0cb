// The refresh deadline: frames one period apart, a late frame keeping to the grid, and the
// unpaced and unknown-rate cases.
#include <gtest/gtest.h>

#include <cstdint>

#include "BACKENDS/common/FramePacer.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

TEST(FramePacer, PeriodComesFromTheRefreshRate) {
  const struct {
    int hz;
    uint64_t periodUs;
  } cases[] = {{60, 16667}, {144, 6944}, {50, 20000}, {0, 16667}, {-1, 16667}};
  for (const auto& c : cases) {
    FramePacer pacer;
    pacer.Start(c.hz, true);
    EXPECT_EQ(pacer.PeriodUs(), c.periodUs) << c.hz;
  }
}

TEST(FramePacer, ShowsFramesOneRefreshApart) {
  // Each step: a frame asked for at nowUs, whether it is due, and if shown, the next due time.
  const struct {
    uint64_t nowUs;
    bool due;
    uint64_t nextDueUs;  // after showing it (when due)
  } steps[] = {
      {1000, true, 21000},    // the first frame is due at once
      {1500, false, 21000},   // too soon
      {20999, false, 21000},  // still too soon
      {21400, true, 41000},   // a little late: the grid holds, the next one comes sooner
      {41000, true, 61000},   // on time
      {95000, true, 115000},  // a frame after a pause starts the grid again
  };
  FramePacer pacer;
  pacer.Start(50, true);
  for (const auto& s : steps) {
    EXPECT_EQ(pacer.Due(s.nowUs), s.due) << s.nowUs;
    if (!s.due) continue;
    pacer.Shown(s.nowUs);
    EXPECT_EQ(pacer.DueAtUs(), s.nextDueUs) << s.nowUs;
  }
}

// The first change before its refresh is held; a second one in the same refresh waits for it and
// is shown, with the first.
TEST(FramePacer, HoldsOneChangeARefreshAndMakesTheNextWait) {
  const struct {
    uint64_t nowUs;
    bool held;        // by this change
    uint32_t waitMs;  // when not held: the sleep before it is shown
  } steps[] = {
      {0, false, 0},      // the first frame is shown at once
      {3000, true, 0},    // held for the refresh at 20000
      {5000, false, 15},  // a second change: 15 ms to the refresh, then both are shown
      {20000, true, 0},   // shown at 20000: the next is held for 40000
      {40500, false, 0},  // due: shown at once
      {41000, true, 0},   // held again
      {60000, false, 0},  // and due with the next change, shown at once
  };
  FramePacer pacer;
  pacer.Start(50, true);
  for (const auto& s : steps) {
    const bool held = pacer.Hold(s.nowUs);
    EXPECT_EQ(held, s.held) << s.nowUs;
    if (held) {
      EXPECT_TRUE(pacer.Held()) << s.nowUs;
      continue;
    }
    EXPECT_EQ(pacer.WaitMs(s.nowUs), s.waitMs) << s.nowUs;
    pacer.Shown(s.nowUs + s.waitMs * 1000);
    EXPECT_FALSE(pacer.Held()) << s.nowUs;
  }
  SCOPED_TRACE("a held change falls due at its refresh");
  pacer.Start(50, true);
  pacer.Shown(0);
  ASSERT_TRUE(pacer.Hold(1000));
  EXPECT_FALSE(pacer.HeldDue(19999));
  EXPECT_TRUE(pacer.HeldDue(20000));
}

TEST(FramePacer, UnpacedFramesAreAlwaysDue) {
  FramePacer pacer;
  pacer.Start(60, false);
  pacer.Shown(1000);
  EXPECT_TRUE(pacer.Due(1001));
  EXPECT_FALSE(pacer.Hold(1001));
  EXPECT_EQ(pacer.WaitMs(1001), 0u);
  pacer.Start(60, true);  // starting again forgets the frame shown
  EXPECT_TRUE(pacer.Due(1001));
}

TEST(FramePacer, TheEnvironmentTurnsPacingOff) {
  const struct {
    const char* value;  // nullptr: not set
    bool wanted;
  } cases[] = {{nullptr, true}, {"off", false}, {"on", true}, {"", true}};
  for (const auto& c : cases) {
    qvtest::SetEnvironment("QV_PACING", c.value);
    EXPECT_EQ(PacingWanted(), c.wanted) << (c.value ? c.value : "unset");
  }
  qvtest::SetEnvironment("QV_PACING", nullptr);
}

}  // namespace
}  // namespace qv
