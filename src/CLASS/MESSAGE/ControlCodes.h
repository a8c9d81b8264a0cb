// The control codes of message text: each code's two ASCII bytes, its decimal argument digits and
// the readable name a translator writes it with.
#pragma once

#include <cstdint>
#include <string>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

enum class ControlCode : uint8_t {
  Colour,           // "F:nn": the colour of the table's entry nn
  Insert,           // "T:nn": string variable nn put in
  Ruby,             // "R:base R:reading R:"
  ExclaimQuestion,  // "!?" drawn half-width
  ExclaimExclaim,   // "!!" drawn half-width
  Delay,            // "W:nnnn": milliseconds per character
  EmphasisDots,     // "K:" turns the dots over the characters on or off
  LineBreak,        // "LL"
  PageEnd,          // ">>"
  MessageEnd,       // ">#"
};

struct ControlCodeRow {
  ControlCode code;
  char bytes[3];     // the two bytes that open it in the text
  int32_t digits;    // decimal argument digits after them
  const char* name;  // readable, lower-case letters and '-': how a translated text writes it

  // Bytes the code takes in the text, its argument included.
  int32_t Length() const { return 2 + digits; }
};

inline constexpr ControlCodeRow kControlCodes[] = {
    {ControlCode::Colour, "F:", 2, "colour"},
    {ControlCode::Insert, "T:", 2, "insert"},
    {ControlCode::Ruby, "R:", 0, "ruby"},
    {ControlCode::ExclaimQuestion, "!?", 0, "exclaim-question"},
    {ControlCode::ExclaimExclaim, "!!", 0, "exclaim-exclaim"},
    {ControlCode::Delay, "W:", 4, "delay"},
    {ControlCode::EmphasisDots, "K:", 0, "dots"},
    {ControlCode::LineBreak, "LL", 0, "break"},
    {ControlCode::PageEnd, ">>", 0, "page"},
    {ControlCode::MessageEnd, ">#", 0, "end"},
};

// The single bytes of message text that the window passes over without drawing them: all but
// two-byte characters and the control codes (spaces and tabs left out).
std::string UndrawnBytes(const std::string& text);

// The row of the code whose bytes are first and second; nullptr when they open none.
const ControlCodeRow* FindControlCode(uint8_t first, uint8_t second);

// The row of the code at p of the text; nullptr when none starts there.
inline const ControlCodeRow* ControlCodeAt(const QVString& s, int32_t p) {
  return FindControlCode(s.ByteAt(p), s.ByteAt(p + 1));
}

// Whether the code at p of the text is that one.
inline bool IsControlCodeAt(const QVString& s, int32_t p, ControlCode code) {
  const ControlCodeRow* row = ControlCodeAt(s, p);
  return row != nullptr && row->code == code;
}

// The argument of the code at p, its digits read as atoi reads them (fewer where the text ends).
int32_t ControlArgument(const QVString& s, int32_t p, const ControlCodeRow& row);

}  // namespace qv
