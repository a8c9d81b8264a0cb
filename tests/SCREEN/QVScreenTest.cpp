// The screen module: start-up, the frame pipeline, parking the screen and the interface images.
#include <gtest/gtest.h>

#include <algorithm>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "RUNTIME/Present.h"
#include "support/ProgramState.h"
#include "support/ScreenFixtures.h"
#include "support/TestHost.h"

namespace {

using qv::PackRGB565;
using qv::QVMemoryStream;

// Runs the screen module as a program would, with a test host that records what is presented.
// Backgrounds and sprites are set first, ComposeSprites draws them into the composition, and
// ShowComposition or ComposeToNext carries that to the screen surface or the next buffer.
// PresentScreen then hands the screen surface to the host. The module keeps its state in globals,
// so the fixture resets it and pairs InitScreen with ExitScreen around each test. Images come from
// one shared stream that the helper refills.
class Screen : public testing::Test {
 protected:
  void SetUp() override {
    qvtest::ResetProgramState();
    qv::InitScreen();
  }
  void TearDown() override {
    qv::ExitScreen();
    qvtest::ResetProgramState();
  }

  // A w x h type-1 .qvg of one palette colour (index i gives (i, 255 - i, i / 2)), opaque.
  QVMemoryStream& Image(int w, int h, uint8_t index, uint8_t alpha = 0) {
    qvtest::PutBytes(
        stream, qvtest::MakeQvg(
                    1, w, h, [=](int, int) { return index; }, [=](int, int) { return alpha; }));
    // The stream is a member and the next call replaces its contents, so the image must be loaded
    // before another one is made.
    return stream;
  }
  // Predicts the colour that the palette gives an index: 200 becomes (200, 55, 100) before
  // packing.
  static uint16_t Colour(uint8_t index) {
    return PackRGB565(index, static_cast<uint8_t>(255 - index), static_cast<uint8_t>(index / 2));
  }
  static uint16_t At(int x, int y) { return *qv::screenSurface().PixelPtr(x, y); }
  static bool All(const qv::QVDIB16& s, uint16_t colour) {
    return std::all_of(s.Pixels(), s.Pixels() + s.SizePixels(),
                       [&](uint16_t p) { return p == colour; });
  }

