// Whole-file reading and writing for the tools, on UTF-8 host paths ("-" is stdin or stdout).
#pragma once

#include <string>

namespace qvtool {

// False with a message in error ("cannot read PATH: reason").
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& out, std::string& error);
[[nodiscard]] bool WriteWholeFile(const std::string& path, const std::string& bytes,
                                  std::string& error);

}  // namespace qvtool
