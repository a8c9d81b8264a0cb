// Speech through the Windows speech API's voice, created when first needed.
#pragma once

#include <string>

namespace qv {

// Says the text with the system's voice, cutting short what is still being said. Without a voice
// says so once on stderr and does nothing.
void SpeakThroughSapi(const std::string& textUtf8);
// Releases the voice, if one was made.
void CloseSapiVoice();

}  // namespace qv
