// Replacing a file so that a failed or interrupted write never destroys the old content.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// One write(2) step: writes at most n bytes to fd and returns how many, or -1 with errno set.
using WriteStep = std::function<ssize_t(int fd, const void* data, size_t n)>;

// Writes size bytes to a temporary file beside path (an engine path, resolved like every file
// the engine opens), flushes it to the disk and renames it over path. False when the path is
// refused, size is not positive, or any step fails; the file at path is then left untouched and
// the temporary file removed, and errno tells why. step replaces write(2), so that tests can make
// writes fail.
[[nodiscard]] bool WriteFileSafely(const QVString& path, const uint8_t* data, int32_t size,
                                   const WriteStep& step = nullptr);
// The same for a host path (UTF-8) that is already resolved, where an empty file may be written
// too. A link at hostPath, dangling or not, is replaced by the new file and its target left alone.
[[nodiscard]] bool WriteHostFileSafely(const std::string& hostPath, const uint8_t* data,
                                       size_t size, const WriteStep& step = nullptr);
// Replaces write(2) for every later write given no step of its own (tests make the process fail
// or end part-way through a file written deep inside the player); null restores write(2).
void SetDefaultWriteStep(WriteStep step);

}  // namespace qv
