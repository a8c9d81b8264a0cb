// QVHash: the table of declared variable names, 1031 chained buckets in which the first binding
// of a name stays in force.
#pragma once

#include <cstdint>
#include <memory>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

struct QVHashItem {
  QVHashItem* next = nullptr;  // owned by the table
  QVHashItem* prev = nullptr;
  uint32_t hash = 0;  // 0 marks a free bucket head
  QVString name;      // as declared, without a leading "$"
  int32_t kind = 0;   // 1..5
  int32_t index = 0;
};

class QVHash {
 public:
  static constexpr int32_t kBucketCount = 1031;

  QVHash();
  ~QVHash();
  QVHash(const QVHash&) = delete;
  QVHash& operator=(const QVHash&) = delete;

  // Adds a binding without looking for an older one, which Find keeps returning.
  void Insert(const QVString& name, int32_t kind, int32_t index);
  // Null when the name is not bound.
  const QVHashItem* Find(const QVString& name) const;
  // Calls f with every binding, bucket by bucket.
  template <typename F>
  void ForEach(F&& f) const {
    for (int32_t b = 0; b < kBucketCount; ++b) {
      for (const QVHashItem* e = &heads_[b]; e != nullptr; e = e->next) {
        if (e->kind != 0) f(*e);
      }
    }
  }

  // The name's bytes taken as signed, h = h * 31 + b, modulo 2^32.
  static uint32_t Hash(const QVString& name);
  // The hash as a signed number modulo 1031, in 0..1030.
  static int32_t Bucket(uint32_t hash);

 private:
  std::unique_ptr<QVHashItem[]> heads_;
};

}  // namespace qv
