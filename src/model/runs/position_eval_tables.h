// What the evaluation of each position of a multi-position run leaves for the end of the run,
// the result files and the callers: the settings of the evaluation that the caller gives
// (`MultiEvalWords`, part of `multi_ctrl`) and the per-position tables it fills
// (`PositionEvalTables`, part of `multi_pos_tab`): energies, the latest column fluxes, the line
// samples of the force integration paths and of the extra evaluation lines, the harmonic rows of
// the air-gap force density, the curve values of the diagrams, the air-gap induction harmonics
// and the potential snapshots.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/runs/run_limits.h"

namespace quelm::calc {

inline constexpr int kMaxExtraLines = 3;
inline constexpr int kMaxLineSamples = 10000;
inline constexpr int kHarmonicRowOrders = 100;  // entry k - 1 holds order k
inline constexpr int kSnapshotSlots = 3;
inline constexpr int kAirgapHarmSlots = 7;      // slots 1..4 hold orders 1, 3, 5, 7
inline constexpr int kAirgapHarmSteps = 16;     // current steps and angle steps

// Settings of the per-position evaluation, set by the caller of the run.
struct MultiEvalWords {
  bool operator==(const MultiEvalWords&) const = default;
  std::int32_t force_method = 0;     // 2: virtual work on the force paths; else Maxwell stress
  std::int32_t plot_mode = 0;        // 0 none, 1 flux lines, 2 colour plot and flux lines, 3 colour
  std::int32_t flux_line_count = 20;  // flux lines of the pictures during the run
  std::int32_t airgap_analysis = 0;  // harmonics of the air-gap induction at the end of the range
  // Set by the PM machine runs: each slice's status line also goes to the protocol.
  std::int32_t pm_protocol = 0;
  // The extra evaluation lines (their count and point counts are `extra_line_count` and
  // `extra_line_points` of `multi_ctrl`): points (m), use flag (1 or more sampled, below 1 the
  // force along the line is integrated) and fixed flag (the line never follows the movement).
  std::array<std::vector<float>, kMaxExtraLines> line_x, line_y;
  std::array<std::int32_t, kMaxExtraLines> line_use{};
  std::array<std::int32_t, kMaxExtraLines> line_fixed{};

  // Set by the run.
  std::int32_t path1_samples = 0;                         // samples of the last line evaluation
  std::array<std::int32_t, kMaxExtraLines> line_samples{};  // of path 1 and of each extra line
  std::int32_t four_orders = 0;        // NINT(n / 2 - 1) of the last skew averaging
  std::int32_t force_dens_rows = 0;    // rows of the force-density harmonic tables
  std::int32_t positions_done = 0;     // positions whose line forces are stored
  std::int32_t error_flag = 0;         // a force path left the air space
  std::int32_t first_column_type = 0;  // type word of the first column (7 stored as 8)
};

// Samples of a line evaluation: abscissa (degrees in a rotating run), normal and tangential
// force density (N/m2), radius (m), normal and tangential flux density (T).
struct LineSamples {
  bool operator==(const LineSamples&) const = default;
  int count = 0;
  std::vector<float> x, fn, ft, radius, bn, bt;
  std::vector<float> along;  // m: the length along the line from its first sample
  void resize(int n);
};

using HarmonicRow = std::array<float, kHarmonicRowOrders>;

struct PositionEvalTables {
  bool operator==(const PositionEvalTables&) const = default;

  // Magnetic energy of the machine (J), slice average, by energy_cell(current step, position).
  std::vector<float> energy;
  static std::size_t energy_cell(int step, int pos) {
    return static_cast<std::size_t>(pos - 1) +
           std::size_t{kMaxPositions} * static_cast<std::size_t>(step - 1);
  }
  // The flux of every column at every position for the latest pass and step
  // (`pos_wdg_flux`), by column_cell(column, position).
  std::vector<float> latest_flux;
  static std::size_t column_cell(int col, int pos) {
    return static_cast<std::size_t>(pos - 1) +
           std::size_t{kMaxPositions} * static_cast<std::size_t>(col - 1);
  }

  // Line samples of the last slice: the slice path copy (force integration path 1) with its
  // skew-averaged force densities, force integration path 2, and each extra line with its
  // normal and tangential line force.
  LineSamples path1, path2;
  std::vector<float> path1_fn_skewed, path1_ft_skewed;
  std::array<LineSamples, kMaxExtraLines> lines;
  std::array<float, kMaxExtraLines> line_force_n{}, line_force_t{};

  // Harmonic rows of the air-gap force density of path 1 by position (row = position index).
  std::vector<HarmonicRow> fn_cos, fn_sin, ft_cos, ft_sin;
  std::vector<float> fn_mean, ft_mean;

  // Curve values of the diagrams by position and by current step.
  std::vector<float> main_value, second_value, unskewed_value, display_x;
  std::vector<float> first_step_unskewed, last_step_unskewed, last_step_main;
  std::array<float, 16> unskewed_step{};
  std::array<float, 16> step_curve_x{}, step_curve_y{};
  // Normal and tangential force of each extra line times the iron length, by position.
  std::array<std::vector<float>, kMaxExtraLines> line_curve_n, line_curve_t;

  // Air-gap induction harmonics by (order slot, current step, angle step), slot fastest.
  static constexpr std::size_t kAgCells =
      static_cast<std::size_t>(kAirgapHarmSlots) * kAirgapHarmSteps * kAirgapHarmSteps;
  std::array<float, kAgCells> ag_harm_an{}, ag_harm_bn{};
  static std::size_t ag_cell(int slot, int step, int angle) {
    return static_cast<std::size_t>(slot - 1) +
           kAirgapHarmSlots * (static_cast<std::size_t>(step - 1) +
                               kAirgapHarmSteps * static_cast<std::size_t>(angle - 1));
  }
  std::int32_t ag_harm_count = 0;
  std::int32_t ag_harm_on = 0;  // 1 once the run stored air-gap harmonics (`ag_harm_on`)

  // The comparison of the force-density diagrams: a run without skew that draws its line
  // forces sets the count to its positions; while it is set, later runs draw the force density
  // along path 1 into slots 23/24 and keep the display coordinates of that many positions in the
  // array. Kept from run to run (`size_for` leaves them).
  std::int32_t compare_count = 0;
  std::array<float, kMaxPositions> compare_x{};

  // Vector potential of every node at the first position of a pass, by snapshot index.
  std::array<std::vector<float>, kSnapshotSlots> snapshots;
  std::array<std::int32_t, kSnapshotSlots> snapshot_nodes{};

  // Room for a run of `positions` positions, everything 0.
  void size_for(int positions);
};

}  // namespace quelm::calc
