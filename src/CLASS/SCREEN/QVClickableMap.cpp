// QVClickableMap: regions in arrays, hit-tested in the order they were added.
#include "CLASS/SCREEN/QVClickableMap.h"

namespace qv {

void QVClickableMap::Reserve(int32_t n) {
  capacity_ = n > 0 ? n : 0;
  // make_unique zero-fills the new arrays, so regions counted before the call read as 0, 0, 0, 0
  // afterwards, and the strict comparisons in HitTest cannot match such a rectangle.
  for (auto* array : {&left_, &top_, &right_, &bottom_, &id_}) {
    *array = capacity_ > 0 ? std::make_unique<int32_t[]>(static_cast<size_t>(capacity_)) : nullptr;
  }
}

void QVClickableMap::Add(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t id) {
  if (count_ >= capacity_) return;
  left_[count_] = left;
  top_[count_] = top;
  right_[count_] = right;
  bottom_[count_] = bottom;
  id_[count_] = id;
  ++count_;
}

int32_t QVClickableMap::HitTest(int32_t x, int32_t y) const {
  for (int32_t i = 0; i < Usable(); ++i) {
    // The edges themselves miss: with left 10 and right 12 only x = 11 hits.
    if (left_[i] < x && x < right_[i] && top_[i] < y && y < bottom_[i]) return i;
  }
  return -1;
}

int32_t QVClickableMap::IdAt(int32_t index) const {
  return index >= 0 && index < Usable() ? id_[index] : -1;
}

}  // namespace qv
