// The console or terminal a program was started from, for its help, its version and its
// refusals.
#pragma once

#include <cstdio>
#include <string>

namespace qv {

// Writes UTF-8 text to stdout or stderr as given, at once, where the user who started the
// program sees it. On Windows a windowed program's own streams lead nowhere: unless the stream
// is redirected to a file, a pipe or a device (which gets the bytes as they are), the text goes
// to the console of the program that started this one, in UTF-16 so that the console shows
// every character, followed by an Enter to that console so that its prompt comes after the
// text. False when nobody sees the text: on Windows no redirection and no such console, on Linux
// no terminal on stdin or stderr (a start from the desktop).
bool PrintForUser(std::FILE* stream, const std::string& text);

}  // namespace qv
