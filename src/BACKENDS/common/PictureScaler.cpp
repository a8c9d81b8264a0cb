// The separable scaling of the window picture.
#include "BACKENDS/common/PictureScaler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "BACKENDS/common/PixelWidening.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

// Scales a picture in two separable passes driven by precomputed tables. SetUp has to run first:
// it makes one tap for each output column and row, naming two source pixels and the weight of the
// second. Scale then walks the output rows, has the source rows of each tap scaled horizontally
// into two row buffers, and blends those buffers into the output. The RGB565 overload differs in
// widening a source row before its horizontal pass. The row buffers are members, so one object
// cannot serve two Scale calls at the same time.
std::vector<PictureScaler::Tap> PictureScaler::Taps(int sourceSize, int size,
                                                    PictureFilter filter) {
  std::vector<Tap> taps(static_cast<size_t>(std::max(size, 0)));
  // With no source pixels the result still has size taps, all of pixel 0 with weight 0. Returning
  // here keeps a zero out of the division and an upper bound of -1 out of the clamps.
  if (size <= 0 || sourceSize <= 0) return taps;
  const double scale = static_cast<double>(size) / sourceSize;
  const ScalingSteps steps = StepsOf(filter, scale);
  // Filtering samples an image of sourceSize * whole pixels, each source pixel a square of whole
  // of them; without filtering each output pixel takes the source pixel under its centre.
  const int whole = steps.whole;
  const int steppedSize = sourceSize * whole;
  for (int i = 0; i < size; ++i) {
    Tap& t = taps[static_cast<size_t>(i)];
    if (!steps.smooth) {
      // Scaling 3 pixels to 2 gives 0.5 * 3 / 2 = 0.75 and 1.5 * 3 / 2 = 2.25, so pixels 0 and 2
      // are taken and pixel 1 is dropped.
      t.first = t.second =
          std::min(static_cast<int>((i + 0.5) * sourceSize / size), sourceSize - 1);
      continue;
    }
    // The output pixel's centre is expressed on a scale where stepped pixel centres are whole
    // numbers, hence the - 0.5. With sourceSize 2, whole 2 and size 5, i = 2 gives 1.5: stepped
    // pixels 1 and 2, source pixels 0 and 1, weight 128. Its neighbour i = 1 gives 0.7, where both
    // stepped pixels belong to source pixel 0, so no blend is needed.
    const double at = (i + 0.5) * steppedSize / size - 0.5;
    const double low = std::floor(at);
    const int a = std::clamp(static_cast<int>(low), 0, steppedSize - 1);
    const int b = std::clamp(static_cast<int>(low) + 1, 0, steppedSize - 1);
    t.first = a / whole;
    t.second = b / whole;
    const auto weight = static_cast<uint32_t>(std::lround((at - low) * 256));
    // A fraction just under 1 rounds to 256, which is capped to stay in the tap's range. Two
    // stepped pixels of the same source pixel need no blend, and weight 0 sends them down the
    // cheaper copying paths.
    t.weight = t.first == t.second ? 0 : std::min<uint32_t>(weight, 255);
    if (t.weight == 0) t.second = t.first;
  }
  return taps;
}

bool PictureScaler::SetUp(int sourceWidth, int sourceHeight, int width, int height,
                          PictureFilter filter) {
  if (sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ && width == width_ &&
      height == height_ && filter == filter_) {
    return false;
  }
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  width_ = width;
  height_ = height;
  filter_ = filter;
  columns_ = Taps(sourceWidth, width, filter);
  // This k is only a candidate, for example 1280 / 640 = 2. The loop below drops it to 0 as soon
  // as one column blends or takes a pixel other than x / k, since ScaleRow ignores the taps when k
  // is set.
  wholeColumns_ = sourceWidth > 0 && width % sourceWidth == 0 ? width / sourceWidth : 0;
  for (int x = 0; x < width && wholeColumns_ != 0; ++x) {
    const Tap& t = columns_[static_cast<size_t>(x)];
    if (t.weight != 0 || t.first != x / wholeColumns_) wholeColumns_ = 0;
  }
  rows_ = Taps(sourceHeight, height, filter);
  // The row numbers of these buffers need no reset here, because ScaleRows forgets them at the
  // start of each call.
  first_.assign(static_cast<size_t>(std::max(width, 0)), 0);
  second_.assign(first_.size(), 0);
  return true;
}

void PictureScaler::BlendRow(const uint32_t* a, const uint32_t* b, uint32_t* out, int n,
                             uint32_t weight) {
  int x = 0;
#if defined(__SSE2__)
  // Each channel widened to 16 bits: x * (256 - w) + y * w stays below 65536.
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(256 - weight));
  const __m128i take = _mm_set1_epi16(static_cast<int16_t>(weight));
  const auto mix = [&](__m128i p, __m128i q) {
    // A sum reaches up to 255 * 256 = 65280, beyond the signed 16-bit range, so the shift must be
    // the logical one. For channels 100 and 200 with weight 64 it is (100 * 192 + 200 * 64) >> 8 =
    // 125.
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, keep), _mm_mullo_epi16(q, take)), 8);
  };
  for (; x + 4 <= n; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
    const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
    const __m128i low = mix(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
    const __m128i high = mix(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
    // The top byte of each pixel is left 0, as Blend leaves it.
    const __m128i mixed = _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0xFFFFFF));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), mixed);
  }
