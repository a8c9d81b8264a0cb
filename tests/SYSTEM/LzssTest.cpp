// The LZSS encoder against the archive reader's decoder.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/Lzss.h"

namespace qv {
namespace {

// Packs data with LzssEncode, unpacks it with LzssDecoder and compares the result with the input.
// Decode asks LzssDecodedSize for the output size and adds the slack the decoder needs, so a
// single Decode call must succeed without growing the buffer; the slack is cut off afterwards. A
// second test puts upper limits on the packed size.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& packed) {
  uint8_t ring[kLzssWindow] = {};
  std::vector<uint8_t> out(LzssDecodedSize(packed.data(), packed.size()) + kLzssSlack);
  LzssDecoder decoder(packed.data(), packed.size(), ring);
  EXPECT_TRUE(decoder.Decode(out.data(), out.size()));
  out.resize(decoder.Written());
  return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Lzss, EncoderRoundTrips) {
  std::mt19937 rng(7);
  std::vector<uint8_t> noise(100000);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  // 512 bytes hold the values 0 to 255 twice, so the second half can be coded as references 256
  // bytes back.
  std::vector<uint8_t> allBytes(512);
  for (size_t i = 0; i < allBytes.size(); ++i) allBytes[i] = static_cast<uint8_t>(i);
  std::string text;
  while (text.size() < 700000)
    text += "[台詞表示 name] the quick brown fox " + std::to_string(text.size() % 97);
  std::vector<uint8_t> lowEntropy(30000);
  for (auto& b : lowEntropy) b = static_cast<uint8_t>(rng() % 3);

  const struct {
    const char* what;
    std::vector<uint8_t> data;
  } cases[] = {
      {"empty", {}},
      {"one byte", {0x41}},
      {"two bytes", Bytes("ab")},
      {"spaces from the initial window", Bytes(std::string(5000, ' '))},
      {"spaces after text", Bytes("x" + std::string(40, ' ') + "y")},
      {"a long run", std::vector<uint8_t>(10000, 0xAB)},
      {"every byte value twice", allBytes},
      {"noise", noise},
      {"low entropy", lowEntropy},
      {"text larger than the stream's first buffer", Bytes(text)},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> packed = LzssEncode(c.data.data(), c.data.size());
    EXPECT_EQ(Decode(packed), c.data) << c.what;
  }
}

TEST(Lzss, RepetitiveDataShrinks) {
  const std::vector<uint8_t> run(18000, 'q');
  // Each 18-byte reference costs two bytes plus one flag bit.
  EXPECT_LT(LzssEncode(run.data(), run.size()).size(), run.size() / 8);
  const std::vector<uint8_t> spaces(4000, ' ');
  // 4000 spaces take 223 references of up to 18 bytes: 446 bytes plus 28 flag bytes make 474, just
  // under the limit.
  EXPECT_LT(LzssEncode(spaces.data(), spaces.size()).size(), 500u);
}

}  // namespace
}  // namespace qv
