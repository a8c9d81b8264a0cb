// Message text in the form a translation catalogue writes it: UTF-8 with each control code as
// {name} or {name:digits}, and back to a page the message window shows.
#pragma once

#include <string>
#include <string_view>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// The Shift-JIS page as UTF-8: codes by their readable names ("F:03" is {colour:03}, ">#" is
// {end}), literal braces doubled, the line-break bytes a page never draws left out.
std::string ReadableText(const QVString& page);

// The page a readable text stands for; false with why when a code does not parse. Printable
// ASCII stays as it is, for a window that draws single bytes (a byte 0x7F keeps two of them from
// reading as a code); other characters without a two-byte Shift-JIS form become a full-width
// question mark.
[[nodiscard]] bool PageFromReadable(std::string_view readable, QVString& page, std::string& why);

// The page's click waits in order: 'p' for each page end, 'e' for each message end.
std::string ClickWaits(const QVString& page);

}  // namespace qv
