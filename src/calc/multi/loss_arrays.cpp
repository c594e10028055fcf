/*
 * Keeps flux densities and vector potentials per element and solved position, and notes which
 * positions the values of each operating point cover. The magnet lists must be filled before
 * allocation, because their running numbers set the size of the magnet arrays. After that the
 * writers are called for each position, with `pos_count` and the position table already set; they
 * take the field from the solved model, store it at that position and then record the positions
 * reached. Lists and arrays are shared through the program state. The skew factor is plain
 * arithmetic and touches none of it.
 */
#include "calc/multi/loss_arrays.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "base/zeroed_column.h"
#include "base/errors.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/shape_functions.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/geometry/tri_shape.h"
#include "base/numbers.h"

namespace quelm::calc {

// Negative extents count as 0. Both vectors are built before a member changes, so a throw leaves
// the array as it was. The new operating points start as not known; a run calls `clear_positions`
// afterwards to mark them as empty.
template <class T>
void Array4<T>::allocate(int n1, int n2, int n3, int n4) {
  std::array<int, 4> ext{std::max(n1, 0), std::max(n2, 0), std::max(n3, 0), std::max(n4, 0)};
  std::size_t cells = 1;
  for (int e : ext) {
    auto n = static_cast<std::size_t>(e);
    // Dividing the limit by n tests the product before it is formed, so the multiplication below
    // cannot overflow.
    if (n != 0 && cells > data_.max_size() / n) throw std::length_error("loss array too large");
    cells *= n;
  }
  std::vector<T> data(cells, T{});
  std::vector<std::optional<StoredPositions>> positions(
      static_cast<std::size_t>(ext[2]) * static_cast<std::size_t>(ext[3]));
  data_ = std::move(data);
  positions_ = std::move(positions);
  ext_ = ext;
  allocated_ = true;
}

template <class T>
void Array4<T>::release() {
  // Assigning a fresh vector gives the storage back, where clear() would keep its capacity.
  data_ = std::vector<T>();
  positions_ = {};
  ext_ = {};
  allocated_ = false;
}

// Tells three cases apart: samples 0 for a point outside the array or with nothing stored, no
// value when the positions are not known, and otherwise the recorded range. Callers must test the
// optional before they read samples.
template <class T>
std::optional<StoredPositions> Array4<T>::positions_at(int i3, int i4) const {
  if (!allocated_ || i3 < 1 || i3 > ext_[2] || i4 < 1 || i4 > ext_[3]) return StoredPositions{};
  return positions_[static_cast<std::size_t>(i3 - 1) +
                    static_cast<std::size_t>(ext_[2]) * static_cast<std::size_t>(i4 - 1)];
}

// Unlike `positions_at`, this throws for a point outside the array, so `record_stored_positions`
// checks the range first.
template <class T>
void Array4<T>::record_positions(int i3, int i4, const StoredPositions& p) {
  if (!allocated_ || i3 < 1 || i3 > ext_[2] || i4 < 1 || i4 > ext_[3])
    QUELM_THROW(IllegalArgumentException, "loss array operating point out of range");
  positions_[static_cast<std::size_t>(i3 - 1) +
             static_cast<std::size_t>(ext_[2]) * static_cast<std::size_t>(i4 - 1)] = p;
}

template <class T>
void Array4<T>::clear_positions() {
  std::fill(positions_.begin(), positions_.end(), StoredPositions{});
}

template <class T>
void Array4<T>::forget_positions() {
  std::fill(positions_.begin(), positions_.end(), std::nullopt);
}

// The stride grows by one extent per index. With extents (10, 4, 3, 2) the entry (2, 3, 1, 2) lies
// at 1 + 2 * 10 + 0 * 40 + 1 * 120 = 141. A released array has extents 0 and so refuses every
// index.
template <class T>
std::size_t Array4<T>::offset(int i1, int i2, int i3, int i4) const {
  const int idx[4] = {i1, i2, i3, i4};
  std::size_t off = 0, stride = 1;
  for (int k = 0; k < 4; ++k) {
    if (idx[k] < 1 || idx[k] > ext_[static_cast<std::size_t>(k)])
      QUELM_THROW(IllegalArgumentException, "loss array index out of range");
    off += static_cast<std::size_t>(idx[k] - 1) * stride;
    stride *= static_cast<std::size_t>(ext_[static_cast<std::size_t>(k)]);
  }
  return off;
}

template <class T>
T& Array4<T>::at(int i1, int i2, int i3, int i4) {
  return data_[offset(i1, i2, i3, i4)];
}

// The first index varies fastest, so the elements of one position lie side by side and can be
// handed out as a span. The span is invalid once the array is reallocated or released.
template <class T>
std::span<T> Array4<T>::column(int i2, int i3, int i4) {
  // Without this test `offset` would refuse i1 = 1 on an array with no elements.
  if (ext_[0] == 0) return {};
  return std::span<T>(data_).subspan(offset(1, i2, i3, i4), static_cast<std::size_t>(ext_[0]));
}

template <class T>
std::span<const T> Array4<T>::column(int i2, int i3, int i4) const {
  if (ext_[0] == 0) return {};
  return std::span<const T>(data_).subspan(offset(1, i2, i3, i4),
                                           static_cast<std::size_t>(ext_[0]));
}

// The member bodies are in this source file, so other sources can link against these two element
// types alone; a further type needs its own line here.
template class Array4<std::int16_t>;
template class Array4<float>;

LossLists::LossLists()
    : magnet_ele_key(zeroed_column<std::int32_t>(kMaxMagnetSe * kMaxMagnetSeElements)),
      magnet_ele_index(zeroed_column<std::int32_t>(kMaxMagnetSe * kMaxMagnetSeElements)),
      sta_ele_list(zeroed_column<std::int32_t>(kMaxSideElements)),
      rot_ele_list(zeroed_column<std::int32_t>(kMaxSideElements)) {}

namespace {

// Compares extent by extent, not the cell count: an array of (10, 2, 1, 1) does not serve a need
// of (5, 4, 1, 1), though both have 20 cells.
template <class T>
bool large_enough(const Array4<T>& a, const std::array<int, 4>& need) {
  if (!a.allocated()) return false;
  for (std::size_t k = 0; k < 4; ++k)
    if (a.extents()[k] < need[k]) return false;
  return true;
}

// A flux density in millitesla as a 16-bit value: rounded to the nearest integer (halves away
// from zero) or truncated toward zero; values beyond the integer range give 0.
std::int16_t to16(double v) {
  // Written as a negated range test so that NaN, for which both comparisons are false, also gives
  // 0. A value that passes keeps its low 16 bits: -1500 becomes 64036 as unsigned and -1500 again
  // as signed.
  if (!(v > -2147483648.0 && v < 2147483647.0)) return 0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int64_t>(v)));
}
std::int16_t round16(float v) { return to16(std::round(static_cast<double>(v))); }
std::int16_t trunc16(float v) { return to16(std::trunc(static_cast<double>(v))); }

}  // namespace

