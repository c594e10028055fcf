// Per-element loss arrays of the multi-position runs and the routines that fill them once per
// solved position.
//
// The arrays are four-dimensional, indexed from 1, the first index varying fastest:
// (element, position, grid index 3, grid index 4). Flux densities are 16-bit integers in
// millitesla; the vector potential of conducting elements is a 32-bit real. The element arrays
// (`el_fe_induction_1`, `el_fe_induction_2`, `eddy_cu_vpot`) and the magnet arrays
// (`el_magn_induction_1`, `el_magn_induction_2`) are each allocated and freed together; they
// only grow. Each array records, per operating point, the positions its values there were
// stored over: the writers below record them, a reallocation clears them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/runs/multi_ctrl.h"
#include "calc/fe/shape_functions.h"
#include "base/zeroed_column.h"

namespace quelm::model {
struct EleTable;
struct ModelDb;
}

namespace quelm::calc {

// The positions the values of an operating point were stored over: `samples` positions from
// `first` by `step` to `last`, in the run's units (radians, metres or seconds); samples 0:
// nothing stored there.
struct StoredPositions {
  bool operator==(const StoredPositions&) const = default;
  int samples = 0;
  float first = 0.0f, step = 0.0f, last = 0.0f;
};

template <class T>
class Array4 {
 public:
  bool operator==(const Array4&) const = default;
  bool allocated() const { return allocated_; }
  const std::array<int, 4>& extents() const { return ext_; }
  // New storage is cleared, the positions of its operating points not known. Throws
  // std::bad_alloc (or std::length_error) when it cannot be had.
  void allocate(int n1, int n2, int n3, int n4);
  void release();
  // Entry (i1, i2, i3, i4), each counted from 1; an index outside the extents is refused.
  T& at(int i1, int i2, int i3, int i4);
  // Elements 1..n1 at (i2, i3, i4).
  std::span<T> column(int i2, int i3, int i4);
  std::span<const T> column(int i2, int i3, int i4) const;

  // The positions the values at the operating point (i3, i4) were stored over: samples 0 when
  // nothing was stored there since `clear_positions` (or the point lies outside the array);
  // none when they are not known (values not stored by a run, as a model file's).
  std::optional<StoredPositions> positions_at(int i3, int i4) const;
  // The values at (i3, i4) are now those of the positions `p`.
  void record_positions(int i3, int i4, const StoredPositions& p);
  // Nothing stored at any operating point: the arrays a run allocates.
  void clear_positions();
  // The positions of no operating point known.
  void forget_positions();

 private:
  std::size_t offset(int i1, int i2, int i3, int i4) const;
  bool allocated_ = false;
  std::array<int, 4> ext_{};
  std::vector<T> data_;
  // Per operating point (i3, i4) at (i3 - 1) + n3 (i4 - 1).
  std::vector<std::optional<StoredPositions>> positions_;
};

struct LossArrays {
  bool operator==(const LossArrays&) const = default;
  Array4<std::int16_t> el_fe_induction_1;
  Array4<std::int16_t> el_fe_induction_2;
  Array4<float> eddy_cu_vpot;
  Array4<std::int16_t> el_magn_induction_1;
  Array4<std::int16_t> el_magn_induction_2;
};

// No positions known for any operating point of the five arrays (arrays read from a model
// file, which keeps none).
void forget_stored_positions(LossArrays& a);

inline constexpr int kMaxMagnetSe = 200;               // magnet superelements
inline constexpr int kMaxMagnetSeElements = 4000;      // list length per magnet superelement
inline constexpr int kMaxListedMagnetElements = 3999;  // elements listed per superelement
inline constexpr int kMaxSideElements = 70000;

// The position state of the loss runs, the magnet element lists and the side element lists.
struct LossLists {
  bool operator==(const LossLists&) const = default;
  LossLists();

  // `loss_pos_count`: positions n of the multi-position loss results; `loss_pos_table`: the
  // position values 1..n+1 at [0..n].
  std::int32_t loss_pos_count = 0;
  std::array<float, kMaxPositions + 1> loss_pos_table{};
  std::int32_t pos_count = 0;  // `pos_count`: the position being solved, from 1

