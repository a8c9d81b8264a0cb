// The random generator against the published output of the 1998 MT19937 reference.
#include <gtest/gtest.h>

#include <vector>

#include "RUNTIME/Random.h"

namespace qv {
namespace {

TEST(Random, MatchesReferenceSequence) {
  SeedRandomWith(4357u);
  const uint32_t expected[] = {2867219139u, 1585203162u, 3113124129u, 2953900839u, 2463794868u};
  for (uint32_t e : expected) EXPECT_EQ(RandomWord(), e);
  // The first output for other seeds, and after a whole twist of the state.
  const struct {
    uint32_t seed;
    uint32_t first;
  } firsts[] = {
      {0u, 477480905u}, {1u, 3556162021u}, {5489u, 3526893021u}, {0xFFFFFFFFu, 1255396560u}};
  for (const auto& f : firsts) {
    SeedRandomWith(f.seed);
    EXPECT_EQ(RandomWord(), f.first) << f.seed;
  }
}

TEST(Random, RangeOfOneIsAlwaysZero) {
  SeedRandomWith(1u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(1), 0u);
}

// A restored state gives the same words again, across a twist of the state and before the first
// seeding (which then seeds as the first word would have).
TEST(Random, ARestoredStateRepeatsTheSequence) {
  const struct {
    const char* what;
    bool seeded;
    int drawnBefore;
  } cases[] = {{"fresh seed", true, 0},
               {"mid state", true, 300},
               {"before a twist", true, 624},
               {"never seeded", false, 0}};
  for (const auto& c : cases) {
    if (c.seeded)
      SeedRandomWith(77u);
    else
      RestoreRandomState(RandomState{{}, 625});
    for (int i = 0; i < c.drawnBefore; ++i) (void)RandomWord();
    const RandomState saved = SaveRandomState();
    std::vector<uint32_t> first;
    for (int i = 0; i < 700; ++i) first.push_back(RandomWord());
    RestoreRandomState(saved);
    for (int i = 0; i < 700; ++i)
      ASSERT_EQ(RandomWord(), first[static_cast<size_t>(i)]) << c.what << " " << i;
  }
}

}  // namespace
}  // namespace qv