// Searches the stored indices themselves, within the list limits. The minimum of 1 keeps the
// magnet arrays from getting a zero extent in a model without magnets.
int magnet_index_extent(const LossLists& l) {
  int nmag = 0;
  for (int i = 1; i <= std::min(l.magnet_se_count, kMaxMagnetSe); ++i) {
    int count = std::min(l.magnet_ele_count[static_cast<std::size_t>(i - 1)], kMaxMagnetSeElements);
    for (int j = 1; j <= count; ++j)
      nmag = std::max(nmag, l.magnet_ele_index[LossLists::magnet_cell(i, j)]);
  }
  return nmag > 0 ? nmag : 1;
}

int loss_element_extent(const model::ModelDb& db) {
  return std::max({db.db_counters[model::NUMEL], db.ele_table.hwm, 0});
}

// Call this after the magnet lists are set, since they give the magnet extent. After a failure a
// group can be left partly allocated; the next call then finds an array too small and renews the
// whole group.
int alloc_loss_arrays(int npos1, int n3, int n4) {
  ProgramState& s = state();
  if (model::db().db_counters[model::NUMEL] <= 0 || npos1 <= 0 || n3 <= 0 || n4 <= 0)
    return kAllocNothing;
  const int numel = loss_element_extent(model::db());
  LossArrays& a = *s.calc.loss_arrays;
  try {
    std::array<int, 4> need{numel, npos1, n3, n4};
    if (!large_enough(a.el_fe_induction_1, need) || !large_enough(a.el_fe_induction_2, need) ||
        !large_enough(a.eddy_cu_vpot, need)) {
      // The old arrays go first, so that old and new storage are not held at the same time. What
      // they held is lost, even if just one of the three was too small.
      a.el_fe_induction_1.release();
      a.el_fe_induction_2.release();
      a.eddy_cu_vpot.release();
      a.el_fe_induction_1.allocate(numel, npos1, n3, n4);
      a.el_fe_induction_2.allocate(numel, npos1, n3, n4);
      a.eddy_cu_vpot.allocate(numel, npos1, n3, n4);
      a.el_fe_induction_1.clear_positions();
      a.el_fe_induction_2.clear_positions();
      a.eddy_cu_vpot.clear_positions();
    }
    // Kept arrays keep what earlier runs stored and the positions they stored it over.
    std::array<int, 4> need_mag{magnet_index_extent(*s.calc.loss_lists), npos1, n3, n4};
    // The magnet arrays are judged apart from the element arrays, so one group can be renewed
    // while the other keeps its values.
    if (!large_enough(a.el_magn_induction_1, need_mag) ||
        !large_enough(a.el_magn_induction_2, need_mag)) {
      a.el_magn_induction_1.release();
      a.el_magn_induction_2.release();
      a.el_magn_induction_1.allocate(need_mag[0], npos1, n3, n4);
      a.el_magn_induction_2.allocate(need_mag[0], npos1, n3, n4);
      a.el_magn_induction_1.clear_positions();
      a.el_magn_induction_2.clear_positions();
    }
  } catch (const std::bad_alloc&) {
    return kAllocFailed;
  } catch (const std::length_error&) {
    return kAllocFailed;
  }
  return kAllocDone;
}

