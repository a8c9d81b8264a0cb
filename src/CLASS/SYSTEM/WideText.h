// UTF-8 and the wide (UTF-16) text of the Windows API, both ways.
#pragma once

#include <string>

namespace qv {

// Empty when the bytes are not valid UTF-8 (a name that cannot exist on the file system).
std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& wide);

}  // namespace qv
