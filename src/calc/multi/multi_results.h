// Tables of the multi-position and fast calculations that the model file keeps: the movement
// and force paths (`move_path_tab`), the force-path points of the fast calculations
// (`fc_path_points`), the per-position permeability results (`multi_mu_tab`), the results of the
// multiple loss calculation (`multi_loss_tab`) and the two-dimensional Fourier analysis of the
// air-gap force density (`force_dens_2d_tab`).
#pragma once

#include <array>
#include <cstdint>

#include "base/zeroed_column.h"

namespace quelm::calc {

inline constexpr int kMaxPaths = 3;
inline constexpr int kMaxPathPoints = 10000;

struct MovePathTab {
  bool operator==(const MovePathTab&) const = default;
  std::int32_t count = 0;                                              // P, at most 3
  std::array<std::int32_t, kMaxPaths> points{};                        // points per path
  using Path = std::array<float, kMaxPathPoints>;
  ZeroedColumn<Path> coord_1 = zeroed_column<Path>(kMaxPaths);  // [path][point]
  ZeroedColumn<Path> coord_2 = zeroed_column<Path>(kMaxPaths);
  std::array<std::int32_t, kMaxPaths> word_1{};  // path input of the fast calculations
  std::array<std::int32_t, kMaxPaths> word_2{};  // multi-position and fast drivers
};

struct FcPathPoints {
  bool operator==(const FcPathPoints&) const = default;
  std::int32_t count = 0;
  std::int32_t control = 0;
  ZeroedColumn<float> x = zeroed_column<float>(kMaxPathPoints);  // m.fcpx_mm1 ...
  ZeroedColumn<float> y = zeroed_column<float>(kMaxPathPoints);  // m.fcpy_mm1 ...
};

struct MultiMuTab {
  bool operator==(const MultiMuTab&) const = default;
  static constexpr int kLongColumns = 5;
  static constexpr int kLongCapacity = 10000;
  static constexpr int kShortColumns = 3;
  static constexpr int kShortCapacity = 800;
  std::int32_t count_a = 0;
  std::int32_t count_b = 0;
  using LongColumn = std::array<float, kLongCapacity>;
  ZeroedColumn<LongColumn> a_columns = zeroed_column<LongColumn>(kLongColumns);
  std::array<std::array<float, kShortCapacity>, kShortColumns> b_columns{};
};

struct MultiLossTab {
  bool operator==(const MultiLossTab&) const = default;
  static constexpr int kColumns = 11;
  static constexpr int kPoints = 100;
  std::int32_t count = 0;
  std::array<std::array<float, kPoints>, kColumns> columns{};
};

// One set of the two-dimensional Fourier analysis (a record of its own, outside the table, so
// that the table's column of sets can check that it starts as zero bytes).
struct ForceDens2dSet {
  bool operator==(const ForceDens2dSet&) const = default;
  static constexpr int kOrders = 101;  // orders 0..100
  using Table = std::array<std::array<float, kOrders>, kOrders>;
  using Orders = std::array<std::int32_t, kOrders>;
  float max_1 = 0.0f, max_2 = 0.0f;  // per-unit bases
  Table normal{}, tangential{};
  Orders normal_1{}, normal_2{}, tangential_1{}, tangential_2{};
};

struct ForceDens2dTab {
  bool operator==(const ForceDens2dTab&) const = default;
  static constexpr int kOrders = ForceDens2dSet::kOrders;
  using Table = ForceDens2dSet::Table;
  using Orders = ForceDens2dSet::Orders;
  using Set = ForceDens2dSet;
  std::array<std::int32_t, 4> counts{};
  ZeroedColumn<Set> sets = zeroed_column<Set>(kMaxPaths);
};

}  // namespace quelm::calc
