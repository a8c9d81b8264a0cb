// Writes made by a process that is killed part-way, as a second stop signal ends the player at
// once (Linux: the writer runs in a child process).
#pragma once

#include <cstddef>
#include <functional>

namespace qvtest {

// Runs write in a child process whose file writes are cut off, and the child killed, once
// `before` bytes are written; true when the child died of the signal.
bool DiesWhileWriting(const std::function<void()>& write, size_t before);

}  // namespace qvtest
