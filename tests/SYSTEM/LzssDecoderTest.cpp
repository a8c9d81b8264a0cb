// The in-place LZSS decoder of the archive reader against a byte-by-byte ring decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/Lzss.h"
#include "CLASS/SYSTEM/PakArchive.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "SYSTEM/PakFixture.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using qvtest::PakEntry;

constexpr unsigned kMask = kLzssWindow - 1;

// The format's decoder, one byte at a time through the ring: reads the entry's bytes until
// storedSize are used or the file ends, and stops at the first item it cannot read whole.
std::string PlainDecode(const std::string& file, uint32_t storedSize, uint8_t* ring) {
  std::memset(ring, ' ', kLzssStart);
  unsigned r = kLzssStart;
  size_t consumed = 0;
  auto next = [&]() -> int {
    if (consumed >= storedSize || consumed >= file.size()) return -1;
    return static_cast<uint8_t>(file[consumed++]);
  };
  std::string out;
  auto emit = [&](uint8_t c) {
    out.push_back(static_cast<char>(c));
    ring[r] = c;
    r = (r + 1) & kMask;
  };
  unsigned flags = 0;
  for (;;) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      const int c = next();
      if (c < 0) break;
      flags = static_cast<unsigned>(c) | 0xFF00;
    }
    if ((flags & 1) != 0) {
      const int c = next();
      if (c < 0) break;
      emit(static_cast<uint8_t>(c));
    } else {
      const int i = next();
      if (i < 0) break;
      const int j = next();
      if (j < 0) break;
      const unsigned offset = static_cast<unsigned>(i) | (static_cast<unsigned>(j) & 0xF0) << 4;
      const unsigned length = (static_cast<unsigned>(j) & 0x0F) + 2;
      for (unsigned k = 0; k <= length; ++k) emit(ring[(offset + k) & kMask]);
    }
  }
  return out;
}

// A stream that loads entry after entry, as the shared load buffer does, beside the reference
// decoder with a window of its own.
struct Loader {
  QVMemoryStream stream;
  uint8_t ring[QVMemoryStream::kRingSize] = {};
};

::testing::AssertionResult SameBytes(const uint8_t* a, const uint8_t* b, size_t n) {
  const auto at = std::mismatch(a, a + n, b);
  if (at.first == a + n) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "first difference at byte " << (at.first - a) << ": "
                                       << int{*at.first} << " instead of " << int{*at.second};
}

// Loads the entry through the archive reader and checks content and window against the
// reference.
::testing::AssertionResult LoadsAsPlain(const qvtest::TempDir& dir, Loader& loader,
                                        const std::string& bytes, int64_t storedSize = -1) {
  const std::string archive = PakEntry("e", kPakLzss, bytes, storedSize);
  qvtest::WriteFile(dir / "a.pak", archive);
  const std::string expected = PlainDecode(
      bytes, static_cast<uint32_t>(storedSize < 0 ? bytes.size() : storedSize), loader.ring);
  QVMemoryStream& s = loader.stream;
  if (!s.LoadArchiveEntry((dir / "a.pak").string().c_str(), "e")) {
    return ::testing::AssertionFailure() << "not loaded";
  }
  if (s.Position() != 0) return ::testing::AssertionFailure() << "position " << s.Position();
  if (static_cast<size_t>(s.Size()) != expected.size()) {
    return ::testing::AssertionFailure()
           << "size " << s.Size() << " instead of " << expected.size();
  }
  auto content =
      SameBytes(s.Data(), reinterpret_cast<const uint8_t*>(expected.data()), expected.size());
  if (!content) return content << " of the content";
  auto window = SameBytes(s.Ring(), loader.ring, QVMemoryStream::kRingSize);
  if (!window) return window << " of the window";
  return ::testing::AssertionSuccess();
}

