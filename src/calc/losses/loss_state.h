// What the loss engines share between their calls: the period count of the last period window,
// the harmonic count, the magnet values of the last magnet analysed, the stator and rotor loss
// results of the identification grid, and the sink through which the script's loss function
// `pfe` is called.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "calc/losses/material_buffer_service.h"
#include "calc/losses/move_loss_results.h"
#include "calc/losses/shape_setup.h"
#include "calc/multiloss/multiloss_state.h"
#include "calc/pmsim/pm_sim_values.h"

namespace quelm::calc {

// The result of a call of the script function `pfe`: hysteresis and eddy-current loss
// densities (W/m^3).
struct PfeValues {
  float pvh = 0.0f;
  float pvw = 0.0f;
};

// The script layer's calls of `pfe` with seven arguments (bx, by, khy, frq, kfs, z, d) and with
// nine (bx, by, bmin, bmax, frq, nu, elkey, z, d). A failed call raises the script error.
struct PfeSink {
  std::function<PfeValues(float, float, float, float, float, float, float)> call7;
  std::function<PfeValues(float, float, float, float, float, float, float, float, float)> call9;
};

// One of the loss result arrays of an identification grid: a two-dimensional array of 4-byte
// reals indexed (i, j) from 1, i fastest.
class GridLossArray {
 public:
  bool operator==(const GridLossArray&) const = default;
  bool held() const { return held_; }
  [[nodiscard]] int ni() const { return ni_; }
  [[nodiscard]] int nj() const { return nj_; }
  // Throws std::bad_alloc or std::length_error when the storage cannot be had.
  void create(int ni, int nj);
  void release() {
    data_ = std::vector<float>();
    ni_ = nj_ = 0;
    held_ = false;
  }
  // The entry (i, j); outside the extents an integrity error.
  float& at(int i, int j);
  float at(int i, int j) const;

 private:
  std::size_t offset(int i, int j) const;
  bool held_ = false;
  int ni_ = 0, nj_ = 0;
  std::vector<float> data_;
};

inline constexpr int kGridLossArrays = 10;

// The ten loss result arrays, in the order in which they are released and created.
struct GridLosses {
  bool operator==(const GridLosses&) const = default;
  GridLossArray fe_loss_sy_ch, fe_loss_sy_cw;  // stator yoke iron: hysteresis, eddy currents
  GridLossArray fe_loss_st_ch, fe_loss_st_cw;  // stator teeth iron
  GridLossArray fe_loss_r_ch, fe_loss_r_cw;    // rotor iron
  GridLossArray ma_loss_s, ma_loss_r;          // magnets of the stator, of the rotor
  GridLossArray ec_loss_s, ec_loss_r;          // conducting regions of the stator, of the rotor
  // The arrays' names, in the same order.
  static constexpr std::array<const char*, kGridLossArrays> kNames = {
      "fe_loss_sy_ch", "fe_loss_sy_cw", "fe_loss_st_ch", "fe_loss_st_cw", "fe_loss_r_ch",
      "fe_loss_r_cw",  "ma_loss_s",     "ma_loss_r",     "ec_loss_s",     "ec_loss_r"};
  std::array<GridLossArray*, kGridLossArrays> all() {
    return {&fe_loss_sy_ch, &fe_loss_sy_cw, &fe_loss_st_ch, &fe_loss_st_cw, &fe_loss_r_ch,
            &fe_loss_r_cw,  &ma_loss_s,     &ma_loss_r,     &ec_loss_s,     &ec_loss_r};
  }
};

struct LossState {
  // `period_count`: movement periods of the last period window (at least 1).
  std::int32_t period_count = 1;
  // The shared harmonic count (`num_harmonics`).
  std::int32_t harmonic_count = 1;
  // Of the last magnet analysed: the dominant frequency (Hz), the penetration depth (m) and
  // the skin factor of its segment.
  float magnet_freq = 0.0f;
  float magnet_depth = 0.0f;
  float magnet_skin_factor = 1.0f;
  GridLosses grid;
  PfeSink pfe;
  // The material buffer that carries the damage of the demagnetisation check.
  MaterialBufferService material_buffer;
  // The losses of the load points of the last multi-position run.
  MoveLossResults move;
  // The windings set up from the last current-shape file read.
  ShapeSetup shape_setup;
  CalcInputFiles input_files;
  // The side losses and operating-point tables of the loss runs over operating points.
  MultiLossRecords multiloss;
  // The results of the PM motor simulation that its loss result files read.
  PmSimValues pm_sim;
  // The loss evaluation menu: `sim_selection`, the stored simulation (1 to 3) it evaluates;
  // `sim_factor`, its factor from the model to the machine; `eval_area_type`, the kind of area
  // last chosen (1 region, 2 superelement, 3 polygon, 4 whole model), read by the other
  // evaluations of the post-processing menu.
  std::int32_t sim_selection = 1;
  float sim_factor = 1.0f;
  std::int32_t eval_area_type = 1;
};

LossState& loss_state();

inline constexpr int kGridLossAllocFailed = 5014;

// `alloc_stator_rotor_loss`: gives the ten loss result arrays the extents max(ni, 0) by
// max(nj, 0). Arrays already held with exactly these extents (judged by `fe_loss_sy_ch`) keep
// their storage and values; with other extents all ten are released and created anew. New
// storage is cleared. Returns 0, or 5014 when the storage cannot be had (then none is held).
// Releasing an array that is not held is an integrity error.
[[nodiscard]] int alloc_stator_rotor_loss(int ni, int nj);

}  // namespace quelm::calc
