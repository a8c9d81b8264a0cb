// The effect engine: rule images, and the checkerboard frames of cross-fades and rule wipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/BlitRows.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVEffect16.h"
#include "support/ProgramState.h"
#include "support/ScreenFixtures.h"

namespace {

using qv::PackRGB565;
using qv::QVDIBBuf16;
using qv::QVEffect16;

// Drives the effect engine frame by frame and compares the output surface with hand-worked values
// or with the mixing formula. A frame between the end levels updates one half of a checkerboard,
// chosen by a parity in qv::screenState, and then flips that parity; cross-fades and rule wipes
// have separate ones. Since the other half keeps its old pixels, the tests set or read the parity
// before a call to know which pixels to check. A wipe also needs a rule image, loaded through a
// stream, that gives a threshold for each pixel.
constexpr int kW = QVEffect16::kWidth;
constexpr int kH = QVEffect16::kHeight;

// Gives each test a fresh engine, reset program state and three full frames: black to start from,
// white to go to, and an output.
class Effect : public testing::Test {
 protected:
  void SetUp() override {
    qv::BuildBlendTables();
    effect = std::make_unique<QVEffect16>();
    qvtest::ResetProgramState();
    Fill(from, 0, 0, 0);
    Fill(to, 255, 255, 255);
    // The colour (1, 2, 3) lies below the first step of every channel and so packs to 0x0000.
    Fill(out, 1, 2, 3);
  }
  static void Fill(QVDIBBuf16& s, uint8_t r, uint8_t g, uint8_t b) {
    s.Create(kW, kH, 0);
    qv::FillColour(s, r, g, b);
  }
  static uint16_t At(const QVDIBBuf16& s, int x, int y) { return *s.PixelPtr(x, y); }
  // A rule image whose threshold at (x, y) is ruleOf(x, y).
  void LoadRule(const std::function<uint8_t(int, int)>& ruleOf) {
    qvtest::PutBytes(stream, qvtest::MakeQvg(0, kW, kH, ruleOf));
    effect->LoadRule(stream);
  }

  std::unique_ptr<QVEffect16> effect;  // made once the blend tables are there
  QVDIBBuf16 from, to, out;
  qv::QVMemoryStream stream;
};

TEST_F(Effect, CopyFrameCopiesTheWholeFrame) {
  qvtest::RandomSurface(from, kW, kH, false, 7);
  QVEffect16::CopyFrame(from, out);
  // A row of 640 pixels takes 1280 bytes and needs no padding, so the frames can be compared as
  // one block.
  EXPECT_EQ(0, std::memcmp(from.Pixels(), out.Pixels(), 640 * 480 * 2));
}

TEST_F(Effect, EndLevelsCopyAWholeFrameAndKeepTheParity) {
  for (auto frame : {&QVEffect16::CrossFadeFrame, &QVEffect16::RuleFrame}) {
    ((*effect).*frame)(from, to, out, 255);
    // Pixels 0 and 1 lie in opposite halves of the checkerboard, so both being white shows that
    // level 255 copies the whole frame in one call.
    for (int i : {0, 1, 640 * 480 - 1}) EXPECT_EQ(out.Pixels()[i], 0xFFFF);
    ((*effect).*frame)(from, to, out, 0);
    for (int i : {0, 1, 640 * 480 - 1}) EXPECT_EQ(out.Pixels()[i], 0x0000);
  }
  EXPECT_EQ(qv::screenState.crossFadeParity, 0);
  EXPECT_EQ(qv::screenState.ruleParity, 0);
}

TEST_F(Effect, CrossFadeUpdatesOneCheckerboardHalfPerFrame) {
  // Level 128 between black and white gives 128 in each channel, which packs to 0x8410. With
  // parity 0 the pixels whose x + y is even change, such as (639, 479) with the sum 1118.
  effect->CrossFadeFrame(from, to, out, 128);
  EXPECT_EQ(qv::screenState.crossFadeParity, 1);
  const uint16_t untouched = PackRGB565(1, 2, 3);
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {639, 479}, {2, 0}}) {
    EXPECT_EQ(At(out, x, y), 0x8410) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {638, 479}}) {
    EXPECT_EQ(At(out, x, y), untouched) << x << "," << y;
  }
  // The next frame at the same level does the other half, so every pixel was updated once.
  Fill(from, 0, 0, 0);
  effect->CrossFadeFrame(from, to, out, 128);
  EXPECT_EQ(qv::screenState.crossFadeParity, 0);
  for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(out.Pixels()[i], 0x8410) << i;
  EXPECT_EQ(qv::screenState.ruleParity, 0) << "the wipes keep a parity of their own";
}

