// The sprite set: the record layout, slot operations, composition and the rebuild from records.
#include <gtest/gtest.h>

#include <cstring>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVSprite.h"
#include "support/ScreenFixtures.h"

namespace {

using qv::QVDIBBuf16;
using qv::QVMemoryStream;
using qv::QVSprite;
using qv::QVSpriteRecord;

// The face name as raw Shift-JIS bytes, escaped so that the encoding of this source file cannot
// change them.
const char* const kGothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

// Each test gets a fresh set and a fresh stream. A picture goes in as file bytes through the
// stream, and its state comes back through Record, so the tests check what a save would hold as
// well as what is drawn.
class Sprite : public testing::Test {
 protected:
  // The blend tables are shared by the whole program, so building them once before the first test
  // of the suite is enough.
  static void SetUpTestSuite() { qv::BuildBlendTables(); }
  // A w x h type-1 image with palette index (x + y) and transparency alphaOf.
  void Load(
      int slot, int w, int h, const char* name = "img",
      const std::function<uint8_t(int, int)>& alphaOf = [](int, int) { return 0; }) {
    // The stream is refilled before each load, so one stream can serve several pictures in a test.
    qvtest::PutBytes(
        stream, qvtest::MakeQvg(
                    1, w, h, [](int x, int y) { return static_cast<uint8_t>(x + y); }, alphaOf));
    sprites.LoadImage(slot, name, stream);
  }
  // Returns a copy. A record taken before an operation does not follow the slot and has to be
  // fetched again afterwards.
  QVSpriteRecord Record(int slot) const {
    QVSpriteRecord r;
    sprites.GetRecord(slot, r);
    return r;
  }
  QVMemoryStream stream;
  QVSprite sprites;
};

// Fills the record by field name and reads it back as raw bytes. Neighbouring fields hold
// different values, so two fields that changed places would show up.
TEST(QVSpriteRecord, BytesSitAtTheirOffsets) {
  QVSpriteRecord r;
  // Clears the padding too, so the whole block copied below has defined contents.
  std::memset(&r, 0, sizeof r);
  // Four different bytes: finding 0x01 at offset 0 and 0x04 at offset 3 proves that the lowest
  // byte comes first.
  r.kind = 0x04030201;
  std::strcpy(r.name, "bg.qvg");
  r.used = 1;
  r.visible = 1;
  r.mode = 5;
  r.level = 0x80;
  r.width = 640;
  r.height = 480;
  r.x = -1;
  r.y = 2;
  r.zoomX = 3;
  r.zoomY = 4;
  r.zoomWidth = 0x01020304;
  r.zoomHeight = 6;
  r.textStyle = 2;
  r.red = 0xAA;
  r.green = 0xBB;
  r.blue = 0xCC;
  r.effect = 255;
  r.tintRed = 1;
  r.tintGreen = 2;
  r.tintBlue = 3;
  r.tintLevel = 4;
  uint8_t b[320];
  std::memcpy(b, &r, sizeof b);
  // Joins four bytes with the lowest first. The top byte is shifted as unsigned because shifting
  // 0xFF left by 24 does not fit an int, and x = -1 takes exactly that path.
  auto i32 = [&](int at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                static_cast<uint32_t>(b[at + 3]) << 24);
  };
  EXPECT_EQ(b[0], 0x01);
  EXPECT_EQ(b[3], 0x04);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 4)), "bg.qvg");
  EXPECT_EQ(b[260], 1);
  EXPECT_EQ(b[261], 1);
  // Two one-byte flags end at offset 261, so the four-byte mode starts at 264 after two bytes of
  // padding.
  EXPECT_EQ(i32(264), 5);
  EXPECT_EQ(b[268], 0x80);
  EXPECT_EQ(i32(272), 640);
  EXPECT_EQ(i32(276), 480);
  EXPECT_EQ(i32(280), -1);
  EXPECT_EQ(i32(284), 2);
  EXPECT_EQ(i32(288), 3);
  EXPECT_EQ(i32(292), 4);
  EXPECT_EQ(b[296], 0x04);
  EXPECT_EQ(b[299], 0x01);
  EXPECT_EQ(i32(300), 6);
  EXPECT_EQ(i32(304), 2);
  EXPECT_EQ(b[308], 0xAA);
  EXPECT_EQ(b[309], 0xBB);
  EXPECT_EQ(b[310], 0xCC);
  // Three colour bytes fill 308 to 310, and one byte of padding brings the next number to 312.
  EXPECT_EQ(i32(312), 255);
  EXPECT_EQ(b[316], 1);
  EXPECT_EQ(b[317], 2);
  EXPECT_EQ(b[318], 3);
  EXPECT_EQ(b[319], 4);
}

