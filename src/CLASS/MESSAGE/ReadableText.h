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

// The page a readable text stands for; false with why when a code does not parse. Characters
// without a two-byte Shift-JIS form are drawn as full-width ones where there is one (ASCII), else
// as a full-width question mark, since the window draws only two-byte characters.
[[nodiscard]] bool PageFromReadable(std::string_view readable, QVString& page, std::string& why);

// The page's click waits in order: 'p' for each page end, 'e' for each message end.
std::string ClickWaits(const QVString& page);

}  // namespace qv
