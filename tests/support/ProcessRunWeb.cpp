// Child processes of a test run under node: node's spawnSync, a program built to .js run by the
// same node, with this program's environment and its output caught in files.
#include <emscripten.h>

#include <string>

#include "support/TestSupport.h"

extern char** environ;

// clang-format off
// Runs the program with the NUL-separated arguments and NAME=VALUE environment, its output into
// the two host files; the exit code, 128 plus the signal's number for a killed child.
EM_JS(int, qv_spawn_sync,
      (const char* program, const char* args, int argsLength, const char* environment,
       int environmentLength, const char* outPath, const char* errPath),
      {
        const split = function(pointer, length) {
          // A copy: the decoder does not read shared memory.
          const text = new TextDecoder().decode(HEAPU8.slice(pointer, pointer + length));
          const parts = text.split(String.fromCharCode(0));
          parts.pop();
          return parts;
        };
        const fs = require("fs");
        const childProcess = require("child_process");
        const os = require("os");
        let file = UTF8ToString(program);
        let argv = split(args, argsLength);
        if (file.endsWith(".js")) {
          argv = [ "--no-experimental-fetch", file ].concat(argv);
          file = process.execPath;
        }
        const env = {};
        for (const pair of split(environment, environmentLength)) {
          const at = pair.indexOf("=");
          if (at > 0) env[pair.substring(0, at)] = pair.substring(at + 1);
        }
        const out = fs.openSync(UTF8ToString(outPath), "w");
        const err = fs.openSync(UTF8ToString(errPath), "w");
        const result = childProcess.spawnSync(file, argv, {stdio : [ "ignore", out, err ], env});
        fs.closeSync(out);
        fs.closeSync(err);
        if (result.error) return 127;
        if (result.status !== null) return result.status;
        return 128 + (os.constants.signals[result.signal] || 0);
      });
// clang-format on

namespace qvtest {

namespace {

// The strings, each ended by a NUL, in one block.
std::string Joined(const std::vector<std::string>& parts) {
  std::string block;
  for (const std::string& part : parts) {
    block += part;
    block += '\0';
  }
  return block;
}

std::vector<std::string> Environment() {
  std::vector<std::string> pairs;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    pairs.emplace_back(*entry);
  }
  return pairs;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args) {
  TempDir scratch;
  const std::string outPath = (scratch / "out").string();
  const std::string errPath = (scratch / "err").string();
  const std::string argBlock = Joined(args);
  const std::string environmentBlock = Joined(Environment());
  ProcessResult result;
  result.exitCode = qv_spawn_sync(
      program.c_str(), argBlock.data(), static_cast<int>(argBlock.size()), environmentBlock.data(),
      static_cast<int>(environmentBlock.size()), outPath.c_str(), errPath.c_str());
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

}  // namespace qvtest
