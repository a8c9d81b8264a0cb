// Fast-forward through qvplay --headless: held Ctrl turns it on while a message waits; messages
// then pass a frame each and transitions are instant, until Enter or a left click ends it; the
// menu's 早送り item turns it on as well.
//
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FixtureGame.h"

namespace {

class FastForward : public testing::Test {
 protected:
  void SetUp() override {
    // Forty messages, each after a 300 ms fade to another colour.
    std::vector<std::string> lines = {"[背景単色](0,0,0)", "[画面更新]"};
    for (int i = 1; i <= 40; ++i) {
      lines.push_back("[背景単色](" + std::to_string(i * 6) + ",0,0)");
      lines.push_back("[画面切替](300)");
      lines.push_back("[台詞表示]");
      lines.push_back("メッセージ>#");
      lines.push_back("[/]");
    }
    game.Script("0000.vns", lines);
  }
  // The "animated" field of each 300 ms fade the game ran, in order.
  std::vector<char> Fades() const {
    std::vector<char> out;
    for (const std::string& line : game.TraceWith(R"("kind":"fade","ms":300)")) {
      out.push_back(line.find(R"("animated":1)") != std::string::npos ? 'a' : 'i');
    }
    return out;
  }
  // Fast-forward ran for several fades and ended, at the latest with the fade after endedAt:
  // animated fades, then instant ones, then none, as the next message waits for a click.
  void ExpectOneRunOfInstantFades(int64_t endedAt) const {
    const std::vector<char> fades = Fades();
    const std::string s(fades.begin(), fades.end());
    const size_t first = s.find('i');
    ASSERT_NE(first, std::string::npos) << s;
    EXPECT_GT(first, 0u) << s;
    EXPECT_GE(s.size() - first, 5u) << "several messages passed: " << s;
    EXPECT_EQ(s.substr(first), std::string(s.size() - first, 'i')) << s;
    EXPECT_LT(s.size(), 40u);
    const std::vector<std::string> last = game.TraceWith(R"("animated":0)");
    const int64_t lastAt = std::stoll(last.back().substr(last.back().find(':') + 1));
    EXPECT_LE(lastAt, endedAt + 40) << "no message passed on its own afterwards";
  }

  qvtest::FixtureGame game;
};

// Ctrl and Enter, held for a while or tapped, each on a fresh game.
struct Keys {
  const char* how;
  const char* events;
};
class FastForwardKeys : public FastForward, public testing::WithParamInterface<Keys> {};

TEST_P(FastForwardKeys, CtrlStartsItAndEnterEndsIt) {
  const auto r = game.Play(std::string("5600 click 300 200\n"
                                       "7500 click 300 300\n") +  // one message by hand
                               GetParam().events,
                           11000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectOneRunOfInstantFades(8800);
  EXPECT_GE(game.TimeOf(R"("animated":0)"), 8500);
}

INSTANTIATE_TEST_SUITE_P(HeldOrTapped, FastForwardKeys,
                         testing::Values(Keys{"Held",
                                              "8500 hold ctrl\n"
                                              "8600 release ctrl\n"  // it stays on
                                              "8800 hold enter\n"
                                              "8900 release enter\n"},
                                         Keys{"Tapped",
                                              "8500 key ctrl\n"
                                              "8800 key enter\n"}),
                         [](const testing::TestParamInfo<Keys>& info) {
                           return std::string(info.param.how);
                         });

TEST_F(FastForward, ALeftClickEndsIt) {
  const auto r = game.Play(
      "5600 click 300 200\n"
      "8500 hold ctrl\n"
      "8600 release ctrl\n"
      "8800 click 300 300\n",
      11000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectOneRunOfInstantFades(8800);
}

TEST_F(FastForward, TheMenuItemTurnsItOn) {
  const auto r = game.Play(
      "5600 click 300 200\n"
      "7500 rclick 600 100\n"
      "7700 click 240 203\n"  // 早送り
      "8000 hold enter\n"
      "8100 release enter\n",
      11000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(game.Traced(R"("from":6,"to":2)"));
  ExpectOneRunOfInstantFades(8000);
  EXPECT_GE(game.TimeOf(R"("animated":0)"), 7700);
}

}  // namespace
