// Programs run in the background on POSIX hosts: started, stopped and waited for.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qvtest {

// Starts a program in the background with its output thrown away (keepFd, when given, becomes
// its descriptor 3); its pid.
pid_t Spawn(const std::vector<std::string>& argv, int keepFd = -1);
// SIGTERM and wait.
void Stop(pid_t pid);
// Waits up to timeoutMs for the process to end; its exit code, or -1 when it is still running.
int WaitExit(pid_t pid, int timeoutMs);

}  // namespace qvtest