TEST_F(Effect, CrossFadeMixesEachChannel) {
  struct Case {
    uint16_t from, to;
    uint8_t level;
    uint16_t expected;
  } cases[] = {
      // mul(191, 255) = 191 of red stays, mul(64, 255) = 64 of blue arrives.
      {PackRGB565(255, 0, 0), PackRGB565(0, 0, 255), 64, PackRGB565(191, 0, 64)},
      {PackRGB565(0, 255, 0), PackRGB565(0, 255, 0), 17, PackRGB565(0, 255, 0)},
      {0x0000, 0xFFFF, 1, PackRGB565(1, 1, 1)},
      {0xFFFF, 0x0000, 254, PackRGB565(1, 1, 1)},
      // Expanded channels: red 8 (0x0800) widens to 8, green 4 to 4.
      {PackRGB565(8, 4, 8), PackRGB565(200, 100, 50), 100,
       PackRGB565(qv::Mul(155, 8) + qv::Mul(100, 206), qv::Mul(155, 4) + qv::Mul(100, 101),
                  qv::Mul(155, 8) + qv::Mul(100, 49))},
  };
  for (const Case& c : cases) {
    from.Pixels()[0] = c.from;
    to.Pixels()[0] = c.to;
    // Pixel 0 belongs to the even half, and the frame before has flipped the parity. Without this
    // reset every second case would read a pixel that was not updated.
    qv::screenState.crossFadeParity = 0;
    effect->CrossFadeFrame(from, to, out, c.level);
    EXPECT_EQ(out.Pixels()[0], c.expected) << "level " << int{c.level};
  }
}

// Per channel mul(255 - w, from) + mul(w, to) of the widened channels, packed again.
uint16_t Formula(uint16_t from, uint16_t to, uint8_t w) {
  const auto mix = [w](uint8_t f, uint8_t t) {
    return static_cast<uint8_t>(qv::Mul(static_cast<uint8_t>(255 - w), f) + qv::Mul(w, t));
  };
  return PackRGB565(mix(qv::Red8(from), qv::Red8(to)), mix(qv::Green8(from), qv::Green8(to)),
                    mix(qv::Blue8(from), qv::Blue8(to)));
}

TEST_F(Effect, FramesMatchTheChannelFormulaAtEveryLevel) {
  qvtest::RandomSurface(from, kW, kH, false, 11);
  qvtest::RandomSurface(to, kW, kH, false, 12);
  // The rule value of row y is y % 256, so the rows of a wipe frame take many weights.
  LoadRule([](int, int y) { return static_cast<uint8_t>(y); });
  // The step of 997 samples the frame instead of testing every pixel; being odd, it lands in the
  // two halves by turns, and it moves through rows and columns together.
  const auto check = [&](const char* what, uint8_t parity, const auto& weightOfRow) {
    for (int i = 0; i < kW * kH; i += 997) {
      const int x = i % kW, y = i / kW;
      // The other half still shows an earlier frame with another weight, so it cannot be compared
      // with this level.
      if ((x + y) % 2 != parity) continue;
      ASSERT_EQ(out.Pixels()[i], Formula(from.Pixels()[i], to.Pixels()[i], weightOfRow(y)))
          << what << " pixel " << x << "," << y;
    }
  };
  // Every third level, the last one too: each level builds its own tables.
  for (int level = 1; level < 255; level += level == 253 ? 1 : 3) {
    const auto l = static_cast<uint8_t>(level);
    // The parity is read before the call because the frame flips it on the way out.
    const uint8_t fadeHalf = qv::screenState.crossFadeParity;
    effect->CrossFadeFrame(from, to, out, l);
    check("fade", fadeHalf, [&](int) { return l; });
    const uint8_t ruleHalf = qv::screenState.ruleParity;
    effect->RuleFrame(from, to, out, l);
    // The index runs from 2 * 1 - 255 = -253 up to 2 * 254 - 0 = 508, so the table has to be
    // usable on both sides of 0 to 255. It clamps the weight to that range, and y & 255 repeats
    // the byte cast of the rule image.
    check("rule", ruleHalf, [&](int y) { return qv::ClampTable[2 * level - (y & 255)]; });
  }
}

