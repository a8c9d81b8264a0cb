// Fuzz target: qvplay's command line, the arguments split at NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "APP/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  qv::CommandLine commandLine;
  std::string error;
  (void)qv::ParseCommandLine(args, commandLine, error);
  return 0;
}
