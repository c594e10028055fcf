/*
 * Turns a solved field into the two quantities that steer mesh refinement: an error per element
 * and one global energy. For the errors, calc_local_error runs through the element list and
 * local_error picks the side values of the chosen criterion and averages them; the mean it returns
 * can then serve as the threshold of mark_refine. The energy is summed separately by
 * calc_field_energy from the flux density at one place per element. Lists, errors and areas are
 * parallel arrays, so entry i of each belongs to the same element.
 */
#include "calc/magstat/local_error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "base/errors.h"
#include "base/messages.h"
#include "base/control_state.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/element_nodes.h"
#include "calc/magstat/error_estimators.h"
#include "calc/fe/field_constants.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

constexpr float kErrorScale = 1e-8f;

// nu/2 ∫|B|^2 of a stored element, from its cartesian node data.
float element_energy(int key) {
  EleData e;
  float w = 0.0f;
  if (!gather_element(key, e)) return w;
  const float zero[kEleDim] = {};
  calc_ele_energy(e.type, key, e.nodes.n, e.nodes.x.data(), e.nodes.y.data(), e.nodes.vp.data(), zero, e.nu(), w,
                  e.len);
  return w;
}

}  // namespace

// Side i runs from node i to the next one, wrapping at the end, so a triangle has sides 0-1, 1-2
// and 2-0. When the element cannot be gathered, count is left as the caller set it; local_error
// passes 0 and so reaches its branch for no sides.
void ele_energy_jump(int key, float* side, int& count, float& spare) {
  spare = 0.0f;
  CoordSystemScope scope;
  if (scope.saved() == kCoordPolar) control().coord_system = kCoordCartesian;
  EleData e;
  if (!gather_element(key, e)) return;
  const float we = element_energy(key);
  const int n = std::min(e.nodes.n, kMaxSides);
  for (int i = 0; i < n; ++i) {
    const int a = e.nodes.keys[static_cast<std::size_t>(i)];
    const int b = e.nodes.keys[static_cast<std::size_t>((i + 1) % n)];
    const int nb = model::get_ele_nbr_other(key, a, b);
    // A side without a neighbour adds no jump but still counts in the mean: jumps 4 and 2 with one
    // outer side give (4 + 2 + 0) / 3 = 2.
    side[i] = nb == 0 ? 0.0f : std::fabs(element_energy(nb) - we);
  }
  count = n;
}

// Leaves factor untouched when the element cannot be gathered, so the caller must set a start
// value.
void ele_residual_factor(int key, float q, float& factor) {
  EleData e;
  if (!gather_element(key, e)) return;
  CoordSystemScope scope;
  control().coord_system = element_compute_coords(e.nodes);
  energy_ele_gauss(e.type, key, e.nodes.n, e.nodes.x.data(), e.nodes.y.data(),
                   e.nodes.vp.data(), q, e.nu(), e.m1, e.m2, e.cur_dens, factor, e.len);
}

void local_error(int key, float q, int criterion, float& result) {
  float side[kMaxSides] = {};
  int count = 0;
  float f = 1.0f;
  switch (criterion) {
    case 0: delta_ht_ele(key, side, count); break;
    case 1: delta_bt_ele(key, side, count); break;
    case 2: {
      float spare;
      ele_energy_jump(key, side, count, spare);
      break;
    }
    case 3:
      delta_energy_ele(key, q, side, count);
      // Zero is the value that stays if ele_residual_factor finds no element; the 1 set above
      // would let the plain side mean through as the error.
      f = 0.0f;
      ele_residual_factor(key, q, f);
      break;
    default: return;
  }
  if (count == 0) {
    write_mess("ERROR IN CALCULATING LOCAL_ERROR. NUMSID = 0");
    if (criterion == 3) result *= std::fabs(f);
    return;
  }
  // A negative count from an estimator means an error of zero without a message, unlike a count of
  // 0.
  if (count < 0) {
    result = 0.0f;
    return;
  }
  float s = 0.0f;
  for (int i = 0; i < count; ++i) s += side[i];
  result = s / static_cast<float>(count);
  if (criterion == 3) result *= std::fabs(f);
}

