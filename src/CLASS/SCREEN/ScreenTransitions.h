// The screen module's transitions: the screen surface goes over to nextBuffer in timed frames,
// by a cross-fade or a rule-image wipe, optionally with the music following the picture.
#pragma once

#include <cstdint>

#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace qv {

// The caller has put the new picture into nextBuffer. On return the screen surface shows it and
// has been presented, unless the program is quitting: then the loop stops at once and leaves the
// picture half changed. With settings.effectsOn 0 or screenState.skipMode 1 the picture changes at
// once. Durations are milliseconds of NowMs; each loop round dispatches one window message.
void CrossFade(uint32_t duration);
// The same, ended at the new picture once stop (looked at before each frame) says so; false then.
bool CrossFadeUnless(uint32_t duration, bool (*stop)());
// rule holds a .qvg whose index bytes are the thresholds (see QVEffect16::LoadRule).
void RuleTransition(uint32_t duration, const QVMemoryStream& rule);

// track 0 fades the music out with the picture and stops it; a positive track cross-fades to
// that music. A negative track changes no music: the plain transition runs.
void CrossFadeWithMusic(uint32_t duration, int track);
void RuleTransitionWithMusic(uint32_t duration, const QVMemoryStream& rule, int track);

}  // namespace qv
