// Helpers for the script tests: Shift-JIS fixtures written as UTF-8, compiling from bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CLASS/SCRIPT/QVText.h"

namespace qvtest {

// The UTF-8 text converted to Shift-JIS (code page 932).
std::string Sjis(const std::string& utf8);
// Compiles the bytes as a whole script file.
void CompileBytes(qv::QVText& text, const std::string& bytes);
// Compiles UTF-8 lines, each ended by CR LF, with one more CR LF so the last line is read.
void CompileLines(qv::QVText& text, const std::vector<std::string>& utf8Lines);
// The compiled bytecode as bytes.
std::vector<uint8_t> BytecodeOf(const qv::QVText& text);
// A record's bytes: group, code, little-endian length, arguments.
std::vector<uint8_t> Record(uint8_t group, uint8_t code, const std::string& args = {},
                            bool withArgs = false);

}  // namespace qvtest
