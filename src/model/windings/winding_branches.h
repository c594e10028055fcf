// The bookkeeping of the winding-branch database of the inductance-matrix analysis
// (`wn_table` and `wn_sw_pool`): count, cursor and high-water mark of each. The model file
// carries these two triples in its header; the records themselves live in the winding-matrix
// buffer.
#pragma once

#include <cstdint>

namespace quelm::model {

inline constexpr int kMaxWindingBranches = 200;  // wn_table
inline constexpr int kMaxBranchCells = 5000;     // wn_sw_pool

struct WnTriple {
  bool operator==(const WnTriple&) const = default;
  std::int32_t count = 0;
  std::int32_t cursor = 0;
  std::int32_t hwm = 0;
};

struct WindingBranches {
  bool operator==(const WindingBranches&) const = default;
  WnTriple wn_table;
  WnTriple wn_sw_pool;
};

}  // namespace quelm::model