void forget_stored_positions(LossArrays& a) {
  a.el_fe_induction_1.forget_positions();
  a.el_fe_induction_2.forget_positions();
  a.eddy_cu_vpot.forget_positions();
  a.el_magn_induction_1.forget_positions();
  a.el_magn_induction_2.forget_positions();
}

namespace {

// The values of `a` at the operating point (i3, i4) hold the first p positions of the loss
// position table (a point outside the array has stored nothing).
template <class T>
void record_stored_positions(Array4<T>& a, const LossLists& l, int p, int i3, int i4) {
  const auto& e = a.extents();
  // The writers call this even when their lists were empty and no index was checked, so position
  // and operating point are tested here. The upper limit for p is the length of the position
  // table.
  if (p < 1 || p > kMaxPositions + 1 || !a.allocated() || i3 < 1 || i3 > e[2] || i4 < 1 ||
      i4 > e[3])
    return;
  const auto& t = l.loss_pos_table;
  StoredPositions r;
  r.samples = p;
  r.first = t[0];
  // The step is taken from the first two entries alone and describes the whole range only if the
  // positions are evenly spaced. For 0, 0.1, 0.2 and p = 3 the record is first 0, step 0.1, last
  // 0.2.
  r.step = p >= 2 ? t[1] - t[0] : 0.0f;
  r.last = t[static_cast<std::size_t>(p - 1)];
  a.record_positions(i3, i4, r);
}

}  // namespace

void set_el_fe_induction(std::span<const std::int32_t> sta_list, int sta_count,
                         std::span<const std::int32_t> rot_list, int rot_count, int sta_sign,
                         int rot_sign, int i3, int i4) {
  CoordSystemScope keep;
  ProgramState& s = state();
  LossArrays& a = *s.calc.loss_arrays;
  int p = s.calc.loss_lists->pos_count;
  // The factor 1000 turns tesla into millitesla. With sign -1, a density of 1.2347 T is stored as
  // -1234 for the stator and -1235 for the rotor.
  float sta_factor = 1000.0f * static_cast<float>(sta_sign);
  float rot_factor = 1000.0f * static_cast<float>(rot_sign);
  int ns = std::min<int>(sta_count, static_cast<int>(sta_list.size()));
  for (int k = 0; k < ns; ++k) {
    int e = sta_list[static_cast<std::size_t>(k)];
    if (e == 0) continue;
    int key = std::abs(e);
    float b1, b2;
    ele_induc(key, b1, b2);
    a.el_fe_induction_1.at(key, p, i3, i4) = trunc16(b1 * sta_factor);
    a.el_fe_induction_2.at(key, p, i3, i4) = trunc16(b2 * sta_factor);
  }
  int nr = std::min<int>(rot_count, static_cast<int>(rot_list.size()));
  for (int k = 0; k < nr; ++k) {
    int key = rot_list[static_cast<std::size_t>(k)];
    if (key <= 0) continue;
    float b1, b2;
    ele_induc(key, b1, b2);
    a.el_fe_induction_1.at(key, p, i3, i4) = round16(b1 * rot_factor);
    a.el_fe_induction_2.at(key, p, i3, i4) = round16(b2 * rot_factor);
  }
  // Recorded after both loops, so an index refused by `at` leaves the old record in place.
  record_stored_positions(a.el_fe_induction_1, *s.calc.loss_lists, p, i3, i4);
  record_stored_positions(a.el_fe_induction_2, *s.calc.loss_lists, p, i3, i4);
}

