// Fuzzes the headless runner's event file parser on arbitrary text.
#include "BACKENDS/headless/EventFile.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<qv::HeadlessEvent> events;
  std::string error;
  if (qv::ParseEventFile(std::string(reinterpret_cast<const char*>(data), size), events, error)) {
    for (size_t i = 1; i < events.size(); ++i) {
      if (events[i].at < events[i - 1].at) __builtin_trap();  // the result is ordered by time
    }
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  return 0;
}