  // As a member the host exists before SetUp runs and outlives TearDown, so it is there for the
  // whole life of the screen module.
  qvtest::TestHost host;
  QVMemoryStream stream;
};

TEST_F(Screen, StartsBlackWithTheScreenSurfacePresented) {
  // White goes on the screen first, so the black found afterwards must have come from the
  // composition and not from a screen that nobody touched.
  qv::FillScreen(255, 255, 255);
  qv::ComposeSprites();
  qv::ShowComposition();
  EXPECT_TRUE(All(qv::screenSurface(), 0));
  EXPECT_EQ(qv::screenSurface().GetWidth(), 640);
  EXPECT_FALSE(qv::nextBuffer().HasAlpha());
  EXPECT_EQ(qv::prevBuffer().GetHeight(), 480);
  EXPECT_EQ(qv::mainText().LineHeight(), 20);
  EXPECT_EQ(qv::smallText().LineHeight(), 9);
  qv::PresentScreen();
  ASSERT_EQ(host.presents.size(), 1u);
  // The host gets the address of the surface itself, not a copy, and a pitch counted in pixels
  // rather than bytes.
  EXPECT_EQ(host.presents[0].pixels, qv::screenSurface().Pixels());
  EXPECT_EQ(host.presents[0].pitch, 640);

  qv::ExitScreen();
  qv::PresentScreen();
  EXPECT_EQ(host.presents.size(), 1u) << "nothing to present once the screen is gone";
  // TearDown calls ExitScreen again, so the module is started once more to keep the calls in
  // pairs.
  qv::InitScreen();
}

TEST_F(Screen, Background) {
  qv::SetBackgroundColour(10, 20, 30);
  qv::HideBackground();
  qv::FillScreen(1, 1, 1);
  qv::ComposeSprites();
  qv::ShowComposition();
  EXPECT_EQ(At(5, 5), PackRGB565(0, 0, 0)) << "hidden: the composition keeps what it had";
  // Setting a colour also brings a hidden background back, without a separate call to show it.
  qv::SetBackgroundColour(10, 20, 30);
  qv::ComposeSprites();
  qv::ShowComposition();
  EXPECT_TRUE(All(qv::screenSurface(), PackRGB565(10, 20, 30)));

  qv::LoadBackground("bg", Image(640, 480, 200));
  // Effect 2 inverts the picture, so the expected value is 255 less each widened channel.
  qv::SetBackgroundEffect(2);
  qv::ComposeSprites();
  qv::ComposeToNext();
  const uint16_t c = Colour(200);
  EXPECT_EQ(*qv::nextBuffer().PixelPtr(639, 479),
            PackRGB565(255 - qv::Red8(c), 255 - qv::Green8(c), 255 - qv::Blue8(c)));
  qv::SetBackgroundTint(0, 0, 0, 0);  // ignored: the picture already has its effect
  // A plain colour replaces the picture along with its effect, so the next tint is accepted. With
  // 0 as its last argument the tint covers the black completely.
  qv::SetBackgroundColour(0, 0, 0);
  qv::SetBackgroundTint(255, 255, 255, 0);
  qv::ComposeSprites();
  qv::ComposeToNext();
  EXPECT_TRUE(All(qv::nextBuffer(), 0xFFFF));
}

TEST_F(Screen, SpritesForwardToTheSet) {
  qv::LoadSprite(3, "a", Image(10, 10, 50));
  // The zoom stretches the 10 by 10 image to 20 by 30. Placed at (100, 100) it covers columns 100
  // to 119 and rows 100 to 129, so (120, 130) is just outside.
  qv::ZoomSprite(3, 20, 30);
  EXPECT_EQ(qv::GetSpriteWidth(3), 20);
  EXPECT_EQ(qv::GetSpriteHeight(3), 30);
  qv::SetSpritePosition(3, 100, 100);
  qv::SetTextSprite(4, "\x82\xA0", 0, 255, 255, 255);
  EXPECT_EQ(qv::GetSpriteWidth(4), 22);
  qv::ComposeSprites();
  qv::ShowComposition();
  EXPECT_EQ(At(100, 100), Colour(50));
  EXPECT_EQ(At(119, 129), Colour(50));
  EXPECT_EQ(At(120, 130), 0);
  qv::HideSprite(-1);
  qv::ComposeSprites();
  qv::ShowComposition();
  EXPECT_EQ(At(100, 100), Colour(50)) << "nothing visible: the composition is as it was";
  qv::QVSpriteRecord r;
  // Hiding a sprite does not erase its record, which can still be read here.
  qv::GetSpriteRecord(3, r);
  EXPECT_EQ(r.mode, 3);
}

TEST_F(Screen, ParkingAndRestoring) {
  qv::FillScreen(255, 0, 0);
  qv::SaveScreenToPrev();
  qv::FillScreen(0, 255, 0);
  qv::SaveScreenToNext();
  qv::FillScreen(0, 0, 255);
  qv::RestoreRectFromPrev(10, 10, 5, 5);
  // The rectangle is clipped on two sides: columns -3 to 1 leave 0 and 1, and rows 470 to 519 end
  // at 479.
  qv::RestoreRectFromNext(-3, 470, 5, 50);
  EXPECT_EQ(At(10, 10), PackRGB565(255, 0, 0));
  EXPECT_EQ(At(14, 14), PackRGB565(255, 0, 0));
  EXPECT_EQ(At(15, 14), PackRGB565(0, 0, 255));
  EXPECT_EQ(At(1, 479), PackRGB565(0, 255, 0));
  EXPECT_EQ(At(2, 479), PackRGB565(0, 0, 255));
  qv::RestoreFromPrev();
  EXPECT_TRUE(All(qv::screenSurface(), PackRGB565(255, 0, 0)));
  qv::FillNext(1, 2, 3);
  EXPECT_TRUE(All(qv::nextBuffer(), PackRGB565(1, 2, 3)));
}

TEST_F(Screen, ClickCursorRestoresTheBackgroundExactly) {
  // Random pixels make a background on which a shifted or partly restored rectangle cannot pass
  // unnoticed.
  qvtest::RandomSurface(qv::compositionBuffer(), 640, 480, false, 21);
  qv::ShowComposition();
  std::vector<uint16_t> before(qv::screenSurface().Pixels(),
                               qv::screenSurface().Pixels() + qv::screenSurface().SizePixels());
  // Alpha counts the other way round here, 0 being opaque. Column 0 is therefore solid, and column
  // 15 with 15 * 17 = 255 is invisible.
  qvtest::PutBytes(stream, qvtest::MakeQvg(
                               1, 16, 24, [](int x, int) { return static_cast<uint8_t>(x); },
                               [](int x, int) { return static_cast<uint8_t>(x * 17); }));
  qv::LoadClickCursor(stream);
  for (auto [x, y] : {std::pair{600, 440}, {630, 470}, {-5, -5}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    host.presents.clear();
    // This call comes before the drawing because it has to save the pixels that the cursor will
    // cover.
    qv::PrepareClickCursor(x, y);
    qv::DrawClickCursor(x, y, 0);
    if (x >= 0) {
      EXPECT_EQ(At(x, y), Colour(0)) << "the opaque column of the cursor";
    }
    ASSERT_EQ(host.presents.size(), 1u);
    // The present is the cursor's rectangle clipped to the back buffer.
    EXPECT_EQ(host.presents[0].srcX, std::max(x, 0));
    // At x = 630 the 16 columns would end at 646, so 640 - 630 = 10 are presented. At x = -5 the
    // columns 0 to 10 remain, which makes 11.
    EXPECT_EQ(host.presents[0].w, std::min(x + 16, 640) - std::max(x, 0));
    EXPECT_EQ(host.presents[0].h, std::min(y + 24, 480) - std::max(y, 0));
    // A last argument of 1 puts the saved pixels back instead of drawing, and the whole surface
    // must then match the copy taken at the start.
    qv::DrawClickCursor(x, y, 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), qv::screenSurface().Pixels()));
  }
}