TEST_F(Sprite, ResetAndLoad) {
  // A slot that was never filled reports effect 255, the value that stands for no effect applied.
  QVSpriteRecord r = Record(7);
  EXPECT_EQ(r.effect, 255);
  EXPECT_EQ(r.used, 0);
  Load(7, 30, 20, "chara01");
  r = Record(7);
  EXPECT_EQ(r.kind, 0);
  EXPECT_EQ(r.used, 1);
  // Loading fills a slot without showing it; a separate call has to make it visible.
  EXPECT_EQ(r.visible, 0);
  EXPECT_EQ(r.width, 30);
  EXPECT_EQ(r.height, 20);
  // The zoom size starts out equal to the picture's own size.
  EXPECT_EQ(r.zoomWidth, 30);
  EXPECT_EQ(r.zoomHeight, 20);
  EXPECT_STREQ(r.name, "chara01");
  EXPECT_EQ(sprites.Image(7).GetWidth(), 30);

  // A long name keeps 255 bytes.
  const std::string longName(400, 'n');
  // The name field runs from offset 4 to 259, which is 256 bytes: 255 for the text and one for the
  // terminating NUL.
  Load(8, 2, 2, longName.c_str());
  EXPECT_EQ(std::strlen(Record(8).name), 255u);

  // A rejected file keeps the previous picture and still records the slot as filled.
  std::vector<uint8_t> bad = qvtest::MakeQvg(0, 4, 4, [](int, int) { return 1; });
  // Spoils the first byte of an otherwise valid file so that the loader refuses it.
  bad[0] = 0;
  qvtest::PutBytes(stream, bad);
  sprites.LoadImage(7, "broken", stream);
  r = Record(7);
  EXPECT_EQ(r.used, 1);
  EXPECT_EQ(r.width, 30);
  EXPECT_STREQ(r.name, "broken");
}

// A swapped picture is placed so that its centre stays where the old one's was. Position and
// visibility survive the swap, while level and mode go back to 0.
TEST_F(Sprite, SwapKeepsTheCentreAndVisibility) {
  Load(3, 100, 100);
  sprites.SetPosition(3, 50, 50);
  sprites.SetLevel(3, 40);
  sprites.SetAdditive(3);
  Load(9, 1, 1);
  qvtest::PutBytes(stream, qvtest::MakeQvg(0, 60, 80, [](int, int) { return 0; }));
  sprites.SwapImage(3, "new", stream);
  QVSpriteRecord r = Record(3);
  // The 100 x 100 picture at (50, 50) gives way to one of 60 x 80: 50 + (100 - 60) / 2 = 70 and 50
  // + (100 - 80) / 2 = 60.
  EXPECT_EQ(r.x, 70);
  EXPECT_EQ(r.y, 60);
  EXPECT_EQ(r.visible, 1);
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.mode, 0);
  EXPECT_EQ(r.width, 60);
  // Odd differences truncate towards zero.
  qvtest::PutBytes(stream, qvtest::MakeQvg(0, 63, 83, [](int, int) { return 0; }));
  sprites.SwapImage(3, "new", stream);
  EXPECT_EQ(Record(3).x, 69);  // 70 + (-3) / 2
  // 60 + (80 - 83) / 2 is 60 - 1 = 59; rounding down instead would give 58.
  EXPECT_EQ(Record(3).y, 59);
}

