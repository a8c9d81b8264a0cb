// Warnings to stderr and the trace.
#include "PLATFORM/Warning.h"

#include <cstdio>
#include <cstring>

#include "PLATFORM/Platform.h"
#include "PLATFORM/Trace.h"

namespace qv {

// Reports a problem on stderr and in the trace, and through WarnWithNote on the window as well.
// The stderr line is written whether or not a trace sink is set.
void Warn(const std::string& textUtf8) {
  std::fprintf(stderr, "qvplay: %s\n", textUtf8.c_str());
  Trace("warning", {{"text", textUtf8}});
}

void WarnWithNote(const std::string& textUtf8) {
  Warn(textUtf8);
  Host().ShowNotice(textUtf8);
}

void Warn(const char* what, const std::string& textUtf8) {
  std::fprintf(stderr, "qvplay: %s\n", textUtf8.c_str());
  Trace("warning", {{"what", what}, {"text", textUtf8}});
}

std::string WriteFailure(const std::string& hostPath, int errorNumber) {
  std::string text = "cannot write " + hostPath;
  // On Linux, error 2 adds " (No such file or directory)"; 0 leaves the parentheses out.
  if (errorNumber != 0) text += std::string(" (") + std::strerror(errorNumber) + ")";
  return text + "; the previous file is kept";
}

}  // namespace qv