TEST_F(Effect, RuleWeightsFollowTwiceTheLevelMinusTheRule) {
  // Column x holds rule value x (up to 255), so each even pixel of row 0 shows one weight.
  LoadRule([](int x, int) { return static_cast<uint8_t>(std::min(x, 255)); });
  // The weight is twice the level less the rule value, held within 0 to 255. Level 64 and rule 126
  // give 128 - 126 = 2, rule 200 would give -72 and becomes 0, and level 200 with rule 144 gives
  // 256 and becomes 255.
  struct Case {
    uint8_t level;
    int rule;
    uint8_t weight;
  } cases[] = {
      {64, 0, 128},  {64, 200, 0},    {64, 128, 0},    {64, 126, 2}, {128, 0, 255},
      {128, 254, 2}, {200, 144, 255}, {200, 146, 254}, {1, 0, 2},    {254, 254, 254},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.rule % 2, 0) << "row 0 of parity 0 holds the even columns";
    qv::screenState.ruleParity = 0;
    effect->RuleFrame(from, to, out, c.level);
    EXPECT_EQ(At(out, c.rule, 0), PackRGB565(c.weight, c.weight, c.weight))
        << "level " << int{c.level} << " rule " << c.rule;
  }
  // The rule values lie row after row, 640 to a row, so index 641 is column 1 of row 1.
  EXPECT_EQ(effect->Rule()[641], 1);
}

TEST_F(Effect, RuleFramesAlternateHalves) {
  LoadRule([](int, int) { return 0; });
  // With a rule of 0 everywhere the weight is 2 * 32 = 64 for each pixel, so the two halves differ
  // just by which frame reached them.
  effect->RuleFrame(from, to, out, 32);
  EXPECT_EQ(qv::screenState.ruleParity, 1);
  EXPECT_EQ(At(out, 0, 0), PackRGB565(64, 64, 64));
  EXPECT_EQ(At(out, 1, 0), PackRGB565(1, 2, 3));
  effect->RuleFrame(from, to, out, 32);
  EXPECT_EQ(qv::screenState.ruleParity, 0);
  EXPECT_EQ(At(out, 1, 0), PackRGB565(64, 64, 64));
  EXPECT_EQ(qv::screenState.crossFadeParity, 0);
}