// Modes 0, 1 and 2 are normal, additive and subtractive, and 3, 4 and 5 are the same three with
// zoom. Changing the blend therefore keeps the zoom half, zooming adds 3 unless the slot is zoomed
// already, and setting normal drops both.
TEST_F(Sprite, ModeChanges) {
  struct Step {
    const char* op;
    int before, after;
  };
  const Step steps[] = {
      {"additive", 0, 1},    {"additive", 3, 4},    {"additive", 4, 4},    {"additive", 2, 1},
      {"subtractive", 0, 2}, {"subtractive", 3, 5}, {"subtractive", 4, 5}, {"zoom", 0, 3},
      {"zoom", 1, 4},        {"zoom", 2, 5},        {"zoom", 4, 4},        {"zoom", 5, 5},
      {"zoom", 3, 3},        {"normal", 5, 0},      {"normal", 3, 0},
  };
  Load(1, 10, 10);
  for (const Step& s : steps) {
    // Reach the starting mode through the operations themselves.
    sprites.SetNormal(1);
    if (s.before == 1 || s.before == 4) sprites.SetAdditive(1);
    if (s.before == 2 || s.before == 5) sprites.SetSubtractive(1);
    // Zooming comes after the blend is chosen, so 1 becomes 4 and 2 becomes 5; from 0 it gives 3.
    if (s.before >= 3) sprites.ZoomSlot(1, 10, 10);
    // Stops here if the starting mode was not reached, so that a setup failure is not blamed on
    // the operation under test.
    ASSERT_EQ(Record(1).mode, s.before);
    const std::string op = s.op;
    if (op == "additive") sprites.SetAdditive(1);
    if (op == "subtractive") sprites.SetSubtractive(1);
    if (op == "zoom") sprites.ZoomSlot(1, 10, 10);
    if (op == "normal") sprites.SetNormal(1);
    EXPECT_EQ(Record(1).mode, s.after) << s.op << " on " << s.before;
  }
}

// A slot keeps two corners, one for the natural size and one for the zoomed size, tied together by
// a common centre. Whichever of the two is set, the other has to be worked out from it.
TEST_F(Sprite, ZoomAndPositionShareTheCentre) {
  Load(2, 100, 100);
  sprites.ZoomSlot(2, 200, 100);
  QVSpriteRecord r = Record(2);
  EXPECT_EQ(r.mode, 3);
  // The corner starts at 0, so doubling the width moves the zoomed corner to 0 + (100 - 200) / 2 =
  // -50. The height is unchanged, which leaves zoomY at 0.
  EXPECT_EQ(r.zoomX, -50);
  EXPECT_EQ(r.zoomY, 0);
  EXPECT_EQ(r.visible, 0);
  EXPECT_EQ(sprites.GetDisplayWidth(2), 200);
  EXPECT_EQ(sprites.GetDisplayHeight(2), 100);
  // On a zoomed slot the position names the corner of the stretched picture. The natural corner
  // follows as 10 - (100 - 200) / 2 = 60, and y stays 20 because the heights agree.
  sprites.SetPosition(2, 10, 20);
  r = Record(2);
  EXPECT_EQ(r.zoomX, 10);
  EXPECT_EQ(r.zoomY, 20);
  EXPECT_EQ(r.x, 60);
  EXPECT_EQ(r.y, 20);
  EXPECT_EQ(r.visible, 1);
  // Leaving zoom brings the display size back to the picture's own 100.
  sprites.SetNormal(2);
  EXPECT_EQ(sprites.GetDisplayWidth(2), 100);
}

