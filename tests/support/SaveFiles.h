// Save files made from a layout alone, for tests that check the writer, the reader and the dump
// against the field list.
#pragma once

#include <string>

#include "GAME/SaveLayout.h"

namespace qvtest {

// The plain bytes of a file of that layout in which every field holds a value of its own, made
// from its offset: Int 1000 + offset, Word 0xF0000000 + offset, Byte a nonzero byte, Text and
// Chars a short ASCII text ("t" or "c" and the offset), the verbatim kinds bytes 1 to 127; Zeros
// stay 0 and the magic is 110.
std::string PlainSaveFile(const qv::SaveLayout& layout);

// Scrambles plain bytes as the save files hold them, or unscrambles scrambled ones.
std::string Scrambled(const std::string& bytes);

}  // namespace qvtest