std::string RandomBytes(std::mt19937& rng, size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// Writes a compressed stream item by item, keeping count of the bytes it decodes to.
class ItemWriter {
 public:
  void Literal(uint8_t c) {
    Begin(true);
    bytes_.push_back(static_cast<char>(c));
    ++written_;
  }
  // offset is taken modulo the window; length 3 to 18.
  void Reference(size_t offset, size_t length) {
    Begin(false);
    offset &= kMask;
    bytes_.push_back(static_cast<char>(offset & 0xFF));
    bytes_.push_back(static_cast<char>((offset >> 4 & 0xF0) | (length - 3)));
    written_ += length;
  }
  // Where the next decoded byte goes in the window.
  size_t WritePosition() const { return (kLzssStart + written_) & kMask; }
  size_t Written() const { return written_; }
  const std::string& Bytes() const { return bytes_; }

 private:
  void Begin(bool literal) {
    if (items_ % 8 == 0) {
      flagAt_ = bytes_.size();
      bytes_.push_back('\0');
    }
    if (literal) bytes_[flagAt_] = static_cast<char>(bytes_[flagAt_] | 1 << (items_ % 8));
    ++items_;
  }

  std::string bytes_;
  size_t items_ = 0;
  size_t flagAt_ = 0;
  size_t written_ = 0;
};

// Items that stress the window: references overlapping their own output, reaching into the
// initial spaces or the unreset tail, lying a whole window back, or starting before the entry
// and running into it. longest makes every reference 18 bytes long.
std::string Adversarial(std::mt19937& rng, size_t items, bool longest = false) {
  ItemWriter w;
  for (size_t n = 0; n < items; ++n) {
    const unsigned kind = rng() % 8;
    if (kind == 0) {
      w.Literal(static_cast<uint8_t>(rng()));
      continue;
    }
    const size_t r = w.WritePosition();
    size_t offset = 0;
    switch (kind) {
      case 1:
      case 2: offset = r - 1 - rng() % kLzssMaxMatch; break;       // overlapping
      case 3: offset = r; break;                                   // a whole window back
      case 4: offset = kLzssStart + rng() % kLzssMaxMatch; break;  // the unreset tail
      case 5: offset = r - std::min<size_t>(w.Written() + 1 + rng() % 20, kLzssWindow); break;
      default: offset = rng(); break;
    }
    w.Reference(offset, longest ? kLzssMaxMatch : 3 + rng() % 16);
  }
  return w.Bytes();
}

// The whole stream, then one cut of it: the file ends inside the entry (its stored size right,
// or 4 GB), the stored size ends it, or both agree.
void CheckCuts(const qvtest::TempDir& dir, Loader& loader, std::mt19937& rng,
               const std::string& stream, const std::string& what) {
  const size_t cut = stream.empty() ? 0 : rng() % (stream.size() + 1);
  const std::string head = stream.substr(0, cut);
  EXPECT_TRUE(LoadsAsPlain(dir, loader, stream)) << what;
  EXPECT_TRUE(LoadsAsPlain(dir, loader, head)) << what << ", cut at " << cut;
  EXPECT_TRUE(LoadsAsPlain(dir, loader, head, static_cast<int64_t>(stream.size())))
      << what << ", file ends at " << cut;
  EXPECT_TRUE(LoadsAsPlain(dir, loader, head, 0xFFFFFFFF)) << what << ", 4 GB stored";
  EXPECT_TRUE(LoadsAsPlain(dir, loader, stream, static_cast<int64_t>(cut)))
      << what << ", stored size " << cut;
}

std::string Text(std::mt19937& rng, size_t size) {
  const char* const words[] = {"[台詞表示]", "name", " the ", "quick", "fox", "\r\n", "。", "  "};
  std::string s;
  while (s.size() < size) s += words[rng() % std::size(words)];
  return s;
}

TEST(LzssDecoder, MatchesThePlainDecoderEntryAfterEntry) {
  qvtest::TempDir dir;
  Loader loader;
  std::mt19937 rng(1234);
  for (int round = 0; round < 200; ++round) {
    const std::string text = Text(rng, rng() % 20000);
    const std::vector<uint8_t> packed =
        LzssEncode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const struct {
      const char* what;
      std::string stream;
    } cases[] = {
        {"random bytes", RandomBytes(rng, rng() % 3000)},
        {"short random bytes", RandomBytes(rng, rng() % 40)},
        {"adversarial items", Adversarial(rng, rng() % 2000)},
        {"few adversarial items", Adversarial(rng, rng() % 12)},
        {"encoded text", std::string(packed.begin(), packed.end())},
    };
    for (const auto& c : cases) CheckCuts(dir, loader, rng, c.stream, c.what);
    if (HasFailure()) return;
  }
}

TEST(LzssDecoder, WindowCases) {
  // Each entry is loaded after the one before it on the same stream.
  const struct {
    const char* what;
    std::string stream;
    std::string expected;
  } cases[] = {
      // Eighteen literals fill the window's tail, 4078 to 4095.
      {"a full tail",
       "\xFF"
       "ABCDEFGH"
       "\xFF"
       "IJKLMNOP"
       "\x03"
       "QR",
       "ABCDEFGHIJKLMNOPQR"},
      {"the next entry reads the tail the last one left", std::string("\x00\xEE\xFF", 3),
       "ABCDEFGHIJKLMNOPQR"},
      // 'x' goes to 4078; 4079 is then a whole window back and still holds the old 'B'.
      {"a reference a whole window back", std::string("\x01x\xEF\xF0", 4), "xBCD"},
      // From 4075: three spaces, then the bytes just written in their place.
      {"a reference into the spaces runs over its own output", std::string("\x00\xEB\xF5", 3),
       std::string(8, ' ')},
  };
  qvtest::TempDir dir;
  Loader loader;
  for (const auto& c : cases) {
    EXPECT_TRUE(LoadsAsPlain(dir, loader, c.stream)) << c.what;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(loader.stream.Data()),
                          static_cast<size_t>(loader.stream.Size())),
              c.expected)
        << c.what;
  }
}