TEST_F(Sprite, VisibilityAndInvalidSlots) {
  // Showing works on slots that hold no picture, so visibility can be tested without loading
  // anything.
  for (int i = 0; i < QVSprite::kSlots; ++i) sprites.ShowSlot(i);
  sprites.HideSlot(32);
  sprites.HideSlot(-2);
  for (int i = 0; i < QVSprite::kSlots; ++i) EXPECT_EQ(Record(i).visible, 1);
  // For HideSlot, -1 means the whole set, while -2 and 32 above are simply ignored.
  sprites.HideSlot(-1);
  for (int i = 0; i < QVSprite::kSlots; ++i) EXPECT_EQ(Record(i).visible, 0);
  sprites.SetPosition(4, 1, 1);
  EXPECT_EQ(Record(4).visible, 1) << "placing a hidden slot shows it";
  sprites.HideAll();
  EXPECT_EQ(Record(4).visible, 0);

  Load(0, 3, 3);
  // The level is kept in one byte: 300 - 256 = 44, and -1 becomes 255.
  sprites.SetLevel(0, 300);
  EXPECT_EQ(Record(0).level, 44);
  sprites.SetLevel(0, -1);
  EXPECT_EQ(Record(0).level, 255);
  // Out-of-range slots: nothing happens, getters read 0, the record is slot 0's.
  for (int bad : {-1, 32, 1000, INT32_MIN}) {
    sprites.SetFill(bad, 5, 5, 1, 2, 3);
    sprites.SetPosition(bad, 5, 5);
    sprites.ZoomSlot(bad, 5, 5);
    sprites.ApplyEffect(bad, 0);
    sprites.CopySlot(bad, 1);
    sprites.CopySlot(1, bad);
    EXPECT_EQ(sprites.GetDisplayWidth(bad), 0);
    EXPECT_EQ(sprites.GetDisplayHeight(bad), 0);
    // Slot 0 holds the 3 x 3 picture loaded above, so a width of 3 shows both that the record
    // comes from slot 0 and that the calls left it alone.
    EXPECT_EQ(Record(bad).width, 3);
  }
}

// The effect field doubles as a lock. While it is not 255, further effects and tints are refused,
// and new content sets it back to 255.
TEST_F(Sprite, EffectsApplyOncePerImage) {
  sprites.SetFill(5, 4, 4, 255, 255, 255);
  sprites.ApplyEffect(5, 0);
  sprites.ApplyEffect(5, 2);
  EXPECT_EQ(Record(5).effect, 0);
  // White turned monochrome comes out as 27, 55, 27 in its 5, 6 and 5 bits, slightly below full.
  // Inverting it afterwards would have left a dark pixel.
  EXPECT_EQ(*sprites.Image(5).PixelPtr(1, 1), 0xDEFB) << "still monochrome, not inverted";
  sprites.TintSlot(5, 1, 2, 3, 4);
  EXPECT_EQ(Record(5).effect, 0);

  sprites.SetFill(5, 4, 4, 255, 255, 255);  // new content takes an effect again
  EXPECT_EQ(Record(5).effect, 255);
  sprites.TintSlot(5, 0, 0, 0, 128);
  QVSpriteRecord r = Record(5);
  // A tint counts as effect 4, so it blocks later effects just as they block it.
  EXPECT_EQ(r.effect, 4);
  EXPECT_EQ(r.tintLevel, 128);
  EXPECT_EQ(*sprites.Image(5).PixelPtr(0, 0), qv::PackRGB565(128, 128, 128));
  sprites.ApplyEffect(5, 2);
  EXPECT_EQ(Record(5).effect, 4);
}

TEST_F(Sprite, CopySlot) {
  Load(1, 5, 4, "a", [](int x, int) { return static_cast<uint8_t>(x * 50); });
  sprites.SetPosition(1, 7, 8);
  sprites.ApplyEffect(1, 2);
  sprites.CopySlot(1, 2);
  QVSpriteRecord a = Record(1), b = Record(2);
  // Compares whole records, padding and the bytes behind the name's NUL included, so a copy made
  // field by field could fail here.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  const QVDIBBuf16& src = sprites.Image(1);
  const QVDIBBuf16& dst = sprites.Image(2);
  ASSERT_TRUE(dst.HasAlpha());
  for (int y = 0; y < 4; ++y) {
    EXPECT_TRUE(std::equal(src.PixelPtr(0, y), src.PixelPtr(5, y), dst.PixelPtr(0, y)));
  }
  EXPECT_TRUE(std::equal(src.Alpha(), src.Alpha() + src.AlphaSize(), dst.Alpha()));

  // Onto itself: nothing changes (rather than a cleared, transparent image).
  std::vector<uint16_t> before(src.Pixels(), src.Pixels() + src.SizePixels());
  sprites.CopySlot(1, 1);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), sprites.Image(1).Pixels()));
  // Transparency 0 is opaque, and the picture has 0 * 50 = 0 in its first column; a cleared image
  // would read 255.
  EXPECT_EQ(*sprites.Image(1).AlphaPtr(0, 0), 0);
}

