// Speech through speech-dispatcher, its library loaded when first needed, so the player runs
// where it is not installed.
#pragma once

#include <string>

namespace qv {

// Says the text in the language (an ISO code such as "en" or "ja"), cutting short what is still
// being said. Without the library or its server, says so once on stderr and does nothing.
void SpeakThroughDispatcher(const std::string& textUtf8, const std::string& language);
// Closes the connection, if one was opened.
void CloseSpeechDispatcher();

}  // namespace qv