TEST_F(Effect, RejectedRuleImagesKeepThePreviousValues) {
  // Before any rule every value is 0: a wipe completes at level 128.
  effect->RuleFrame(from, to, out, 128);
  EXPECT_EQ(At(out, 0, 0), 0xFFFF);

  // This rule holds 0 at index 0 and 1 + 1 = 2 at index 641. The files below hold 9 throughout, so
  // a rejected one that still wrote some values would show.
  LoadRule([](int x, int y) { return static_cast<uint8_t>(x + y); });
  const std::vector<uint8_t> good = qvtest::MakeQvg(0, kW, kH, [](int, int) { return 9; });
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"type 1", qvtest::MakeQvg(1, kW, kH, [](int, int) { return 9; })},
      {"641 wide", qvtest::MakeQvg(0, kW + 1, kH, [](int, int) { return 9; })},
      {"479 high", qvtest::MakeQvg(0, kW, kH - 1, [](int, int) { return 9; })},
      {"magic", good},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
      {"empty", {}},
  };
  // The index 3 must stay that of the "magic" entry; a case inserted above it would move the
  // damage to another file.
  cases[3].file[0] = 'm';
  for (const Case& c : cases) {
    qvtest::PutBytes(stream, c.file);
    effect->LoadRule(stream);
    EXPECT_EQ(effect->Rule()[0], 0) << c.what;
    EXPECT_EQ(effect->Rule()[641], 2) << c.what;
  }
  qvtest::PutBytes(stream, good);
  // The same file without damage is accepted, so the refusals above come from the one thing
  // changed in each.
  effect->LoadRule(stream);
  EXPECT_EQ(effect->Rule()[641], 9);
  EXPECT_EQ(effect->Rule()[640 * 480 - 1], 9) << "the last index byte is read too";
}

TEST_F(Effect, SurfacesOfAnotherSizeAreLeftAlone) {
  QVDIBBuf16 small;
  small.Create(320, 240, 0);
  qv::FillColour(small, 5, 5, 5);
  for (auto frame : {&QVEffect16::CrossFadeFrame, &QVEffect16::RuleFrame}) {
    // Levels 0 and 255 take the path that copies a whole frame and 100 the one that mixes; the
    // size has to be checked ahead of both.
    for (uint8_t level : {0, 100, 255}) {
      ((*effect).*frame)(from, to, small, level);
      ((*effect).*frame)(small, to, out, level);
      EXPECT_EQ(*small.PixelPtr(0, 0), PackRGB565(5, 5, 5));
      EXPECT_EQ(At(out, 0, 0), PackRGB565(1, 2, 3));
    }
  }
}

}  // namespace

// A run of frames of both kinds gives the same pictures and parities on every blit path.
TEST_F(Effect, FramesAreTheSameOnEveryBlitPath) {
  qvtest::RandomSurface(from, kW, kH, false, 21);
  qvtest::RandomSurface(to, kW, kH, false, 22);
  LoadRule([](int x, int y) { return static_cast<uint8_t>(x * 3 + y); });
  // The blit path is shared by the whole program, so the one in use is kept and set again at the
  // end for the tests that follow.
  const qv::BlitPath saved = qv::ActiveBlitPath();
  std::vector<uint16_t> reference;
  for (qv::BlitPath path : qv::kBlitPaths) {
    if (!qv::SetBlitPath(path)) continue;
    // The two parities start apart, so the fades and the wipes begin on opposite halves. Each path
    // needs the same start, or the pictures would differ for that reason alone.
    qv::screenState.crossFadeParity = 0;
    qv::screenState.ruleParity = 1;
    // Half the pixels of a mixed frame are left over from before, so the output must also start
    // the same for each path.
    Fill(out, 1, 2, 3);
    for (int level : {0, 3, 90, 91, 128, 254, 255, 7}) {
      effect->CrossFadeFrame(from, to, out, static_cast<uint8_t>(level));
      effect->RuleFrame(to, from, out, static_cast<uint8_t>(255 - level));
    }
    std::vector<uint16_t> picture(out.Pixels(), out.Pixels() + kW * kH);
    // The parities go in as one more element, so a single comparison covers them too. Six of the
    // eight levels flip each parity, which leaves 0 and 1 as at the start and the value 0 << 1 | 1
    // = 1.
    picture.push_back(
        static_cast<uint16_t>(qv::screenState.crossFadeParity << 1 | qv::screenState.ruleParity));
    // The first path that can be set becomes the reference for the later ones.
    if (reference.empty()) reference = picture;
    EXPECT_TRUE(picture == reference) << "path " << static_cast<int>(path);
  }
  ASSERT_TRUE(qv::SetBlitPath(saved));
}