TEST_F(Sprite, FillOfNoSizeIsEmpty) {
  sprites.SetFill(6, 0, 10, 9, 9, 9);
  EXPECT_EQ(sprites.Image(6).GetWidth(), 0);
  // The slot is shown on purpose, so DrawAll has to cope with a visible picture of no size.
  sprites.ShowSlot(6);
  QVDIBBuf16 target;
  qvtest::MakeSurface(target, 4, 4, [](int, int) { return 0x1111; });
  sprites.DrawAll(target);
  EXPECT_EQ(*target.PixelPtr(0, 0), 0x1111);
}

// DrawAll picks the member for each mode and level, slot 0 first.
TEST_F(Sprite, DrawAllUsesTheMemberOfEachMode) {
  auto alphaOf = [](int x, int y) { return static_cast<uint8_t>((x * 37 + y * 11) % 256); };
  for (int mode = 0; mode <= 5; ++mode) {
    for (int level : {0, 100}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " level " << level);
      // A new set for each combination keeps the mode and level of the previous round out of this
      // one.
      QVSprite set;
      Load(0, 1, 1);
      qvtest::PutBytes(
          stream,
          qvtest::MakeQvg(
              1, 16, 12, [](int x, int y) { return static_cast<uint8_t>(x * 9 + y); }, alphaOf));
      set.LoadImage(3, "s", stream);
      set.SetLevel(3, level);
      if (mode == 1 || mode == 4) set.SetAdditive(3);
      if (mode == 2 || mode == 5) set.SetSubtractive(3);
      // Twice the width and half the height, so that stretching and shrinking are covered in one
      // draw.
      if (mode >= 3 && mode <= 5) set.ZoomSlot(3, 32, 6);
      // Set after zooming, so (-3, 2) is the corner of the picture as displayed in both halves of
      // the modes. It also makes the slot visible, and the negative x tests clipping at the left.
      set.SetPosition(3, -3, 2);
      QVDIBBuf16 target, expected;
      // The same seed gives both surfaces the same starting pixels, so a later difference can come
      // only from the drawing.
      qvtest::RandomSurface(target, 40, 20, false, 9);
      qvtest::RandomSurface(expected, 40, 20, false, 9);
      set.DrawAll(target);
      const QVDIBBuf16& img = set.Image(3);
      const auto L = static_cast<uint8_t>(level);
      // Level 0 must lead to the member without a level, and a level other than 0 to the one that
      // takes it.
      switch (mode) {
        case 0:
          level ? qv::BltAlphaLevel(img, expected, -3, 2, 16, 12, 0, 0, L)
                : qv::BltAlpha(img, expected, -3, 2, 16, 12, 0, 0);
          break;
        case 1:
          level ? qv::BltAddLevel(img, expected, -3, 2, 16, 12, 0, 0, L)
                : qv::BltAdd(img, expected, -3, 2, 16, 12, 0, 0);
          break;
        case 2:
          level ? qv::BltSubLevel(img, expected, -3, 2, 16, 12, 0, 0, L)
                : qv::BltSub(img, expected, -3, 2, 16, 12, 0, 0);
          break;
        case 3:
          level ? qv::BltZoomAlphaLevel(img, expected, -3, 2, 32, 6, L)
                : qv::BltZoomAlpha(img, expected, -3, 2, 32, 6);
          break;
        case 4:
          level ? qv::BltZoomAddLevel(img, expected, -3, 2, 32, 6, L)
                : qv::BltZoomAdd(img, expected, -3, 2, 32, 6);
          break;
        case 5:
          level ? qv::BltZoomSubLevel(img, expected, -3, 2, 32, 6, L)
                : qv::BltZoomSub(img, expected, -3, 2, 32, 6);
          break;
        default: break;
      }
      EXPECT_TRUE(
          std::equal(target.Pixels(), target.Pixels() + target.SizePixels(), expected.Pixels()));
    }
  }
}

