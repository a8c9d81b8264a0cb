// QVMemoryStream: the clamped position, the read that never delivers the last byte, growth,
// whole-file loading and saving, and the scrambling.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Checks how the memory stream keeps its position, size and capacity in step through writes,
// seeks, file loads and scrambling. Fill writes a known pattern, and the tests then compare the
// counters and bytes with values worked out by hand. The position is shared by Read, Write, Seek
// and Skip, and a write leaves it behind its last byte, so the tests seek before they read.
// Capacities are given relative to the initial one.
constexpr int32_t kCap = QVMemoryStream::kInitialCapacity;

// Byte i gets the value i modulo 256, so a wrong offset shows in the content.
void Fill(QVMemoryStream& s, int32_t n) {
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  std::iota(bytes.begin(), bytes.end(), uint8_t{0});
  s.Write(bytes.data(), n);
}

TEST(QVMemoryStream, ReadNeverDeliversTheLastByte) {
  const struct {
    int32_t position, n, count;
  } cases[] = {{0, 10, 9}, {0, 20, 9}, {0, 9, 9}, {0, 5, 5}, {8, 1, 1},
               {8, 5, 1},  {9, 1, 0},  {9, 0, 0}, {3, -1, 0}};
  // The count is the smaller of n and size - 1 - position, and not below 0. At position 8 of 10
  // bytes a read of 5 gives min(5, 1) = 1 byte.
  for (const auto& c : cases) {
    QVMemoryStream s;
    Fill(s, 10);
    s.Seek(c.position, 0);
    uint8_t out[32] = {};
    EXPECT_EQ(s.Read(out, c.n), c.count) << c.position << "+" << c.n;
    EXPECT_EQ(s.Position(), c.position + c.count);
    for (int32_t i = 0; i < c.count; ++i) EXPECT_EQ(out[i], c.position + i);
  }
  // With size 0 the limit size - 1 would be negative; the count and the position must still be 0.
  QVMemoryStream empty;
  uint8_t out[4];
  EXPECT_EQ(empty.Read(out, 4), 0);
  EXPECT_EQ(empty.Position(), 0);
}

TEST(QVMemoryStream, SeekAndSkipClamp) {
  const struct {
    int32_t start, offset;
    int origin;
    int32_t expected;
  } cases[] = {{0, 100, 0, 9}, {0, -5, 0, 0},        {0, -1, 2, 9},       {0, -3, 2, 7},
               {0, 0, 2, 9},   {5, 3, 1, 8},         {5, -9, 1, 0},       {5, 4, 7, 5},
               {5, 2, -1, 5},  {5, INT32_MAX, 1, 9}, {5, INT32_MIN, 1, 0}};
  // Origin 2 counts from the size, not from the last byte: -3 gives 10 - 3 = 7, while 0 gives 10
  // and is clamped to 9. An unknown origin leaves the position alone. The INT32 extremes must
  // clamp as well, so the sum must not wrap in 32 bits.
  for (const auto& c : cases) {
    QVMemoryStream s;
    Fill(s, 10);
    s.Seek(c.start, 0);
    s.Seek(c.offset, c.origin);
    EXPECT_EQ(s.Position(), c.expected) << c.offset << " from origin " << c.origin;
    s.Seek(c.start, 0);
    if (c.origin == 1) {
      s.Skip(c.offset);
      EXPECT_EQ(s.Position(), c.expected) << "Skip " << c.offset;
    }
  }
  QVMemoryStream empty;
  empty.Seek(5, 0);
  EXPECT_EQ(empty.Position(), 0);
  empty.Skip(-5);
  EXPECT_EQ(empty.Position(), 0);
}

TEST(QVMemoryStream, WritesGrowOnceAndRaiseTheIncrement) {
  QVMemoryStream s;
  EXPECT_EQ(s.Capacity(), kCap);
  // Ending a few bytes past the capacity: one growth by the unchanged increment.
  Fill(s, 100);
  // Seeking to the end stops on the last byte, here 99, so the next write replaces that byte
  // instead of appending. It ends at 99 + kCap - 95 = kCap + 4.
  s.Seek(0, 2);
  std::vector<uint8_t> block(static_cast<size_t>(kCap - 100 + 5), 7);
  s.Write(block.data(), static_cast<int32_t>(block.size()));
  EXPECT_EQ(s.Capacity(), 2 * kCap);
  EXPECT_EQ(s.GrowIncrement(), kCap);
  EXPECT_EQ(s.Size(), 99 + static_cast<int32_t>(block.size()));
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_EQ(s.Data()[98], 98) << "growth keeps the old bytes";

  // A write reaching more than one increment past the capacity raises the increment for good.
  s.Seek(0, 2);
  const int32_t far = 2 * kCap + 10;
  std::vector<uint8_t> big(static_cast<size_t>(far), 1);
  const int64_t end = int64_t{s.Position()} + far;
  s.Write(big.data(), far);
  // The write ends at 3 * kCap + 13, which is kCap + 13 past the capacity and more than one
  // increment. The increment becomes that distance plus 1, which leaves one spare byte behind the
  // data.
  EXPECT_EQ(s.GrowIncrement(), end - 2 * kCap + 1);
  EXPECT_EQ(s.Capacity(), end + 1);
  const int32_t raised = s.GrowIncrement();
  s.Seek(0, 2);
  uint8_t two[2] = {};
  // Starting on the last byte, two bytes end exactly at the capacity, and that is already enough
  // to grow by the raised increment.
  s.Write(two, 2);
  EXPECT_EQ(s.Capacity(), end + 1 + raised);
  EXPECT_EQ(s.GrowIncrement(), raised);
}

