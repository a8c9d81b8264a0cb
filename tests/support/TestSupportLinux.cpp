// The test helpers that use POSIX calls: temporary folders and the environment.
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "support/TestSupport.h"

namespace qvtest {

namespace {

// A refused start that no terminal sees shows a box on the display: the programs the tests run
// never show one on the user's (the real-window tests start their own X server and name it).
[[maybe_unused]] const bool kNoDisplay = [] {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  return true;
}();
}  // namespace

// Makes uniquely named temporary folders, sets the environment and runs child programs to their
// end. RunProcess sends the child's output and errors to two files in a TempDir of its own and
// reads them with Slurp after waitpid. With files in place of pipes, a child that prints a lot
// cannot block while the parent waits.
TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
  // mkdtemp writes the final name over the X's in tmpl, so path_ is taken from it afterwards.
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

void SetEnvironment(const char* name, const char* value) {
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

}  // namespace qvtest
