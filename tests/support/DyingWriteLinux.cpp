// A child process killed in the middle of a write.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "CLASS/SYSTEM/SafeFile.h"
#include "support/DyingWrite.h"

namespace qvtest {

bool DiesWhileWriting(const std::function<void()>& write, size_t before) {
  const pid_t child = fork();
  if (child == 0) {
    size_t written = 0;
    qv::SetDefaultWriteStep([&](int fd, const void* data, size_t n) -> ssize_t {
      // The kill comes one step after the limit: with before 100 and a first write of 150, 100
      // bytes land, and the next call dies.
      if (written >= before) raise(SIGKILL);
      const ssize_t w = ::write(fd, data, std::min(n, before - written));
      if (w > 0) written += static_cast<size_t>(w);
      return w;
    });
    write();
    // Reached when no step followed the limit, so the result is false; _exit skips the exit
    // handlers and stdio buffers copied from the parent.
    _exit(0);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
         WTERMSIG(status) == SIGKILL;
}

}  // namespace qvtest
