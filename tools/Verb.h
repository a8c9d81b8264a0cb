// A qvtool verb: its name, a one-line summary, its usage text and the function that runs it.
#pragma once

#include <string>
#include <vector>

namespace qvtool {

struct Verb {
  const char* name;
  const char* summary;
  const char* usage;  // printed by `qvtool <verb> --help`, and on a usage error
  // Runs with the arguments after the verb; returns the exit code (0 done, 1 failed, 2 misused).
  int (*run)(const std::vector<std::string>& args);
};

// Prints "qvtool <verb>: <message>" on stderr; returns 1 for `return Fail(...)`.
int Fail(const Verb& verb, const std::string& message);
// Prints the message and the verb's usage on stderr; returns 2.
int Misuse(const Verb& verb, const std::string& message);

}  // namespace qvtool