  // Magnet element lists; (superelement number i, element number j) at (i - 1) + 200 (j - 1).
  static std::size_t magnet_cell(int i, int j) {
    return static_cast<std::size_t>(i - 1) + kMaxMagnetSe * static_cast<std::size_t>(j - 1);
  }
  std::int32_t magnet_se_count = 0;
  std::array<std::int32_t, kMaxMagnetSe> magnet_se_keys{};
  ZeroedColumn<std::int32_t> magnet_ele_key;
  ZeroedColumn<std::int32_t> magnet_ele_index;
  std::array<std::int32_t, kMaxMagnetSe> magnet_ele_count{};
  std::int32_t magnet_ele_next = 0;

  // Side element lists, rebuilt by the rotor connection at every position.
  ZeroedColumn<std::int32_t> sta_ele_list;
  std::int32_t sta_ele_count = 0;
  ZeroedColumn<std::int32_t> rot_ele_list;
  std::int32_t rot_ele_count = 0;
};

inline constexpr int kAllocDone = 0;
inline constexpr int kAllocNothing = 1;
inline constexpr int kAllocFailed = 5014;

// Allocates the loss arrays with the extents (the largest element key, at least NUMEL, npos1,
// n3, n4) and the magnet arrays with
// (NMAG, npos1, n3, n4), NMAG the largest running magnet index (1 without magnets); arrays that
// are large enough are kept with what they hold; reallocated arrays hold nothing at any
// operating point (`clear_positions`), the others keep their positions. Returns 1 when an
// extent is 0 (nothing done), 0 after allocating, 5014 when an allocation failed.
[[nodiscard]] int alloc_loss_arrays(int npos1, int n3, int n4);

// The element extent of the loss arrays of `db`: they are indexed by element key, and after a
// remeshed air gap the keys reach beyond the count of elements (NUMEL).
[[nodiscard]] int loss_element_extent(const model::ModelDb& db);

// Largest running index of the listed magnet elements, 1 when none is listed.
[[nodiscard]] int magnet_index_extent(const LossLists& lists);

// Flux densities of the stator and rotor elements at the current position, in millitesla
// times the side's sign factor: truncated toward zero for the stator list, rounded for the
// rotor list. Stator entries are taken by their absolute value (0 skipped), rotor entries
// not above 0 are skipped. The operating point records the positions stored so far: the
// `pos_count` first of the loss position table, which the run has set for this position.
void set_el_fe_induction(std::span<const std::int32_t> sta_list, int sta_count,
                         std::span<const std::int32_t> rot_list, int rot_count, int sta_sign,
                         int rot_sign, int i3, int i4);
// Flux densities of the listed magnet elements at the current position, truncated; the magnet
// arrays record the positions stored so far as above.
void set_el_magn_induction(int sign, int i3, int i4);
// Vector potential at the centre of every conducting element of the list (conductivity above
// 1e-6) times the sign factor, 0 for the others; the potential array records the positions
// stored so far as above.
void set_eddy_cu_vpot(std::span<const std::int32_t> list, int count, int sign, int i3, int i4);

// Local coordinates of the element centre: triangles (types 1 and 3) 0.3333, 0.3333; every
// other type 0, 0.
void ele_centre_local(int type, float& xi, float& eta);
// The vector potential of the element at the local point, by its shape functions; 0 for a
// type without shape functions here.
float ele_vpot_at(int key, float xi, float eta);
// Sum over nodes 1..n of value(node) * shape(node, xi, eta).
float interp_ele_nodes(int n, ShapeFn shape, std::span<const float> values, float xi,
                       float eta);

// Numbers the elements of the magnet superelements with one running index.
void set_magnet_ele_lists();
// The magnet superelements of the run (at most 200), numbered as above, unless a list is held
// already.
void list_magnet_ses(std::span<const std::int32_t> magnet_se);
// The superelement of each listed magnet again from its listed elements (the model file keeps
// the element lists, not the superelements): the superelement of its first listed element in
// use in `elements`; 0 for a magnet without one.
void magnet_ses_of_listed_elements(LossLists& lists, const model::EleTable& elements);

// Skew factor |sum_{m=0}^{N-1} exp(i m nu a)| / N with a = (pi angle / 180) p / (N - 1); 1 for
// N <= 1 or angle 0.
float calc_skew_factor(float angle_deg, int steps, int order, int pole_pairs);

}  // namespace quelm::calc