void set_el_magn_induction(int sign, int i3, int i4) {
  CoordSystemScope keep;
  ProgramState& s = state();
  LossArrays& a = *s.calc.loss_arrays;
  const LossLists& l = *s.calc.loss_lists;
  int p = l.pos_count;
  float factor = 1000.0f * static_cast<float>(sign);
  for (int i = 1; i <= std::min(l.magnet_se_count, kMaxMagnetSe); ++i) {
    int count = std::min(l.magnet_ele_count[static_cast<std::size_t>(i - 1)], kMaxMagnetSeElements);
    for (int j = 1; j <= count; ++j) {
      int e = l.magnet_ele_key[LossLists::magnet_cell(i, j)];
      if (e <= 0) continue;
      float b1, b2;
      ele_induc(e, b1, b2);
      // The magnet arrays are indexed by the running magnet number, not by the element key used
      // for the field value. The number must lie within the extent that `alloc_loss_arrays` took
      // from these same lists.
      int m = l.magnet_ele_index[LossLists::magnet_cell(i, j)];
      a.el_magn_induction_1.at(m, p, i3, i4) = trunc16(b1 * factor);
      a.el_magn_induction_2.at(m, p, i3, i4) = trunc16(b2 * factor);
    }
  }
  record_stored_positions(a.el_magn_induction_1, l, p, i3, i4);
  record_stored_positions(a.el_magn_induction_2, l, p, i3, i4);
}

void set_eddy_cu_vpot(std::span<const std::int32_t> list, int count, int sign, int i3, int i4) {
  ProgramState& s = state();
  const model::ModelDb& d = model::db();
  LossArrays& a = *s.calc.loss_arrays;
  int p = s.calc.loss_lists->pos_count;
  int n = std::min<int>(count, static_cast<int>(list.size()));
  for (int k = 0; k < n; ++k) {
    int e = list[static_cast<std::size_t>(k)];
    if (e == 0) continue;
    int key = std::abs(e);
    int se = std::abs(static_cast<int>(d.ele_table.sekey[static_cast<std::size_t>(key)]));
    // Elements that do not conduct get an explicit 0, because a kept array may still hold a value
    // from an earlier run there.
    float value = 0.0f;
    // The range test comes first, so that the conductivity table is not read for an element
    // without a valid superelement.
    if (se >= 1 && se <= model::kMaxSuperelements &&
        d.se_table.conduc[static_cast<std::size_t>(se)] > 1e-6f) {
      float xi, eta;
      ele_centre_local(d.ele_table.type[static_cast<std::size_t>(key)], xi, eta);
      value = static_cast<float>(sign) * ele_vpot_at(key, xi, eta);
    }
    a.eddy_cu_vpot.at(key, p, i3, i4) = value;
  }
  record_stored_positions(a.eddy_cu_vpot, *s.calc.loss_lists, p, i3, i4);
}

void ele_centre_local(int type, float& xi, float& eta) {
  if (type == 1 || type == 3) {
    xi = 0.3333f;
    eta = 0.3333f;
  } else {
    xi = 0.0f;
    eta = 0.0f;
  }
}

float interp_ele_nodes(int n, ShapeFn shape, std::span<const float> values, float xi, float eta) {
  float sum = 0.0f;
  for (int k = 1; k <= std::min<int>(n, static_cast<int>(values.size())); ++k)
    sum += values[static_cast<std::size_t>(k - 1)] * shape(k, xi, eta);
  return sum;
}

