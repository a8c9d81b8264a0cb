// qvtool: dispatches to the authoring and inspection verbs of the table in VerbList.h.
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PLATFORM/ProgramArguments.h"
#include "Verb.h"

namespace qvtool {

// Finds the verb named by the first argument and runs it with the rest, its result becoming the
// exit code. VerbList.h is expanded twice, first into declarations and then into the table of
// addresses, so a listed verb without a definition fails at link time. Main answers help and
// version requests itself, before any verb runs.
#define QV_VERB(v) extern const Verb v;
#include "VerbList.h"
#undef QV_VERB

namespace {

#define QV_VERB(v) &v,
// The order of the list is also the order in the usage text.
const Verb* const kVerbs[] = {
#include "VerbList.h"
};
#undef QV_VERB

void PrintUsage(std::FILE* out) {
  std::fputs(
      "usage: qvtool <verb> [arguments]\n"
      "       qvtool <verb> --help\n"
      "       qvtool --version\n\n"
      "Authoring and inspection tools for QV engine games.\n\nverbs:\n",
      out);
  for (const Verb* verb : kVerbs) std::fprintf(out, "  %-8s %s\n", verb->name, verb->summary);
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

int Fail(const Verb& verb, const std::string& message) {
  std::fprintf(stderr, "qvtool %s: %s\n", verb.name, message.c_str());
  return 1;
}

int Misuse(const Verb& verb, const std::string& message) {
  std::fprintf(stderr, "qvtool %s: %s\n%s", verb.name, message.c_str(), verb.usage);
  return 2;
}

int Main(const std::vector<std::string>& all) {
  if (all.empty()) {
    PrintUsage(stderr);
    // A bare call counts as misuse, with usage on stderr; asking for help prints it on stdout and
    // returns 0.
    return 2;
  }
  const std::string& name = all[0];
  if (IsHelp(name)) {
    PrintUsage(stdout);
    return 0;
  }
  if (name == "--version") {
    std::puts("qvtool " QV_VERSION);
    return 0;
  }
  for (const Verb* verb : kVerbs) {
    if (name != verb->name) continue;
    const std::vector<std::string> args(all.begin() + 1, all.end());
    for (const std::string& arg : args) {
      // Arguments after "--" are not searched, so a file named "-h" can still be passed.
      if (arg == "--") break;
      if (IsHelp(arg)) {
        std::fputs(verb->usage, stdout);
        return 0;
      }
    }
    return verb->run(args);
  }
  std::fprintf(stderr, "qvtool: unknown verb '%s'\n", name.c_str());
  PrintUsage(stderr);
  return 2;
}

}  // namespace qvtool

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Pictures, archives and scripts pass through the standard streams byte for byte.
  _setmode(_fileno(stdin), _O_BINARY);
  // Text mode would write each LF byte as CR LF and corrupt bytecode; this must precede any
  // reading or writing.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  return qvtool::Main(qv::ProgramArguments(argc, argv));
}
