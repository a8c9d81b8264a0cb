// Child processes on POSIX hosts: fork and exec, their output caught in files.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace qvtest {

namespace {

// RunProcess forks; the child points its output and error at two files in a scratch folder and
// execs, and the parent waits for its end before Slurp reads them back. With files, a child that
// writes a lot never blocks on a full pipe.
std::string Slurp(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
  return s;
}
}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args) {
  TempDir scratch;
  const std::string outPath = (scratch / "out").string();
  const std::string errPath = (scratch / "err").string();
  ProcessResult result;
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit skips destructors and exit handlers, so this copy of
    // scratch does not remove the folder the parent still reads.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A killed child has no exit status: signal 9 gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const int out = open(outPath.c_str(), O_RDONLY);
  const int err = open(errPath.c_str(), O_RDONLY);
  result.out = Slurp(out);
  result.err = Slurp(err);
  close(out);
  close(err);
  return result;
}

}  // namespace qvtest