TEST_F(Screen, ChoiceAndSlotFramePlaces) {
  qv::LoadChoiceFrame(Image(300, 10, 90));
  struct Case {
    int count;
    int frames;
  };
  // The count is held within 0 to 5: seven choices draw five frames and -4 draws none.
  for (const Case& c : {Case{7, 5}, Case{5, 5}, Case{2, 2}, Case{0, 0}, Case{-4, 0}}) {
    qv::FillScreen(0, 0, 0);
    qv::DrawChoiceFrames(c.count);
    for (int i = 0; i < 5; ++i) {
      // The frames are centred and 53 rows apart. A width of 300 leaves (640 - 300) / 2 = 170 on
      // the left, so the last column is 469.
      const int y = 35 + 53 * i;
      EXPECT_EQ(At(170, y), i < c.frames ? Colour(90) : 0) << c.count << " frame " << i;
      EXPECT_EQ(At(169, y), 0);
      EXPECT_EQ(At(469, y + 9), i < c.frames ? Colour(90) : 0);
      EXPECT_EQ(At(470, y), 0);
    }
  }
  qv::FillScreen(0, 0, 0);
  qv::DrawSlotFrames();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(At(10, 75 + 60 * i), Colour(90)) << "left column x = 10";
    EXPECT_EQ(At(9, 75 + 60 * i), 0);
    // The right column of slots sits 15 rows lower than the left one, at 90 against 75, with the
    // same step of 60.
    EXPECT_EQ(At(330, 90 + 60 * i), Colour(90)) << "right column x = 330";
    EXPECT_EQ(At(330, 89 + 60 * i), 0);
  }
  // An odd width halves by an arithmetic shift.
  qv::LoadChoiceFrame(Image(641, 2, 90));
  qv::FillScreen(0, 0, 0);
  qv::DrawChoiceFrames(1);
  // The half of 640 - 641 becomes -1, so the frame starts one column off the screen and is
  // clipped, and column 0 is still covered.
  EXPECT_EQ(At(0, 35), Colour(90));
}

