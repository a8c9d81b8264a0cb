// The test helpers through the Windows API: temporary folders, the environment, child processes
// with their output in files.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "CLASS/SYSTEM/WideText.h"
#include "support/TestSupport.h"

namespace qvtest {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::filesystem::path candidate =
        base / ("qvtest-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(GetTickCount()) + "-" + std::to_string(counter++));
    std::error_code ec;
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

void SetEnvironment(const char* name, const char* value) {
  // Wide, as the engine reads it: the narrow call loses what the ANSI code page cannot hold.
  _wputenv_s(qv::Utf8ToWide(name).c_str(), value == nullptr ? L"" : qv::Utf8ToWide(value).c_str());
}

namespace {

// One argument quoted as the C run time splits a command line again.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

HANDLE Inheritable(const std::filesystem::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args) {
  TempDir scratch;
  ProcessResult result;
  std::wstring commandLine = Quoted(qv::Utf8ToWide(program));
  for (const std::string& a : args) commandLine += L" " + Quoted(qv::Utf8ToWide(a));
  HANDLE out = Inheritable(scratch / "out");
  HANDLE err = Inheritable(scratch / "err");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(qv::Utf8ToWide(program).c_str(), commandLine.data(), nullptr,
                                      nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  CloseHandle(out);
  CloseHandle(err);
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    result.exitCode = 127;
  }
  result.out = ReadFile(scratch / "out");
  // Messages end their lines as on Linux: the C run time's text mode adds a CR to each.
  result.err = ReadFile(scratch / "err");
  for (size_t at = result.err.find("\r\n"); at != std::string::npos;
       at = result.err.find("\r\n", at)) {
    result.err.erase(at, 1);
  }
  return result;
}

}  // namespace qvtest
