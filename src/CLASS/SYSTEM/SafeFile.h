// Replacing a file so that a failed or interrupted write never destroys the old content.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>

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

}  // namespace qv