TEST_F(Screen, LitFramesAddTheFrameAgain) {
  qv::LoadChoiceFrame(Image(300, 10, 90));
  const uint16_t frame = Colour(90);
  qv::QVDIBBuf16 expectedChoice, expectedSlot, f;
  qvtest::MakeSurface(
      f, 1, 1, [&](int, int) { return frame; }, [](int, int) { return 0; });
  qvtest::MakeSurface(expectedChoice, 1, 1, [&](int, int) { return frame; });
  // The expected colours come from the same blits on single pixels. A lit choice is the plain
  // frame with itself added at level 128, a lit slot the frame added in full.
  qv::BltAddLevel(f, expectedChoice, 0, 0, 1, 1, 0, 0, 128);
  qvtest::MakeSurface(expectedSlot, 1, 1, [&](int, int) { return frame; });
  qv::BltAdd(f, expectedSlot, 0, 0, 1, 1, 0, 0);
  qv::DrawChoiceFramesLit(3);
  // Three choices light the frames at 35, 88 and 141. The row 35 + 159 = 194 would belong to a
  // fourth and stays black.
  EXPECT_EQ(At(200, 35 + 106), *expectedChoice.PixelPtr(0, 0));
  EXPECT_EQ(At(200, 35 + 159), 0);
  qv::DrawSlotFramesLit();
  EXPECT_EQ(At(10, 375), *expectedSlot.PixelPtr(0, 0));
}

TEST_F(Screen, WindowMenuAndCountdown) {
  qv::LoadWindowImage(Image(640, 160, 30));
  qv::LoadMenuImage(Image(100, 50, 60, 255));  // invisible
  qv::DrawWindowImage();
  qv::DrawMenuImage();
  EXPECT_EQ(At(0, 319), 0);
  // The window image sits at the bottom, so its 160 rows begin at 480 - 160 = 320.
  EXPECT_EQ(At(0, 320), Colour(30));
  EXPECT_EQ(At(639, 479), Colour(30));
  EXPECT_EQ(At(0, 0), 0);

  // Red level 0 under the threshold: tinted towards (128, 0, 64).
  qv::LoadCountdownImage(Image(4, 4, 0));
  qv::FillScreen(255, 255, 255);
  // A pixel is drawn when its red level is below the threshold. Red 0 is not below 0, so this call
  // changes nothing, while a threshold of 1 shows the image.
  qv::DrawCountdown(0);
  EXPECT_EQ(At(5, 5), 0xFFFF);
  qv::DrawCountdown(1);
  EXPECT_EQ(At(4, 4), 0xFFFF);
  // The screen keeps 100 parts of 255 and the tint brings 155. Green gets nothing from the tint
  // and falls to 100 on a white screen.
  EXPECT_EQ(At(5, 5), PackRGB565(qv::Mul(100, 255) + qv::Mul(155, 128), qv::Mul(100, 255),
                                 qv::Mul(100, 255) + qv::Mul(155, 64)));
  EXPECT_EQ(At(8, 8), At(5, 5));
  EXPECT_EQ(At(9, 9), 0xFFFF);
}

TEST_F(Screen, ImagesNeverLoadedDrawNothing) {
  qv::FillScreen(9, 9, 9);
  // InitScreen loads no images of its own, so each of these draw calls meets an empty one and must
  // leave the screen alone.
  qv::DrawChoiceFramesLit(5);
  qv::DrawSlotFramesLit();
  qv::DrawWindowImage();
  qv::DrawMenuImage();
  qv::DrawCountdown(255);
  qv::PrepareClickCursor(10, 10);
  qv::DrawClickCursor(10, 10, 0);
  EXPECT_TRUE(All(qv::screenSurface(), PackRGB565(9, 9, 9)));
}

TEST_F(Screen, SkipModeFlag) {
  qv::SetSkipMode(1);
  EXPECT_EQ(qv::screenState.skipMode, 1);
  qv::SetSkipMode(0);
  EXPECT_EQ(qv::screenState.skipMode, 0);
}

}  // namespace
