// Safe file replacement: a write that fails part-way leaves the old file and no temporary file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "CLASS/SYSTEM/SafeFile.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using qvtest::ReadFile;
using qvtest::TempDir;
using qvtest::WriteFile;

// Checks that WriteFileSafely replaces a file completely or leaves the folder as it was. Write()
// sends this fixed content to a path, optionally through a WriteStep that takes the place of the
// system's write call. FailingAfter() builds steps that run out of space or break after a chosen
// number of bytes, and the tests then compare the target and its folder with what was there
// before.
const std::string kNew(22267, 'n');

bool Write(const std::filesystem::path& path, const WriteStep& step = nullptr) {
  return WriteFileSafely(path.string().c_str(), reinterpret_cast<const uint8_t*>(kNew.data()),
                         static_cast<int32_t>(kNew.size()), step);
}

// A step that writes at most `chunk` bytes a call and fails once `limit` bytes are written.
WriteStep FailingAfter(size_t limit, size_t chunk, int error) {
  // The count lives behind a shared pointer so that copies of the step go on counting together. It
  // is never set back, so a step that has reached its limit fails at once when used for another
  // file.
  auto written = std::make_shared<size_t>(0);
  return [=](int fd, const void* data, size_t n) -> ssize_t {
    if (*written >= limit) {
      errno = error;
      return -1;
    }
    // With limit 22266 and chunk 100 this allows 222 writes of 100 bytes and one of 66, then fails
    // with a single byte of the 22267 left.
    n = std::min({n, chunk, limit - *written});
    const ssize_t w = write(fd, data, n);
    if (w > 0) *written += static_cast<size_t>(w);
    return w;
  };
}

TEST(SafeFile, ReplacesTheFileWhole) {
  TempDir dir;
  WriteFile(dir / "save001.dat", std::string("old"));
  ASSERT_TRUE(Write(dir / "save001.dat"));
  EXPECT_EQ(ReadFile(dir / "save001.dat"), kNew);
  ASSERT_TRUE(Write(dir / "save002.dat"));
  EXPECT_EQ(ReadFile(dir / "save002.dat"), kNew);
  EXPECT_FALSE(std::filesystem::exists(dir / "save001.dat.tmp"));
}

TEST(SafeFile, ShortAndInterruptedStepsStillWriteEverything) {
  TempDir dir;
  int interrupts = 3;
  const WriteStep interrupted = [&](int fd, const void* data, size_t n) -> ssize_t {
    // Three calls fail with EINTR, which must be retried and not taken as an error. After that
    // 1000 bytes go out at a time, so the content needs 23 successful writes.
    if (interrupts-- > 0) {
      errno = EINTR;
      return -1;
    }
    return write(fd, data, std::min<size_t>(n, 1000));
  };
  ASSERT_TRUE(Write(dir / "a", interrupted));
  EXPECT_EQ(ReadFile(dir / "a"), kNew);
}

TEST(SafeFile, AFailedWriteLeavesTheOldFileIntact) {
  const struct {
    const char* what;
    WriteStep step;
  } cases[] = {
      {"disk full at once", FailingAfter(0, SIZE_MAX, ENOSPC)},
      {"disk full after 4096 bytes", FailingAfter(4096, SIZE_MAX, ENOSPC)},
      {"error after many small writes", FailingAfter(22266, 100, EIO)},
      {"nothing written", [](int, const void*, size_t) -> ssize_t { return 0; }},
  };
  // The step that returns 0 sets no error, yet it must count as a failure, since retrying it would
  // never end.
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "save001.dat", std::string("previous save"));
    EXPECT_FALSE(Write(dir / "save001.dat", c.step)) << c.what;
    EXPECT_EQ(ReadFile(dir / "save001.dat"), "previous save") << c.what;
    EXPECT_FALSE(Write(dir / "save009.dat", c.step)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "save009.dat")) << c.what;
    // One entry means that only the old save001.dat is there: neither failed write left a
    // temporary file under any name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << c.what;
  }
}

TEST(SafeFile, PathsThatCannotBeWrittenAreRefused) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  EXPECT_FALSE(Write(dir / "missing" / "file"));
  EXPECT_FALSE(Write(dir / "folder"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  // Empty content is refused outright, and no empty file is created.
  EXPECT_FALSE(WriteFileSafely((dir.Path() / "empty").string().c_str(), nullptr, 0));
  EXPECT_FALSE(std::filesystem::exists(dir / "empty"));
}

TEST(SafeFile, NeverWritesThroughALeftoverTemporaryLink) {
  TempDir dir;
  WriteFile(dir / "victim", std::string("victim"));
  // The link sits at the name used for the temporary file. Opening it and writing through it would
  // put the new content into victim.
  std::filesystem::create_symlink(dir / "victim", dir / "save001.dat.tmp");
  ASSERT_TRUE(Write(dir / "save001.dat"));
  EXPECT_EQ(ReadFile(dir / "victim"), "victim");
  EXPECT_EQ(ReadFile(dir / "save001.dat"), kNew);
}

}  // namespace
}  // namespace qv
