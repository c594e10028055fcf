// The chains in which a run's positions go: fixed by the number of positions and the kind of
// start alone, so that each position starts from the same state on any number of workers.
#include "calc/parallel/position_farm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/worker_count.h"

namespace quelm::calc::position_farm_test {
namespace {

// The lengths of the chains that start at `firsts`, over `positions` positions.
std::vector<int> lengths(const std::vector<int>& firsts, int positions) {
  std::vector<int> out;
  for (std::size_t c = 0; c < firsts.size(); ++c)
    out.push_back((c + 1 < firsts.size() ? firsts[c + 1] : positions + 1) - firsts[c]);
  return out;
}

TEST(PositionChains, ALongRunFromTheInitialReluctivitiesGoesInChainsThatShortenTowardsItsEnd) {
  struct Case {
    int positions;
    int chain;
    bool shares;
    std::vector<int> lengths;
  };
  const std::vector<Case> cases = {
      // Short runs keep chains of five (the last one what is left).
      {15, PositionFarm::kChainPositions, true, {5, 5, 5}},
      {31, PositionFarm::kChainPositions, true, {5, 5, 5, 5, 5, 5, 1}},
      // Each chain a fourteenth of the positions left, at most ten, at least five.
      {99, PositionFarm::kChainPositions, true,
       {8, 7, 6, 6, 6, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 1}},
      // From a hundred positions on: rising from five by one, then falling to two, in no more
      // chains than the fourteenths would give (19, 27 and 45 of them).
      {100, PositionFarm::kChainPositions, true,
       {5, 6, 7, 8, 9, 10, 10, 8, 7, 5, 5, 4, 3, 3, 2, 2, 2, 2, 2}},
      {180, PositionFarm::kChainPositions, true,
       {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 13, 11, 9, 8, 7, 6, 5, 4, 4, 3, 3, 2, 2, 2, 2, 2, 2}},
      {360, PositionFarm::kChainPositions, true,
       {5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 13,
        11, 10, 9,  8,  7,  6,  6,  5,  4,  4,  4,  3,  3,  2,  2,  2,  2,  2,  2,  2,  2,  2}},
      // Chains from the previous solution stay of five; single positions; one chain.
      {12, PositionFarm::kChainPositions, false, {5, 5, 2}},
      {4, 1, true, {1, 1, 1, 1}},
      {9, 0, false, {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.positions) + " positions, chain " + std::to_string(c.chain));
    const std::vector<int> firsts = PositionFarm::chain_firsts(c.positions, c.chain, c.shares);
    ASSERT_FALSE(firsts.empty());
    EXPECT_EQ(firsts.front(), 1);
    EXPECT_EQ(lengths(firsts, c.positions), c.lengths);
  }
}

TEST(PositionChains, TheFirstPositionsOfTheChainsAreTheSameOnAnyWorkers) {
  constexpr int kPositions = 180;
  const std::vector<int> firsts =
      PositionFarm::chain_firsts(kPositions, PositionFarm::kChainPositions, true);
  for (int workers : {1, 2, 7}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    quelm::test::WorkerCount count(workers);
    const PositionFarm farm(kPositions, SolveStart::ChainFromInitial);
    std::vector<int> from_start;
    for (int p = 1; p <= kPositions; ++p)
      if (farm.from_loop_start(p)) from_start.push_back(p);
    EXPECT_EQ(from_start, firsts);
  }
}

}  // namespace
}  // namespace quelm::calc::position_farm_test
