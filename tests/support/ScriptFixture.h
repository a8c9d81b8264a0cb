// Helpers for the script tests: Shift-JIS fixtures written as UTF-8, compiling from bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CLASS/SCRIPT/CommandWords.h"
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

// The rows of the command table the compiler can reach: the first of each word.
std::vector<const qv::CommandRow*> MatchedRows();
// A Shift-JIS line of the row's word with n arguments, each "1" but argument `at`, which is
// `value`; no parentheses for n of 0 or less.
std::string CommandLine(const qv::CommandRow& row, int n, int at = -1,
                        const std::string& value = "");

}  // namespace qvtest