// Literals and references of this entry's own output that decode to exactly size bytes.
std::string ExactOutput(std::mt19937& rng, size_t size) {
  ItemWriter w;
  while (w.Written() < size) {
    const size_t left = size - w.Written();
    if (left < 3 || w.Written() == 0 || rng() % 4 == 0) {
      w.Literal(static_cast<uint8_t>(rng()));
    } else {
      const size_t back = 1 + rng() % std::min(w.Written(), kLzssWindow);
      w.Reference(w.WritePosition() - back, 3 + rng() % (std::min(left, kLzssMaxMatch) - 2));
    }
  }
  return w.Bytes();
}

TEST(LzssDecoder, GrowsTheBufferOnceToTheExactSize) {
  constexpr int32_t kFirst = QVMemoryStream::kInitialCapacity;
  const struct {
    size_t size;
    int32_t capacity;
  } cases[] = {
      {0, kFirst},
      {100, kFirst},
      {639000, kFirst},
      // Whether the last groups fit is decided near the end of the buffer.
      {639840, kFirst},
      {639983, kFirst},
      {639985, kFirst},  // with its 15 bytes of slack it fills the buffer
      {639986, 2 * kFirst},
      {640000, 2 * kFirst},
      {700000, 2 * kFirst},
      {2000000, 2000016},  // more than one increment raises the increment
  };
  qvtest::TempDir dir;
  std::mt19937 rng(99);
  for (const auto& c : cases) {
    const std::string stream = ExactOutput(rng, c.size);
    Loader loader;
    EXPECT_TRUE(LoadsAsPlain(dir, loader, stream)) << c.size;
    EXPECT_EQ(loader.stream.Size(), static_cast<int32_t>(c.size));
    EXPECT_EQ(loader.stream.Capacity(), c.capacity) << c.size;
    // Loaded again, the entry fits the grown buffer.
    EXPECT_TRUE(LoadsAsPlain(dir, loader, stream)) << c.size << " again";
    EXPECT_EQ(loader.stream.Capacity(), c.capacity) << c.size << " again";
  }
}

TEST(LzssDecoder, GrowsWhenAskedAndNeverWritesPastTheBuffer) {
  std::mt19937 rng(5);
  for (int round = 0; round < 20; ++round) {
    const std::string streams[] = {Adversarial(rng, 200), Adversarial(rng, 200, true),
                                   ExactOutput(rng, 1000), RandomBytes(rng, 300)};
    for (const std::string& stream : streams) {
      const auto* in = reinterpret_cast<const uint8_t*>(stream.data());
      uint8_t plainRing[kLzssWindow] = {};
      const std::string expected =
          PlainDecode(stream, static_cast<uint32_t>(stream.size()), plainRing);
      // Every start size up to some groups' worth, so the room test meets each alignment.
      for (size_t capacity = 1; capacity < 400; ++capacity) {
        uint8_t ring[kLzssWindow] = {};
        // Allocated to the byte, so that the sanitizer sees any write past the end.
        std::vector<uint8_t> out(capacity);
        LzssDecoder decoder(in, stream.size(), ring);
        int growths = 0;
        while (!decoder.Decode(out.data(), out.size())) {
          ASSERT_EQ(decoder.Needed(), expected.size() + kLzssSlack) << capacity;
          std::vector<uint8_t> bigger(decoder.Needed());
          std::copy_n(out.begin(), decoder.Written(), bigger.begin());
          out.swap(bigger);
          ++growths;
        }
        EXPECT_LE(growths, 1) << capacity;
        ASSERT_EQ(decoder.Written(), expected.size()) << capacity;
        EXPECT_TRUE(SameBytes(out.data(), reinterpret_cast<const uint8_t*>(expected.data()),
                              expected.size()))
            << capacity;
        EXPECT_TRUE(SameBytes(ring, plainRing, kLzssWindow)) << capacity;
      }
    }
  }
}

TEST(LzssDecoder, AnEntryLargerThanAStreamCanHoldIsNotLoaded) {
  // Groups of eight 18-byte references: 17 bytes for 144, past 2 GiB in all.
  std::string group(1, '\0');
  for (int k = 0; k < 8; ++k) group += std::string("\x00\x0F", 2);
  std::string stream;
  const size_t groups = (size_t{1} << 31) / 144 + 1;
  stream.reserve(groups * group.size());
  for (size_t g = 0; g < groups; ++g) stream += group;
  qvtest::TempDir dir;
  qvtest::WriteFile(dir / "a.pak", PakEntry("e", kPakLzss, stream));
  stream = {};
  QVMemoryStream s;
  s.Write("old", 3);
  EXPECT_FALSE(s.LoadArchiveEntry((dir / "a.pak").string().c_str(), "e"));
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(s.Capacity(), QVMemoryStream::kInitialCapacity);
}

}  // namespace
}  // namespace qv