TEST(QVMemoryStream, WriteEndingExactlyAtTheCapacityGrows) {
  QVMemoryStream s;
  std::vector<uint8_t> block(static_cast<size_t>(kCap), 3);
  s.Write(block.data(), kCap);
  EXPECT_EQ(s.Capacity(), 2 * kCap);
  EXPECT_EQ(s.Size(), kCap);
}

TEST(QVMemoryStream, OverwritingInsideKeepsTheSize) {
  QVMemoryStream s;
  Fill(s, 10);
  s.Seek(2, 0);
  const uint8_t x[3] = {0xAA, 0xBB, 0xCC};
  s.Write(x, 3);
  EXPECT_EQ(s.Size(), 10);
  EXPECT_EQ(s.Position(), 5);
  // The write covers bytes 2 to 4 and ends short of the size, so byte 5 still holds its old value.
  EXPECT_EQ(*s.Current(), 5);
  EXPECT_EQ(s.Data()[3], 0xBB);
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(s.Capacity(), kCap);
}

TEST(QVMemoryStream, LoadFileGrowthAndFailures) {
  qvtest::TempDir dir;
  const struct {
    int64_t length;
    int32_t capacity, increment;
  } cases[] = {
      {5, kCap, kCap},
      {kCap - 1, kCap, kCap},
      {kCap, 2 * kCap, kCap},
      {kCap + 1000, 2 * kCap, kCap},
      {2 * kCap + 7, 2 * kCap + 8, kCap + 8},
  };
  // A file must leave at least one byte of the buffer free: kCap - 1 bytes fit, kCap bytes need
  // one growth. At 2 * kCap + 7 one increment is not enough, so it is raised to kCap + 8.
  for (const auto& c : cases) {
    const std::string path = (dir / "f.bin").string();
    std::vector<uint8_t> bytes(static_cast<size_t>(c.length));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    qvtest::WriteFile(path, bytes);
    QVMemoryStream s;
    ASSERT_TRUE(s.LoadFile(path.c_str())) << c.length;
    EXPECT_EQ(s.Size(), c.length);
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(s.Capacity(), c.capacity) << c.length;
    EXPECT_EQ(s.GrowIncrement(), c.increment) << c.length;
    EXPECT_EQ(std::vector<uint8_t>(s.Data(), s.Data() + s.Size()), bytes);
  }

  QVMemoryStream s;
  Fill(s, 10);
  qvtest::WriteFile(dir / "empty", std::string());
  for (const std::string& path :
       {(dir / "empty").string(), (dir / "missing").string(), dir.Path().string(), std::string()}) {
    s.Seek(3, 0);
    // An empty file counts as a failure, just like a missing one, a folder or an empty path, and
    // the old content is dropped.
    EXPECT_FALSE(s.LoadFile(path.c_str())) << path;
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
  }
}

TEST(QVMemoryStream, SaveFileWritesTheValidBytes) {
  qvtest::TempDir dir;
  QVMemoryStream s;
  const std::string path = (dir / "out.dat").string();
  EXPECT_FALSE(s.SaveFile(path.c_str())) << "an empty stream reports false";
  Fill(s, 10);
  s.Seek(4, 0);
  ASSERT_TRUE(s.SaveFile(path.c_str()));
  // Saving starts at byte 0 whatever the position, and it includes the last byte, which Read holds
  // back. The explicit length is needed because the content begins with a NUL.
  EXPECT_EQ(qvtest::ReadFile(path), std::string("\0\1\2\3\4\5\6\7\x08\x09", 10));
  EXPECT_EQ(s.Position(), 4);
  EXPECT_FALSE(s.SaveFile((dir / "no" / "such" / "x.dat").string().c_str()));
}

TEST(QVMemoryStream, ScrambleIsItsOwnInverseAndKeyedByIndex) {
  QVMemoryStream s;
  std::vector<uint8_t> zeros(40, 0);
  s.Write(zeros.data(), 40);
  s.Scramble();
  // Byte i is XORed with key[i mod 8] + floor(i / 8).
  for (int i = 8; i < 40; ++i) {
    // XOR with zeros leaves the key stream itself in the buffer. Eight bytes later the key byte is
    // the same and the added block number is one higher; the cast keeps the sum within a byte.
    EXPECT_EQ(s.Data()[i], static_cast<uint8_t>(s.Data()[i - 8] + 1)) << i;
  }
  s.Scramble();
  EXPECT_EQ(std::vector<uint8_t>(s.Data(), s.Data() + 40), zeros);

  QVMemoryStream t;
  // 300 bytes end in the middle of a block of eight, so the inverse is checked for a partial block
  // too.
  Fill(t, 300);
  const std::vector<uint8_t> plain(t.Data(), t.Data() + 300);
  t.Scramble();
  EXPECT_NE(std::vector<uint8_t>(t.Data(), t.Data() + 300), plain);
  t.Scramble();
  EXPECT_EQ(std::vector<uint8_t>(t.Data(), t.Data() + 300), plain);
}

}  // namespace
}  // namespace qv
