// The program's command-line arguments as UTF-8, without the program name.
#pragma once

#include <string>
#include <vector>

namespace qv {

// On Linux the arguments as given; on Windows the wide command line converted, since the C run
// time's narrow arguments lose every character outside the system's code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace qv
