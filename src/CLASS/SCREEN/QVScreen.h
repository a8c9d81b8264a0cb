// The screen module: the frame buffers, the sprite set, the user-interface images and the text
// drawers through which the scripts, the message window and the scenes draw.
#pragma once

#include <cstdint>

#include "CLASS/SCREEN/QVDC16.h"
#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SCREEN/QVEffect16.h"
#include "CLASS/SCREEN/QVSprite.h"
#include "CLASS/SCREEN/QVTextOut16.h"
#include "CLASS/SCREEN/ScreenState.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/QVString.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

// Creates everything, in order: the blend tables, the 640x480 screen surface (handed to the
// presenter), nextBuffer and prevBuffer, the sprite set with a visible black background, the
// empty user-interface images, compositionBuffer, mainText (20 pixels) and smallText (9 pixels),
// the effect engine.
void InitScreen();
// Destroys it all and takes the screen surface back from the presenter.
void ExitScreen();
// Sets screenState.skipMode. Transitions animate only while settings.effectsOn is 1 and skipMode
// is not 1.
void SetSkipMode(uint8_t flag);
// Fast-forward as a scene skip (traced); turning fast-forward off ends it too. Ending it alone
// leaves the plain fast-forward running.
void StartSceneSkip();
void EndSceneSkip();

// The module's objects, valid from InitScreen to ExitScreen.
QVDC16& screenSurface();
QVDIBBuf16& nextBuffer();
QVDIBBuf16& prevBuffer();
QVDIBBuf16& compositionBuffer();
QVTextOut16& mainText();
QVTextOut16& smallText();
QVSprite& Sprites();
QVEffect16& Effect();

// The sprite set, slot 0 being the background (see QVSprite).
void LoadSprite(int slot, const QVString& name, QVMemoryStream& stream);
void SwapSprite(int slot, const QVString& name, QVMemoryStream& stream);
void SetTextSprite(int slot, const QVString& text, int style, uint8_t r, uint8_t g, uint8_t b);
void SetFillSprite(int slot, int w, int h, uint8_t r, uint8_t g, uint8_t b);
void ClearSprite(int slot);
void SetSpritePosition(int slot, int x, int y);
void HideSprite(int slot);  // -1 hides all
void HideAllSprites();
void ShowSprite(int slot);
void CopySprite(int from, int to);
void SetSpriteLevel(int slot, int level);
void SetSpriteNormal(int slot);
void SetSpriteAdditive(int slot);
void SetSpriteSubtractive(int slot);
void ZoomSprite(int slot, int w, int h);
void SetSpriteEffect(int slot, int type);
void SetSpriteTint(int slot, uint8_t r, uint8_t g, uint8_t b, uint8_t weight);
// Whether the slot has taken its one colour effect or tint, which the next one leaves alone.
bool SpriteHasEffect(int slot);
int GetSpriteWidth(int slot);
int GetSpriteHeight(int slot);
void GetSpriteRecord(int slot, QVSpriteRecord& out);
// Rebuilds a slot from a saved record, text sprites with mainText; image is the record's image
// file for an image slot, or null when it was not found.
void RebuildSprite(int slot, const QVSpriteRecord& saved, QVMemoryStream* image);
// The bytes of picture RebuildSprite would give a slot (QVSprite::RebuildBytes).
int64_t RebuildSpriteBytes(const QVSpriteRecord& saved, const QVMemoryStream* image);

void LoadBackground(const QVString& name, QVMemoryStream& stream);
void SetBackgroundColour(uint8_t r, uint8_t g, uint8_t b);
void SetBackgroundEffect(int type);
void SetBackgroundTint(uint8_t r, uint8_t g, uint8_t b, uint8_t weight);
void HideBackground();

// The frame pipeline: the sprite set into compositionBuffer, then onto the screen surface or
// into nextBuffer (the picture a transition goes to).
void ComposeSprites();
void ShowComposition();
void ComposeToNext();

// Parking the screen while menus draw over it.
void SaveScreenToNext();
void SaveScreenToPrev();
void RestoreRectFromNext(int x, int y, int w, int h);
void RestoreRectFromPrev(int x, int y, int w, int h);
void RestoreFromPrev();
void FillScreen(uint8_t r, uint8_t g, uint8_t b);
void FillNext(uint8_t r, uint8_t g, uint8_t b);

// User-interface images, decoded from .qvg streams (a rejected file keeps the previous picture)
// and drawn onto the screen surface; one never loaded draws nothing.
void LoadClickCursor(QVMemoryStream& stream);
// Keeps the background under the cursor at (x, y): the cursor over it and the clean copy.
void PrepareClickCursor(int x, int y);
// Shows the cursor (hidden 0) or the clean background at (x, y), and presents that rectangle.
void DrawClickCursor(int x, int y, int hidden);
void LoadChoiceFrame(QVMemoryStream& stream);
// At most five frames, centred, 53 pixels apart from y = 35.
void DrawChoiceFrames(int count);
void DrawChoiceFramesLit(int count);
// Two columns of six frames for the save and load screens.
void DrawSlotFrames();
void DrawSlotFramesLit();
void LoadWindowImage(QVMemoryStream& stream);
void DrawWindowImage();
void LoadMenuImage(QVMemoryStream& stream);
void DrawMenuImage();
void LoadCountdownImage(QVMemoryStream& stream);
// Tints the dial at (5, 5) where its red level is below the threshold.
void DrawCountdown(uint8_t threshold);

}  // namespace qv
