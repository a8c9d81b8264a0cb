// Processes, the private X server and the window tools.
#include "XvfbSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/TestSupport.h"

namespace qvtest {

std::string Which(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

pid_t Spawn(const std::vector<std::string>& argv, int keepFd) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (keepFd >= 0 && keepFd != 3) {
      dup2(keepFd, 3);
      close(keepFd);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

int WaitExit(pid_t pid, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 50) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

XServer::~XServer() { Stop(pid_); }

bool XServer::Start(const std::string& size) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_ =
      Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", size + "x24", "-nolisten", "tcp"}, fds[1]);
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 20000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) return false;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

XTools XTools::Find() { return XTools{Which("xdotool"), Which("import"), Which("timeout")}; }

std::string XTools::WaitForWindow(const std::string& className) const {
  const ProcessResult found =
      RunProcess(timeout, {"20", xdotool, "search", "--sync", "--class", className});
  if (found.exitCode != 0) return "";
  return found.out.substr(0, found.out.find('\n'));
}

bool XTools::Photograph(const std::string& window, const std::string& pngPath,
                        qv::RgbaImage& image) const {
  return RunProcess(import, {"-window", window, "png:" + pngPath}).exitCode == 0 &&
         qv::ReadPng(pngPath, image);
}

bool XTools::Do(const std::vector<std::string>& args) const {
  return RunProcess(xdotool, args).exitCode == 0;
}

}  // namespace qvtest
