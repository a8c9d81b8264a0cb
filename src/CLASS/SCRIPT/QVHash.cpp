// QVHash: insertion at the end of a bucket's chain and lookup of the first matching item.
#include "CLASS/SCRIPT/QVHash.h"

namespace qv {

QVHash::QVHash() : heads_(new QVHashItem[kBucketCount]) {}

QVHash::~QVHash() {
  for (int32_t b = 0; b < kBucketCount; ++b) {
    QVHashItem* item = heads_[b].next;
    while (item != nullptr) {
      QVHashItem* following = item->next;
      delete item;
      item = following;
    }
  }
}

uint32_t QVHash::Hash(const QVString& name) {
  uint32_t h = 0;
  for (int32_t i = 0; i < name.Length(); ++i) {
    const auto b = static_cast<int8_t>(name.ByteAt(i));
    h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(b));
  }
  return h;
}

int32_t QVHash::Bucket(uint32_t hash) {
  const int32_t r = static_cast<int32_t>(hash) % kBucketCount;
  return r < 0 ? r + kBucketCount : r;
}

void QVHash::Insert(const QVString& name, int32_t kind, int32_t index) {
  const uint32_t h = Hash(name);
  QVHashItem* e = &heads_[Bucket(h)];
  if (e->hash == 0) {
    // A head whose name hashes to 0 still counts as free and is overwritten here.
    e->name = name;
    e->hash = h;
    e->kind = kind;
    e->index = index;
    return;
  }
  while (e->next != nullptr) e = e->next;
  auto* item = new QVHashItem;
  item->prev = e;
  item->hash = h;
  item->name = name;
  item->kind = kind;
  item->index = index;
  e->next = item;
}

const QVHashItem* QVHash::Find(const QVString& name) const {
  const uint32_t h = Hash(name);
  for (const QVHashItem* e = &heads_[Bucket(h)]; e != nullptr; e = e->next) {
    // kind 0: a head never filled, which an empty name would otherwise match.
    if (e->hash == h && e->kind != 0 && e->name.Equals(name.CStr())) return e;
  }
  return nullptr;
}

}  // namespace qv