float ele_vpot_at(int key, float xi, float eta) {
  const model::ModelDb& d = model::db();
  if (key < 1 || key > model::kMaxElements) return 0.0f;
  model::EleNodes nodes{};
  int k = key;
  // Limited to 9, the size of the local array of node potentials.
  int n = std::min(model::read_ele_nd(model::kByKey, k, nodes), 9);
  std::array<float, 9> vp{};
  for (int i = 0; i < n; ++i)
    vp[static_cast<std::size_t>(i)] =
        d.nod_table.vp_re[static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)])];
  ShapeFn shape = nullptr;
  switch (d.ele_table.type[static_cast<std::size_t>(key)]) {
    case 1:
      shape = model::tri_shape;
      break;
    case 2:
      shape = shape_q4;
      break;
    case 3:
      shape = shape_t6;
      break;
    case 4:
      shape = shape_q8;
      break;
    default:
      return 0.0f;
  }
  return interp_ele_nodes(n, shape, std::span<const float>(vp.data(), static_cast<std::size_t>(n)),
                          xi, eta);
}

// One counter runs on over all magnets: with 3 and 2 elements they get the numbers 1 to 3 and 4 to
// 5, and `magnet_ele_next` ends at 6. Entries past a magnet's count are not cleared, so readers
// must stop at `magnet_ele_count`.
void set_magnet_ele_lists() {
  CoordSystemScope keep;
  LossLists& l = *state().calc.loss_lists;
  int r = 1;
  std::vector<std::int32_t> elements;
  for (int i = 1; i <= std::min(l.magnet_se_count, kMaxMagnetSe); ++i) {
    int se = l.magnet_se_keys[static_cast<std::size_t>(i - 1)];
    int n = model::get_se_ele(model::kByKey, se, elements);
    int stored = std::min(n, kMaxListedMagnetElements);
    for (int j = 1; j <= stored; ++j) {
      l.magnet_ele_key[LossLists::magnet_cell(i, j)] =
          std::abs(elements[static_cast<std::size_t>(j - 1)]);
      l.magnet_ele_index[LossLists::magnet_cell(i, j)] = r++;
    }
    l.magnet_ele_count[static_cast<std::size_t>(i - 1)] = stored;
  }
  l.magnet_ele_next = r;
}

void list_magnet_ses(std::span<const std::int32_t> magnet_se) {
  LossLists& l = *state().calc.loss_lists;
  // A held list is left alone; to have the magnets listed anew, `magnet_se_count` must be set to 0
  // first.
  if (l.magnet_se_count != 0 || magnet_se.empty()) return;
  const std::size_t n = std::min(magnet_se.size(), l.magnet_se_keys.size());
  std::copy_n(magnet_se.begin(), n, l.magnet_se_keys.begin());
  l.magnet_se_count = static_cast<std::int32_t>(n);
  set_magnet_ele_lists();
}

void magnet_ses_of_listed_elements(LossLists& l, const model::EleTable& elements) {
  const int magnets = std::clamp(l.magnet_se_count, 0, kMaxMagnetSe);
  for (int i = 1; i <= magnets; ++i) {
    std::int32_t se = 0;
    if (l.magnet_ele_count[static_cast<std::size_t>(i - 1)] > 0) {
      const std::int32_t e = std::abs(l.magnet_ele_key[LossLists::magnet_cell(i, 1)]);
      // The element is checked for use before its superelement is read, since a listed element may
      // no longer exist in the table.
      if (elements.in_use(e)) se = std::abs(elements.sekey[static_cast<std::size_t>(e)]);
    }
    l.magnet_se_keys[static_cast<std::size_t>(i - 1)] = se;
  }
}

// Adds one unit phasor per skew step and divides the length of the sum by the number of steps. For
// 10 degrees, 2 steps, order 1 and 3 pole pairs the step angle is 30 degrees, and the factor is
// cos(15 degrees), about 0.966.
float calc_skew_factor(float angle_deg, int steps, int order, int pole_pairs) {
  // Returning early for a single step also avoids the division by steps - 1 = 0 below.
  if (steps <= 1 || angle_deg == 0.0f) return 1.0f;
  float a = deg_to_rad_f(angle_deg) * static_cast<float>(pole_pairs) /
            static_cast<float>(steps - 1);
  float c = 0.0f, sn = 0.0f;
  for (int m = 0; m < steps; ++m) {
    float arg = static_cast<float>(m) * static_cast<float>(order) * a;
    c += std::cos(arg);
    sn += std::sin(arg);
  }
  return std::sqrt(c * c + sn * sn) / static_cast<float>(steps);
}

}  // namespace quelm::calc