void calc_local_error(std::span<const int> keys, int count, int criterion,
                      std::span<float> errors, float& mean, float& deviation) {
  // The reference potential is a mean over the nodes, so it is formed once for the whole list, and
  // only for the criterion that uses it.
  const float q = criterion == 3 ? mean_vp_nodes() : 0.0f;
  float result = 0.0f;
  if (count <= 0) return;
  const model::EleTable& et = model::db().ele_table;
  double total = 0.0, squares = 0.0;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const auto I = static_cast<std::size_t>(i);
    errors[I] = 0.0f;
    // An element not in use keeps the 0 just written and stays out of n, so it does not pull the
    // mean down.
    if (!et.in_use(keys[I])) continue;
    local_error(keys[I], q, criterion, result);
    errors[I] = result * kErrorScale;
    const double v = errors[I];
    total += v;
    squares += v * v;
    ++n;
  }
  mean = 0.0f;
  deviation = 0.0f;
  if (n == 0) return;
  mean = static_cast<float>(total / n);
  if (n >= 2) {
    // Sample variance from running sums: errors 1 and 3 give total 4, squares 10 and (10 - 16 / 2)
    // / 1 = 2, a deviation of about 1.41. For nearly equal errors rounding can make the difference
    // slightly negative, hence the clamp to 0 before the root.
    const double var = (squares - total * total / n) / (n - 1);
    deviation = static_cast<float>(std::sqrt(std::max(var, 0.0)));
  }
}

void mark_refine(std::span<const int> keys, int count, std::span<const float> errors,
                 float threshold, std::span<int> marked, std::span<int> marks, int& marked_count) {
  marked_count = 0;
  for (int i = 0; i < count; ++i) {
    const auto I = static_cast<std::size_t>(i);
    // The comparison is strict, so with the mean as threshold a list of equal errors marks
    // nothing. Written this way round it also passes over an error that is NaN.
    if (!(threshold < errors[I])) continue;
    marked[static_cast<std::size_t>(marked_count)] = keys[I];
    marks[static_cast<std::size_t>(marked_count)] = 1;
    ++marked_count;
  }
}

int refine_mark_colour(int mark) {
  switch (mark) {
    case 1: return 5;
    case 2: return 3;
    case 3: return 2;
    default: return 0;
  }
}

float calc_field_energy(std::span<const int> keys, int count, std::span<const float> areas) {
  const int problem = field_problem_type(control());
  const bool static_field = problem == kProblemMagnetostatic || problem == kProblemTransient;
  const bool rz = control().coord_system == kCoordRz;
  double energy = 0.0;
  for (int i = 0; i < count; ++i) {
    const auto I = static_cast<std::size_t>(i);
    const int key = keys[I];
    EleData e;
    if (!gather_element(key, e)) {
      QUELM_THROW(DataStructureError, " F-ERROR in subroutine CALC_FIELD_ENERGY, element not found");
    }
    const int type = e.type;
    const float nu_r = std::fabs(e.nu1);
    const EleNodeData& d = e.nodes;
    const int n = d.n;
    float b1 = 0.0f, b2 = 0.0f;
    // The two branches fill b1 and b2 differently, as the two components of one vector or as the
    // moduli of the real and imaginary vectors, but the sum of their squares below is the squared
    // magnitude in both cases.
    if (static_field) {
      ele_induc_coords(key, type, e.len, n, d.x.data(), d.y.data(), d.vp.data(), b1,
                       b2);
    } else {
      // The moduli of the real and the imaginary flux-density vectors at the element's centre.
      const float xi = type % 2 == 1 ? 1.0f / 3.0f : 0.0f;
      float br1 = 0, bi1 = 0, br2 = 0, bi2 = 0;
      CoordSystemScope scope;
      if (scope.saved() == kCoordPolar) control().coord_system = kCoordCartesian;
      // xi serves as both local coordinates: (1/3, 1/3) is the centroid for odd type numbers, (0,
      // 0) the centre for even ones.
      induc(n, d.x.data(), d.y.data(), d.vp.data(), d.vp_im.data(), type, key, xi, xi, br1, bi1,
            br2, bi2, e.len);
      b1 = std::hypot(br1, br2);
      b2 = std::hypot(bi1, bi2);
    }
    float factor = 1.0f;
    if (rz && n > 0) {
      float sum = 0.0f;
      for (int k = 0; k < n; ++k) sum += d.x[static_cast<std::size_t>(k)];
      factor = sum / static_cast<float>(n);
    }
    // Summed in double, so that many small elements are not lost against a large total. With b1 =
    // 0.6, b2 = 0.8, reluctivity 1, area 2 and factor 1 an element adds 1 * 2 / 2 = 1.
    energy += static_cast<double>(factor) *
              (static_cast<double>(b1) * b1 + static_cast<double>(b2) * b2) * nu_r * areas[I] /
              2.0;
  }
  return static_cast<float>(energy);
}

}  // namespace quelm::calc
