// The name table: the hash, buckets, chains and which binding wins.
#include <gtest/gtest.h>

#include "CLASS/SCRIPT/QVHash.h"

namespace qv {
namespace {

TEST(QVHash, HashAndBucket) {
  const struct {
    const char* name;
    uint32_t hash;
    int32_t bucket;
  } cases[] = {
      {"", 0, 0},
      {"a", 97, 97},
      {"ab", 3105, 12},
      {"D3", 2159, 97},
      {"A/", 2062, 0},
      {"\x82\xa0", 4294963294u, 122},         // bytes count as signed: the bucket too
      {"\x95\xcf\x90\x94", 4291728990u, 65},  // 変数
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QVHash::Hash(c.name), c.hash) << c.name;
    EXPECT_EQ(QVHash::Bucket(c.hash), c.bucket) << c.name;
  }
}

TEST(QVHash, FirstBindingWinsAndChainsHoldEveryName) {
  QVHash names;
  EXPECT_EQ(names.Find("a"), nullptr);
  names.Insert("a", 1, 3);
  names.Insert("a", 4, 8);
  names.Insert("D3", 2, 7);  // the bucket of "a"
  const QVHashItem* a = names.Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->kind, 1);
  EXPECT_EQ(a->index, 3);
  EXPECT_EQ(a->prev, nullptr);
  const QVHashItem* d3 = names.Find("D3");
  ASSERT_NE(d3, nullptr);
  EXPECT_EQ(d3->kind, 2);
  EXPECT_EQ(d3->index, 7);
  ASSERT_NE(d3->prev, nullptr);
  EXPECT_EQ(d3->prev->prev, a);  // behind the second "a"
  EXPECT_EQ(d3->next, nullptr);
  EXPECT_EQ(names.Find("D"), nullptr);
  EXPECT_EQ(names.Find("b"), nullptr);

  for (int i = 0; i < 50; ++i) names.Insert("a", 5, i);  // long chains are freed with the table
  EXPECT_EQ(names.Find("a")->kind, 1);
}

TEST(QVHash, NameHashingToZeroIsOverwrittenInItsHead) {
  QVHash names;
  EXPECT_EQ(names.Find(""), nullptr);  // a free head is not a binding
  names.Insert("", 1, 2);
  ASSERT_NE(names.Find(""), nullptr);
  EXPECT_EQ(names.Find("")->index, 2);
  names.Insert("A/", 3, 5);  // the same bucket
  EXPECT_EQ(names.Find(""), nullptr);
  ASSERT_NE(names.Find("A/"), nullptr);
  EXPECT_EQ(names.Find("A/")->kind, 3);
}

}  // namespace
}  // namespace qv