TEST_F(Sprite, DrawAllLayersInSlotOrder) {
  // The squares shrink as the slot number rises, so each lower slot stays visible outside the
  // next. Slot 31 is filled before slot 5 to show that the order of filling does not matter.
  sprites.SetFill(0, 8, 8, 255, 0, 0);
  sprites.SetFill(31, 2, 2, 0, 0, 255);
  sprites.SetFill(5, 4, 4, 0, 255, 0);
  for (int s : {0, 5, 31}) sprites.SetPosition(s, 0, 0);
  QVDIBBuf16 target;
  target.Create(8, 8, 0);
  sprites.DrawAll(target);
  EXPECT_EQ(*target.PixelPtr(1, 1), qv::PackRGB565(0, 0, 255));
  EXPECT_EQ(*target.PixelPtr(3, 3), qv::PackRGB565(0, 255, 0));
  EXPECT_EQ(*target.PixelPtr(7, 7), qv::PackRGB565(255, 0, 0));

  sprites.HideAll();
  qvtest::MakeSurface(target, 8, 8, [](int, int) { return 0x4242; });
  sprites.DrawAll(target);
  EXPECT_EQ(*target.PixelPtr(4, 4), 0x4242) << "nothing visible leaves the target";
}

TEST_F(Sprite, TextSlot) {
  qv::QVTextOut16 text;
  ASSERT_TRUE(text.SetFont(kGothic, 20, 1));
  sprites.SetText(4, text, "\x82\xA0\x82\xA0LL\x82\xA0", 2, 255, 128, 0);
  QVSpriteRecord r = Record(4);
  EXPECT_EQ(r.kind, 2);
  // Two characters on the longer line give 2 * 20 + 2 = 42, and the two lines separated by LL give
  // the same height.
  EXPECT_EQ(r.width, 42);
  EXPECT_EQ(r.height, 42);
  EXPECT_EQ(r.zoomWidth, 42);
  EXPECT_EQ(r.textStyle, 2);
  EXPECT_EQ(r.green, 128);
  // A text slot keeps its text in the name field, which is what a rebuild has to work from.
  EXPECT_STREQ(r.name, "\x82\xA0\x82\xA0LL\x82\xA0");
  ASSERT_TRUE(sprites.Image(4).HasAlpha());
}

