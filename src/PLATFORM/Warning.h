// Warnings: problems the player should hear of although the game goes on, on stderr and in the
// trace.
#pragma once

#include <string>

namespace qv {

// Writes "qvplay: <text>" to stderr and traces it as a "warning" event.
void Warn(const std::string& textUtf8);
// The same, and shows the text on the window as a note: for what the player did just now and
// would miss on stderr (a screenshot not written, a script not read again).
void WarnWithNote(const std::string& textUtf8);
// The same, the trace naming what the warning is about: {"ev":"warning","what":<what>,...}.
void Warn(const char* what, const std::string& textUtf8);
// The text of a failed write of a file the player keeps, with the system's reason for errorNumber
// (0 when there is none): "cannot write PATH (REASON); the previous file is kept".
std::string WriteFailure(const std::string& hostPath, int errorNumber);

}  // namespace qv
