// Background programs through fork, exec and waitpid.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/BackgroundProcess.h"

namespace qvtest {

pid_t Spawn(const std::vector<std::string>& argv, int keepFd) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // A descriptor already at 3 is left alone, since closing it after the copy would lose it.
    if (keepFd >= 0 && keepFd != 3) {
      dup2(keepFd, 3);
      close(keepFd);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers and buffered output the child
    // inherited from the test program.
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  // kill would take 0 or a negative pid as a process group or a broadcast, so a failed fork's -1
  // must stop here.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

int WaitExit(pid_t pid, int timeoutMs) {
  // The child is polled before each sleep, so a timeout of 0 still checks once.
  for (int waited = 0; waited <= timeoutMs; waited += 50) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // A death by signal 9 comes out as 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

}  // namespace qvtest