#endif
  // The last n % 4 pixels, or the whole row without SSE2, come out by the same arithmetic as the
  // vector loop.
  for (; x < n; ++x) out[x] = Blend(a[x], b[x], weight);
}

void PictureScaler::ScaleRow(const uint32_t* source, uint32_t* row) const {
  if (wholeColumns_ != 0) {
    const int k = wholeColumns_;
    int x = 0;
#if defined(__SSE2__)
    // Doubling and quadrupling, the window's usual steps, four source pixels at a time.
    if (k == 2 || k == 4) {
      for (; x + 4 <= sourceWidth_; x += 4, row += 4 * k) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i low = _mm_unpacklo_epi32(p, p);   // p0 p0 p1 p1
        const __m128i high = _mm_unpackhi_epi32(p, p);  // p2 p2 p3 p3
        auto* to = reinterpret_cast<__m128i*>(row);
        if (k == 2) {
          _mm_storeu_si128(to, low);
          _mm_storeu_si128(to + 1, high);
          continue;
        }
        // Each half holds two doubled pixels; repeating its lower and upper 64 bits gives four
        // copies of p0, then four of p1, and likewise for p2 and p3.
        _mm_storeu_si128(to, _mm_unpacklo_epi64(low, low));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi64(low, low));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi64(high, high));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi64(high, high));
      }
    }
#endif
    // This finishes the pixels left over from the vector loop and does the whole row for any other
    // k, such as 3. Since row has moved along with x, it already points at the right output
    // column.
    for (; x < sourceWidth_; ++x, row += k) std::fill_n(row, k, source[x]);
    return;
  }
  for (int x = 0; x < width_; ++x) {
    const Tap& t = columns_[static_cast<size_t>(x)];
    const uint32_t a = source[t.first];
    row[x] = t.weight == 0 ? a : Blend(a, source[t.second], t.weight);
  }
}

template <typename RowAt>
void PictureScaler::ScaleRows(const RowAt& rowAt, int firstRow, int endRow, uint8_t* out,
                              int outPitch) {
  firstRow_ = secondRow_ = -1;  // the source may have changed since
  const size_t rowBytes = static_cast<size_t>(width_) * sizeof(uint32_t);
  for (int y = 0; y < height_; ++y) {
    const Tap& t = rows_[static_cast<size_t>(y)];
    // The second source row counts only when it has weight; an output row that meets no changed
    // row is skipped and its old pixels in out stay.
    const bool met = (t.first >= firstRow && t.first < endRow) ||
                     (t.weight != 0 && t.second >= firstRow && t.second < endRow);
    if (!met) continue;
    if (firstRow_ != t.first) {
      // The second row of the last output row is often the first of this one.
      if (secondRow_ == t.first) {
        // When the taps go from rows 4 and 5 to rows 5 and 6, the buffer with row 5 becomes the
        // first and only row 6 is scaled. The row numbers must swap together with the buffers, or
        // a later row would reuse the wrong pixels.
        std::swap(first_, second_);
        std::swap(firstRow_, secondRow_);
      } else {
        rowAt(t.first, first_.data());
        firstRow_ = t.first;
      }
    }
    auto* to = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * outPitch);
    if (t.weight == 0) {
      std::memcpy(to, first_.data(), rowBytes);
      continue;
    }
    // When enlarging, several output rows often lie between the same two source rows and then
    // differ only in weight, so neither buffer is filled again.
    if (secondRow_ != t.second) {
      rowAt(t.second, second_.data());
      secondRow_ = t.second;
    }
    BlendRow(first_.data(), second_.data(), to, width_, t.weight);
  }
}

void PictureScaler::Scale(const uint32_t* source, int sourcePitch, int firstRow, int endRow,
                          uint8_t* out, int outPitch) {
  ScaleRows([&](int y, uint32_t* into) { ScaleRow(source + ptrdiff_t{y} * sourcePitch, into); },
            firstRow, endRow, out, outPitch);
}

void PictureScaler::Scale(const uint16_t* source, int sourcePitch, int firstRow, int endRow,
                          uint8_t* out, int outPitch) {
  // One row of room is enough, as ScaleRow has finished with the widened pixels before the next
  // row overwrites them.
  widened_.resize(static_cast<size_t>(std::max(sourceWidth_, 0)));
  ScaleRows(
      [&](int y, uint32_t* into) {
        WidenRow(source + ptrdiff_t{y} * sourcePitch, widened_.data(), sourceWidth_);
        ScaleRow(widened_.data(), into);
      },
      firstRow, endRow, out, outPitch);
}

}  // namespace qv
