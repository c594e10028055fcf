// The inductance-matrix block of the sub-windings of a synchronous machine, and the current
// densities of regions that the inductance-matrix calculations set one region at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/zeroed_column.h"

namespace quelm::calc {

inline constexpr int kMaxSubWindings = 500;

// `smx_subwdg_table`: the sub-windings (superelement 5, subregion 6 or winding 7 with its key).
struct SmxSubWinding {
  std::int32_t key = 0;
  std::int32_t kind = 0;
  std::string name;  // 6 characters
  std::array<std::int32_t, 2> sm_windings{};
};

struct SmxState {
  SmxState();
  std::vector<SmxSubWinding> table;  // `NTOTAL` entries
  // `smx_ind_matrix`: M(i, j) at index (i - 1) * 500 + (j - 1), i excited, j observed; H/mm (H
  // in r-z models).
  ZeroedColumn<float> matrix;
  float& at(int i, int j) {
    return matrix[static_cast<std::size_t>((i - 1) * kMaxSubWindings + (j - 1))];
  }
};

SmxState& smx();

// `clear_se_currents`: both current-density words of every superelement to 0.
void clear_se_currents();

// `set_region_current`: the region (5 superelement, 6 subregion, 7 winding) carries the current
// (re, im) times `factor`: the superelements get that current over their total area as
// current density; a winding's coil sides each get their own density, with their direction
// (a winding of individual turns, `factor` below 0.001, with each coil side's own turns).
// An area of 0 gives density 0; any other kind writes nothing.
void set_region_current(float cur_re, float cur_im, int kind, int key, float factor);

}  // namespace quelm::calc