// Saving is a copy of the records; loading rebuilds each slot from its record.
TEST_F(Sprite, RebuildGivesBackTheSavedSlots) {
  qv::QVTextOut16 text;
  ASSERT_TRUE(text.SetFont(kGothic, 20, 1));
  Load(1, 40, 30, "pic");
  sprites.SetSubtractive(1);
  // Odd sizes make the halving inexact: x becomes -7 - (40 - 81) / 2 = 13, which the restored
  // record must match.
  sprites.ZoomSlot(1, 81, 61);
  sprites.SetPosition(1, -7, 13);
  sprites.SetLevel(1, 77);
  sprites.TintSlot(1, 10, 20, 30, 40);
  sprites.SetText(2, text, "\x82\xA0LL\x82\xA0", 1, 1, 2, 3);
  sprites.SetPosition(2, 100, 100);
  // The effect changes the rendered pixels, so a rebuild has to render the text first and then
  // apply it again.
  sprites.ApplyEffect(2, 1);
  sprites.HideSlot(2);
  sprites.SetFill(3, 640, 480, 9, 8, 7);
  sprites.SetAdditive(3);
  sprites.SetPosition(3, 0, 0);
  Load(4, 5, 5, "gone");
  sprites.SetPosition(4, 3, 3);
  sprites.ZoomSlot(4, 50, 50);

  // The same size, pixels and transparency as slot 1's picture, standing for the file as it would
  // be read again.
  std::vector<uint8_t> pic = qvtest::MakeQvg(
      1, 40, 30, [](int x, int y) { return static_cast<uint8_t>(x + y); },
      [](int, int) { return 0; });
  QVSprite restored;
  qv::QVTextOut16 otherText;
  ASSERT_TRUE(otherText.SetFont(kGothic, 20, 1));
  for (int i = 0; i < QVSprite::kSlots; ++i) {
    QVSpriteRecord saved = Record(i);
    QVMemoryStream file;
    qvtest::PutBytes(file, pic);
    // Just slot 1 gets a file. Text and fill are made again from their records alone, and slot 4
    // meets a missing file.
    restored.RebuildSlot(i, saved, otherText, i == 1 ? &file : nullptr);
  }
  for (int i : {1, 2, 3}) {
    SCOPED_TRACE(i);
    QVSpriteRecord a = Record(i), b;
    restored.GetRecord(i, b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    const QVDIBBuf16& x = sprites.Image(i);
    const QVDIBBuf16& y = restored.Image(i);
    ASSERT_EQ(x.SizePixels(), y.SizePixels());
    EXPECT_TRUE(std::equal(x.Pixels(), x.Pixels() + x.SizePixels(), y.Pixels()));
  }
  // The image file is gone: the slot keeps its place and modes but shows nothing.
  QVSpriteRecord gone;
  restored.GetRecord(4, gone);
  EXPECT_EQ(gone.mode, 3);
  EXPECT_EQ(gone.visible, 1);
  EXPECT_EQ(restored.Image(4).GetWidth(), 0);
  QVSpriteRecord unused;
  restored.GetRecord(9, unused);
  EXPECT_EQ(unused.used, 0);
}

// Script arguments can be any 32-bit number: positions wrap as machine arithmetic does and
// drawing clips whatever the numbers are.
TEST_F(Sprite, ExtremeSizesAndPositionsWrapAndStillDraw) {
  Load(2, 100, 100);
  sprites.ZoomSlot(2, INT32_MIN, 5);
  QVSpriteRecord r = Record(2);
  // 100 - 0x80000000 wraps to 0x80000064, which is -2147483548 when signed; half of it is
  // -1073741774.
  EXPECT_EQ(r.zoomX, static_cast<int32_t>((100u - 0x80000000u)) / 2);
  sprites.SetPosition(2, INT32_MAX, INT32_MIN);
  sprites.ZoomSlot(2, INT32_MAX, INT32_MIN);
  sprites.SetPosition(2, INT32_MIN, INT32_MAX);
  r = Record(2);
  EXPECT_EQ(r.zoomX, INT32_MIN);
  // (100 - INT32_MAX) / 2 is -1073741773, and subtracting that from INT32_MIN in unsigned
  // arithmetic gives -1073741875 without overflow.
  EXPECT_EQ(r.x, static_cast<int32_t>(0x80000000u - static_cast<uint32_t>((100 - INT32_MAX) / 2)));
  QVDIBBuf16 target;
  target.Create(64, 48, 0);
  sprites.DrawAll(target);
  Load(3, 10, 10);
  // The right and bottom edges, position plus 10, no longer fit 32 bits, so clipping must cope
  // with that sum.
  sprites.SetPosition(3, INT32_MAX, INT32_MAX);
  sprites.DrawAll(target);
}

TEST_F(Sprite, RebuildSurvivesHostileRecords) {
  qv::QVTextOut16 text;
  ASSERT_TRUE(text.SetFont(kGothic, 9, 1));
  QVSpriteRecord r;
  std::memset(&r, 0xFF, sizeof r);  // no terminating NUL in the name, every number -1
  r.used = 1;
  for (int32_t kind : {0, 2, 4, 7}) {
    for (int32_t w : {-1, 0, 1 << 30, INT32_MAX}) {
      r.kind = kind;
      r.width = r.height = r.zoomWidth = r.zoomHeight = w;
      // Mode and effect are put back to known values so that the zoomed additive drawing and the
      // tint are asked for with these sizes.
      r.mode = 4;
      r.effect = 4;
      sprites.RebuildSlot(1, r, text, nullptr);
      QVDIBBuf16 target;
      target.Create(64, 48, 0);
      sprites.DrawAll(target);
    }
  }
  // However large the size asked for, the slot may hold at most 134217728 pixels.
  EXPECT_LE(sprites.Image(1).SizePixels(), 1 << 27);
}

}  // namespace
