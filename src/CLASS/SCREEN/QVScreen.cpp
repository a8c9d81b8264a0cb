// The screen module's state and its free functions.
#include "CLASS/SCREEN/QVScreen.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/MenuRows.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVEffect16.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/Present.h"

namespace qv {

namespace {

// Keeps the drawing state in one heap object and offers it to the rest of the program through free
// functions. InitScreen has to run before anything draws, because every access goes through S(),
// which aborts without the object. A frame is composed from the sprite set into compositionBuffer
// and copied from there to the screen surface or to nextBuffer. The next and previous buffers also
// hold copies of the screen, from which rectangles can be put back. User-interface images skip the
// composition and are blended straight onto the screen surface.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// "ＭＳ ゴシック"
const char* const kFace = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";

// The images start at size 0, so drawing one that was never loaded covers no pixels.
struct Screen {
  QVDC16 screenSurface;
  QVDIBBuf16 nextBuffer;
  QVDIBBuf16 prevBuffer;
  QVSprite sprites;
  QVDIBBuf16 clickCursorImage;
  QVDIBBuf16 cursorSaveBuffer;
  QVDIBBuf16 choiceFrameImage;
  QVDIBBuf16 windowImage;
  QVDIBBuf16 menuImage;
  QVDIBBuf16 countdownImage;
  QVDIBBuf16 compositionBuffer;
  QVTextOut16 mainText;
  QVTextOut16 smallText;
  QVEffect16 effect;
};

std::unique_ptr<Screen> screen;

Screen& S() {
  if (!screen) std::abort();  // drawing before InitScreen is a programming error
  return *screen;
}

void CopyWhole(const QVDIB16& from, QVDIB16& to) {
  BltCopy(from, to, 0, 0, from.GetWidth(), from.GetHeight(), 0, 0);
}

void Draw(const QVDIBBuf16& image, int x, int y) {
  BltAlpha(image, S().screenSurface, x, y, image.GetWidth(), image.GetHeight(), 0, 0);
}

// The frame places of the choices and of the save slots.
template <typename PlaceFn>
void ForChoices(int count, PlaceFn&& place) {
  // A count of 0 or less visits nothing and a large one stops at kChoiceRows. A frame 400 pixels
  // wide is centred at x = (640 - 400) / 2 = 120.
  const QVDIBBuf16& frame = S().choiceFrameImage;
  for (int i = 0; i < std::min(count, kChoiceRows); ++i)
    place((kScreenWidth - frame.GetWidth()) >> 1, ChoiceRowTop(i));
}

template <typename PlaceFn>
void ForSlots(PlaceFn&& place) {
  // The frame is centred within half the screen and the right column shifted by the other half: a
  // width of 300 gives x = 10 and x = 330. Slots count from 1.
  const int left = (kScreenWidth / 2 - S().choiceFrameImage.GetWidth()) >> 1;
  for (int s = 1; s <= kSlotsPerPage; ++s)
    place(left + (SlotInRightColumn(s) ? kScreenWidth / 2 : 0), SlotRowTop(s));
}

}  // namespace

void InitScreen() {
  BuildBlendTables();
  screen = std::make_unique<Screen>();
  Screen& s = *screen;
  s.screenSurface.Create(kScreenWidth, kScreenHeight, 0);
  // The presenter receives the bare pixel address, so creating the screen surface again would
  // require handing over the new one.
  SetBackBuffer(
      {s.screenSurface.Pixels(), s.screenSurface.PitchPixels(), kScreenWidth, kScreenHeight});
  s.nextBuffer.Create(kScreenWidth, kScreenHeight, 0);
  s.prevBuffer.Create(kScreenWidth, kScreenHeight, 0);
  s.sprites.SetFill(0, kScreenWidth, kScreenHeight, 0, 0, 0);
  // SetFill resets the slot's record and thereby hides it, so the background has to be shown
  // afterwards.
  s.sprites.ShowSlot(0);
  s.compositionBuffer.Create(kScreenWidth, kScreenHeight, 0);
  // Without a font text measures 0 and draws nothing; the game goes on.
  (void)s.mainText.SetFont(kFace, 20, 1);
  (void)s.smallText.SetFont(kFace, 9, 1);
}

void ExitScreen() {
  // The presenter gives up the pixels before they are freed; in the other order it would hold a
  // dangling address.
  SetBackBuffer({});
  screen.reset();
}

// Only 0 touches the scene skip. Another value sets plain fast-forward and leaves the scene skip
// as it was.
void SetSkipMode(uint8_t flag) {
  screenState.skipMode = flag;
  if (flag == 0) EndSceneSkip();
}

void StartSceneSkip() {
  // Set even when a scene skip is already running, while the early return below keeps the trace to
  // one entry per start.
  screenState.skipMode = 1;
  if (screenState.sceneSkip == 1) return;
  screenState.sceneSkip = 1;
  Trace("mode", {{"skip", 1}});
}

void EndSceneSkip() {
  // SetSkipMode(0) comes here whether or not a skip is running, so the trace is written only on a
  // real change.
  if (screenState.sceneSkip == 0) return;
  screenState.sceneSkip = 0;
  Trace("mode", {{"skip", 0}});
}

QVDC16& screenSurface() { return S().screenSurface; }
QVDIBBuf16& nextBuffer() { return S().nextBuffer; }
QVDIBBuf16& prevBuffer() { return S().prevBuffer; }
QVDIBBuf16& compositionBuffer() { return S().compositionBuffer; }
QVTextOut16& mainText() { return S().mainText; }
QVTextOut16& smallText() { return S().smallText; }
QVSprite& Sprites() { return S().sprites; }
QVEffect16& Effect() { return S().effect; }

void LoadSprite(int slot, const QVString& name, QVMemoryStream& stream) {
  Sprites().LoadImage(slot, name, stream);
}
void SwapSprite(int slot, const QVString& name, QVMemoryStream& stream) {
  Sprites().SwapImage(slot, name, stream);
}
void SetTextSprite(int slot, const QVString& text, int style, uint8_t r, uint8_t g, uint8_t b) {
  Sprites().SetText(slot, mainText(), text, style, r, g, b);
}
void SetFillSprite(int slot, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  Sprites().SetFill(slot, w, h, r, g, b);
}
void ClearSprite(int slot) { Sprites().ResetSlot(slot); }
void SetSpritePosition(int slot, int x, int y) { Sprites().SetPosition(slot, x, y); }
void HideSprite(int slot) { Sprites().HideSlot(slot); }
void HideAllSprites() { Sprites().HideAll(); }
void ShowSprite(int slot) { Sprites().ShowSlot(slot); }
void CopySprite(int from, int to) { Sprites().CopySlot(from, to); }
void SetSpriteLevel(int slot, int level) { Sprites().SetLevel(slot, level); }
void SetSpriteNormal(int slot) { Sprites().SetNormal(slot); }
void SetSpriteAdditive(int slot) { Sprites().SetAdditive(slot); }
void SetSpriteSubtractive(int slot) { Sprites().SetSubtractive(slot); }
void ZoomSprite(int slot, int w, int h) { Sprites().ZoomSlot(slot, w, h); }
void SetSpriteEffect(int slot, int type) { Sprites().ApplyEffect(slot, type); }
void SetSpriteTint(int slot, uint8_t r, uint8_t g, uint8_t b, uint8_t weight) {
  Sprites().TintSlot(slot, r, g, b, weight);
}
bool SpriteHasEffect(int slot) { return Sprites().HasEffect(slot); }
int GetSpriteWidth(int slot) { return Sprites().GetDisplayWidth(slot); }
int GetSpriteHeight(int slot) { return Sprites().GetDisplayHeight(slot); }
void GetSpriteRecord(int slot, QVSpriteRecord& out) { Sprites().GetRecord(slot, out); }
void RebuildSprite(int slot, const QVSpriteRecord& saved, QVMemoryStream* image) {
  Sprites().RebuildSlot(slot, saved, mainText(), image);
}
int64_t RebuildSpriteBytes(const QVSpriteRecord& saved, const QVMemoryStream* image) {
  return QVSprite::RebuildBytes(saved, mainText(), image);
}

// Loading resets the whole record of slot 0, its visibility and colour effect included, hence the
// ShowSlot. LoadSprite has no such step, so its sprite stays hidden until it is shown or
// positioned.
void LoadBackground(const QVString& name, QVMemoryStream& stream) {
  Sprites().LoadImage(0, name, stream);
  Sprites().ShowSlot(0);
}
void SetBackgroundColour(uint8_t r, uint8_t g, uint8_t b) {
  Sprites().SetFill(0, kScreenWidth, kScreenHeight, r, g, b);
  Sprites().ShowSlot(0);
}
// Effect and tint share the slot's single colour change: whichever comes second does nothing until
// a new background resets the slot.
void SetBackgroundEffect(int type) { Sprites().ApplyEffect(0, type); }
void SetBackgroundTint(uint8_t r, uint8_t g, uint8_t b, uint8_t weight) {
  Sprites().TintSlot(0, r, g, b, weight);
}
void HideBackground() { Sprites().HideSlot(0); }

// The buffer is not cleared first, so pixels that no visible sprite covers keep the previous
// composition.
void ComposeSprites() { S().sprites.DrawAll(S().compositionBuffer); }
void ShowComposition() { CopyWhole(S().compositionBuffer, S().screenSurface); }
void ComposeToNext() { CopyWhole(S().compositionBuffer, S().nextBuffer); }

// nextBuffer is also the target of ComposeToNext and FillNext, either of which overwrites a screen
// parked here.
void SaveScreenToNext() { QVEffect16::CopyFrame(S().screenSurface, S().nextBuffer); }
void SaveScreenToPrev() { QVEffect16::CopyFrame(S().screenSurface, S().prevBuffer); }
void RestoreRectFromNext(int x, int y, int w, int h) {
  // Destination and source share x and y, so the rectangle returns to the place it was saved from.
  BltCopy(S().nextBuffer, S().screenSurface, x, y, w, h, x, y);
}
void RestoreRectFromPrev(int x, int y, int w, int h) {
  BltCopy(S().prevBuffer, S().screenSurface, x, y, w, h, x, y);
}
void RestoreFromPrev() { CopyWhole(S().prevBuffer, S().screenSurface); }
void FillScreen(uint8_t r, uint8_t g, uint8_t b) { FillColour(S().screenSurface, r, g, b); }
void FillNext(uint8_t r, uint8_t g, uint8_t b) { FillColour(S().nextBuffer, r, g, b); }

void LoadClickCursor(QVMemoryStream& stream) {
  Screen& s = S();
  (void)s.clickCursorImage.LoadFromStream(stream);
  // Two cursor widths side by side: for a 32-pixel cursor, columns 0 to 31 take the cursor over
  // the background and 32 to 63 the clean background. Create clears both, so PrepareClickCursor
  // must run again before the next draw. A rejected file keeps the old picture, and the buffer
  // then follows that size.
  s.cursorSaveBuffer.Create(2 * s.clickCursorImage.GetWidth(), s.clickCursorImage.GetHeight(), 0);
}

// Reads the screen, so it must run while no cursor is drawn at (x, y); otherwise the clean half
// would contain one. It has to be repeated when the cursor moves or the picture beneath changes.
void PrepareClickCursor(int x, int y) {
  Screen& s = S();
  const int w = s.clickCursorImage.GetWidth(), h = s.clickCursorImage.GetHeight();
  BltCopy(s.screenSurface, s.cursorSaveBuffer, 0, 0, w, h, x, y);
  BltCopy(s.screenSurface, s.cursorSaveBuffer, w, 0, w, h, x, y);
  BltAlpha(s.clickCursorImage, s.cursorSaveBuffer, 0, 0, w, h, 0, 0);
}

void DrawClickCursor(int x, int y, int hidden) {
  Screen& s = S();
  const int w = s.clickCursorImage.GetWidth(), h = s.clickCursorImage.GetHeight();
  // The source column picks the half. Both halves are finished pictures, so a plain copy replaces
  // the earlier state, and blinking never blends the cursor over itself.
  BltCopy(s.cursorSaveBuffer, s.screenSurface, x, y, w, h, hidden != 0 ? w : 0, 0);
  PresentRect(x, y, w, h);
}

void LoadChoiceFrame(QVMemoryStream& stream) { (void)S().choiceFrameImage.LoadFromStream(stream); }

void DrawChoiceFrames(int count) {
  ForChoices(count, [](int x, int y) { Draw(S().choiceFrameImage, x, y); });
}

// Draws the normal frames and then adds the same image over them at the same places, which
// brightens them. The choices use BltAddLevel with 128, the slots the plain BltAdd.
void DrawChoiceFramesLit(int count) {
  DrawChoiceFrames(count);
  const QVDIBBuf16& frame = S().choiceFrameImage;
  ForChoices(count, [&](int x, int y) {
    BltAddLevel(frame, S().screenSurface, x, y, frame.GetWidth(), frame.GetHeight(), 0, 0, 128);
  });
}

void DrawSlotFrames() {
  ForSlots([](int x, int y) { Draw(S().choiceFrameImage, x, y); });
}

void DrawSlotFramesLit() {
  DrawSlotFrames();
  const QVDIBBuf16& frame = S().choiceFrameImage;
  ForSlots([&](int x, int y) {
    BltAdd(frame, S().screenSurface, x, y, frame.GetWidth(), frame.GetHeight(), 0, 0);
  });
}

void LoadWindowImage(QVMemoryStream& stream) { (void)S().windowImage.LoadFromStream(stream); }
// From row 320 there are 160 rows left to the bottom of the screen.
void DrawWindowImage() { Draw(S().windowImage, 0, 320); }
void LoadMenuImage(QVMemoryStream& stream) { (void)S().menuImage.LoadFromStream(stream); }
void DrawMenuImage() { Draw(S().menuImage, 0, 0); }
void LoadCountdownImage(QVMemoryStream& stream) { (void)S().countdownImage.LoadFromStream(stream); }
void DrawCountdown(uint8_t threshold) {
  BltMaskTint(S().countdownImage, S().screenSurface, 5, 5, 128, 0, 64, threshold);
}

}  // namespace qv
