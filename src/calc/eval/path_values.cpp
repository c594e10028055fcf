/*
 * Fills two plot curves from a path already split at element borders: for each curve a quantity
 * code selects a loop over the points, and each point's element key and local coordinates fetch
 * the field there. The static and the complex variant read path and codes from the plot store and
 * write into its value columns, so both must be stored before the call; the third variant works on
 * the caller's arrays. Segment quantities take the element of the segment's first point and mostly
 * the field at its midpoint. This relies on a change of element appearing as two points at the
 * same place, a segment of length 0 that brings no value of its own.
 */
#include "calc/eval/path_values.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/control_state.h"
#include "calc/eval/ec_density.h"
#include "calc/eval/ele_field_at_point.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/fe/coord_scope.h"
#include "model/mesh/element_geometry.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/field_constants.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace path_values {

// 1 / mu0 in A/m per tesla; with the further factor 0.001 a flux density of 1 T in air gives
// 795.77 kA/m.
constexpr float kInvMu0 = 795774.7f;

// The defaults describe air: relative reluctivity 1 and no remanence. The remanence is in the unit
// of the flux density, since it is subtracted from it directly.
struct Material {
  float nu = 1.0f, br1 = 0.0f, br2 = 0.0f;
};

// Looks up what is needed for H = nu (B - Br) / mu0. The range of the key is tested before the
// in-use flag, so the table is not indexed outside its filled part; a key that fails either test
// is treated as air.
Material material_of(int key) {
  Material m;
  const model::ModelDb& d = model::db();
  if (key < 1 || key > d.ele_table.hwm || !d.ele_table.in_use(key)) return m;
  const auto e = static_cast<std::size_t>(key);
  // The stored reluctivity may carry a sign; only its magnitude enters H. It is set before the
  // curve word is tested, so an element whose remanence is left out still keeps its own
  // reluctivity.
  m.nu = std::fabs(d.ele_table.reluc_1[e]);
  // A superelement whose curve word is negative carries no remanence into the field strength.
  const int se = std::abs(d.ele_table.sekey[e]);
  if (d.se_table.in_use(se) && d.se_table.mcv_typ[static_cast<std::size_t>(se)] < 0) return m;
  m.br1 = d.ele_table.mag_1[e];
  m.br2 = d.ele_table.mag_2[e];
  return m;
}

// A component below 5e-6 of the other in magnitude is a rounding residue: 0.
void drop_residue(float& b1, float& b2) {
  // Both magnitudes are taken before either component changes, so at most one is cleared. With b2
  // = 1, a b1 of 1e-6 becomes 0 while 1e-5 stays; two zeros pass unchanged because the comparison
  // is strict.
  const float a1 = std::fabs(b1), a2 = std::fabs(b2);
  if (a1 < 5e-6f * a2) b1 = 0.0f;
  else if (a2 < 5e-6f * a1) b2 = 0.0f;
}

// The remanence (x, y) as radial and tangential components at the element.
void rotate_ele_polar(int key, Material& m) {
  // Without remanence there is nothing to turn, and the element centre need not be computed.
  if (m.br1 == 0.0f && m.br2 == 0.0f) return;
  float cx = 0.0f, cy = 0.0f;
  model::ele_center(key, cx, cy);
  // One angle, that of the element's centre, serves the whole element. With the centre on the y
  // axis at (0, 1) the angle is 90 degrees, and a remanence (1, 0) becomes radial 0 and tangential
  // -1, up to rounding.
  const float phi = std::atan2(cy, cx), co = std::cos(phi), si = std::sin(phi);
  // Both new components need both old ones, so they are computed before either is stored.
  const float r = m.br1 * co + m.br2 * si, t = -m.br1 * si + m.br2 * co;
  m.br1 = r;
  m.br2 = t;
}

// Codes 6, 7, 8 from the flux density (B1, B2) in element `key` (kA/m); a component below
// 1e-4 of |H| shows 0.
float field_strength(int q, int key, float b1, float b2, bool polar) {
  // `polar` says that b1 and b2 are radial and tangential. The remanence is stored in x-y
  // components and has to be turned the same way before the subtraction, or components of
  // different directions would be mixed.
  Material m = material_of(key);
  if (polar) rotate_ele_polar(key, m);
  // Example: nu = 0.001 gives f = 0.000796 * 1000 = 0.796, so 1.5 T without remanence is about
  // 1.19 kA/m.
  const float f = m.nu * kInvMu0 * 0.001f;
  const float h1 = b1 - m.br1, h2 = b2 - m.br2, h = std::hypot(h1, h2);
  if (q == kQtyAbsH) return f * h;
  // The limit is relative to |H| after the remanence is taken off, not to B. When H is 0
  // altogether the strict comparison fails and the product gives 0 anyway.
  if (q == kQtyH1) return std::fabs(h1) < 1e-4f * h ? 0.0f : f * h1;
  return std::fabs(h2) < 1e-4f * h ? 0.0f : f * h2;
}

// Codes 9 and 13 in x-y components: H dl over each segment (B of the element as a whole) or
// its running sum (B at the segment's midpoint), given to both points of the segment; a
// segment of length 0 gives them the last value.
template <class Value, class Key, class Local, class Point>
void line_integral_values(int q, int n, Value V, Key key, Local xi, Point P) {
  // dx, dy and the remanence are x-y components, so the flux density must be delivered in x-y
  // components too, whatever system the user has selected.
  const CoordSystemScope cartesian(kCoordCartesian);
  float w = 0.0f, sum = 0.0f;
  // Each segment writes both its ends, and the next one overwrites the shared point. An interior
  // point therefore ends with the value of the segment that starts there. Segments worth 2 and 5
  // over three points give 2, 5, 5 for H dl and 2, 7, 7 for the running sum.
  for (int i = 1; i < n; ++i) {
    const float dx = P(i + 1)[0] - P(i)[0], dy = P(i + 1)[1] - P(i)[1];
    if (std::hypot(dx, dy) > 0.0f) {
      float b1 = 0.0f, b2 = 0.0f;
      if (q == kQtyHdl)
        ele_induc(key(i), b1, b2);
      else
        ele_bxy_at(key(i), (xi(i)[0] + xi(i + 1)[0]) / 2.0f, (xi(i)[1] + xi(i + 1)[1]) / 2.0f,
                   b1, b2);
      const Material m = material_of(key(i));
      w = m.nu * kInvMu0 * ((b1 - m.br1) * dx + (b2 - m.br2) * dy);
      // Added only for segments with a length. The repeated point at an element border thus leaves
      // the sum alone, and w still holds the last real segment.
      sum += w;
    }
    V(i) = V(i + 1) = q == kQtyHdl ? w : sum;
  }
}

// Codes 5 (Vs/m) and 14 (Vs/mm): the potential at each point.
template <class Value, class Key, class Local>
void potential_values(int q, int n, Value V, Key key, Local xi) {
  for (int i = 1; i <= n; ++i) {
    float a = 0.0f;
    field_at_point(key(i), xi(i)[0], xi(i)[1], a);
    // Only code 14 is scaled, from Vs/m to Vs/mm: 0.5 becomes 0.0005.
    V(i) = q == kQtyPotential ? a / 1000.0f : a;
  }
}

}  // namespace path_values

// An invalid slot or fewer than 3 usable points returns before anything is written. Both curves
// are handled independently, each by its own code.
void calc_path_values(int npts, int start, int slot, int radial) {
  using namespace path_values;
  EvalPlotStore& s = eval_plots().store;
  const EvalPath& path = s.eval_path;
  // Clamped before the room is computed, since a negative start would make kPlotPoints - start
  // larger than the store.
  start = std::max(start, 0);
  // The stored keys limit the count, but the local coordinates and points are indexed with the
  // same n, so these lists must be at least as long as the keys.
  const int n = std::min({npts, kPlotPoints - start, static_cast<int>(path.keys.size())});
  if (n < 3 || slot < 1 || slot > kPlotSlots) return;
  const bool polar = control().coord_system == kCoordPolar;
  auto key = [&](int i) { return path.keys[static_cast<std::size_t>(i - 1)]; };
  auto xi = [&](int i) { return path.local[static_cast<std::size_t>(i - 1)]; };
  auto P = [&](int i) { return path.points[static_cast<std::size_t>(i - 1)]; };
  for (std::size_t c = 0; c < 2; ++c) {
    const int q = s.code[static_cast<std::size_t>(slot)][c];
    // Returns a reference, which lets the shared templates write into the store or into a caller's
    // array alike. The slot chooses only the codes; the value columns are indexed by point and
    // curve alone.
    auto V = [&](int i) -> float& { return s.y[static_cast<std::size_t>(start + i)][c]; };
    switch (q) {
      case kQtyAbsB:
      case kQtyB1:
      case kQtyB2:
      case kQtyAbsH:
      case kQtyH1:
      case kQtyH2:
        for (int i = 1; i <= n; ++i) {
          float b1 = 0.0f, b2 = 0.0f;
          ele_induc_at(key(i), xi(i)[0], xi(i)[1], b1, b2);
          // Done before the field strength is formed, so codes 6 to 8 also start from the cleaned
          // flux density.
          drop_residue(b1, b2);
          if (q == kQtyAbsB) V(i) = std::hypot(b1, b2);
          if (q == kQtyB1) V(i) = b1;
          if (q == kQtyB2) V(i) = b2;
          // Relies on the numeric order of the codes: the three flux density codes lie below
          // kQtyAbsH and are finished here.
          if (q < kQtyAbsH) continue;
          V(i) = field_strength(q, key(i), b1, b2, polar);
        }
        break;
      case kQtyBnOrEc:
      case kQtyPotential:
        potential_values(q, n, V, key, xi);
        break;
      case kQtyHdl:
      case kQtyHdlIntegral:
        line_integral_values(q, n, V, key, xi, P);
        break;
      case kQtyForceAbs:
      case kQtyForceN:
      case kQtyForceT: {
        // The segment ends go to the stress routine as cartesian points, so the flux density has
        // to be in x-y components as well.
        const CoordSystemScope cartesian(kCoordCartesian);
        for (int i = 1; i < n; ++i) {
          const float dx = P(i + 1)[0] - P(i)[0], dy = P(i + 1)[1] - P(i)[1];
          // Compares the squared length: segments up to 1e-10 long count as having none, and the
          // stress routine is not asked for a direction they do not have.
          if (dx * dx + dy * dy > 1e-20f) {
            float b[2] = {0.0f, 0.0f};
            ele_bxy_at(key(i), (xi(i)[0] + xi(i + 1)[0]) / 2.0f,
                       (xi(i)[1] + xi(i + 1)[1]) / 2.0f, b[0], b[1]);
            drop_residue(b[0], b[1]);
            const std::array<float, 2> p1 = P(i), p2 = P(i + 1);
            float f[2] = {0.0f, 0.0f};
            maxwell_stress_seg(b, p1.data(), p2.data(), f, radial, kCoordCartesian);
            V(i) = q == kQtyForceAbs ? std::hypot(f[0], f[1]) : (q == kQtyForceN ? f[0] : f[1]);
          } else {
            // A point without a usable segment repeats its predecessor, which has already been
            // written because i ascends; the first point has none and gets 0.
            V(i) = i > 1 ? V(i - 1) : 0.0f;
          }
        }
        // No segment starts at the last point, so it takes the value of the final one.
        V(n) = V(n - 1);
        break;
      }
      // An unknown code overwrites the column with 0, so values of an earlier evaluation do not
      // remain.
      default:
        for (int i = 1; i <= n; ++i) V(i) = 0.0f;
        break;
    }
  }
}

// Has the same limits as the static variant, but codes 5, 10, 11, 12 and 13 show eddy-current
// quantities here instead of potential, forces and the running sum.
void calc_path_values_ac(int npts, int start, int slot) {
  using namespace path_values;
  EvalPlotStore& s = eval_plots().store;
  const EvalPath& path = s.eval_path;
  start = std::max(start, 0);
  const int n = std::min({npts, kPlotPoints - start, static_cast<int>(path.keys.size())});
  if (n < 3 || slot < 1 || slot > kPlotSlots) return;
  const float freq = harmonic_field_freq(control());
  // Densities of a time-harmonic solution are shown as root-mean-square values.
  const float rms = freq != 0.0f ? 1.4142135f : 1.0f;
  auto key = [&](int i) { return path.keys[static_cast<std::size_t>(i - 1)]; };
  auto xi = [&](int i) { return path.local[static_cast<std::size_t>(i - 1)]; };
  auto P = [&](int i) { return path.points[static_cast<std::size_t>(i - 1)]; };
  for (std::size_t c = 0; c < 2; ++c) {
    const int q = s.code[static_cast<std::size_t>(slot)][c];
    auto V = [&](int i) -> float& { return s.y[static_cast<std::size_t>(start + i)][c]; };
    switch (q) {
      case kQtyAbsB:
      case kQtyB1:
      case kQtyB2:
      case kQtyAbsH:
      case kQtyH1:
      case kQtyH2:
        for (int i = 1; i <= n; ++i) {
          float re[2] = {0.0f, 0.0f}, im[2] = {0.0f, 0.0f};
          ele_field_at_point(key(i), xi(i)[0], xi(i)[1], re, im);
          if (q < kQtyAbsH) {
            // Sums the squares of all four parts, which is not the peak over time: a field
            // rotating with constant magnitude 1, re = (1, 0) and im = (0, 1), shows 1.414.
            V(i) = q == kQtyAbsB ? std::sqrt(re[0] * re[0] + im[0] * im[0] + re[1] * re[1] +
                                             im[1] * im[1])
                                 : (q == kQtyB1 ? re[0] : re[1]);
            continue;
          }
          Material m = material_of(key(i));
          // The remanence enters only a solution at frequency 0.
          if (freq != 0.0f) m.br1 = m.br2 = 0.0f;
          const float f = m.nu * kInvMu0 * 0.001f;
          // A remanence is constant in time, so it is taken from the real parts only and the
          // imaginary parts enter |H| unchanged.
          const float h1 = re[0] - m.br1, h2 = re[1] - m.br2;
          if (q == kQtyAbsH) V(i) = f * std::sqrt(h1 * h1 + im[0] * im[0] + h2 * h2 + im[1] * im[1]);
          if (q == kQtyH1) V(i) = f * h1;
          if (q == kQtyH2) V(i) = f * h2;
        }
        break;
      case kQtyPotential:
        for (int i = 1; i <= n; ++i) {
          float a = 0.0f;
          field_at_point(key(i), xi(i)[0], xi(i)[1], a);
          V(i) = a / 1000.0f;
        }
        break;
      case kQtyBnOrEc:
      case kQtyForceAbs:
      case kQtyForceN:
      case kQtyForceT:
      case kQtyHdlIntegral:
        for (int i = 1; i <= n; ++i) {
          int kind = 0;
          float xw = P(i)[0], yw = P(i)[1], jr = 0.0f, ji = 0.0f;
          calc_ec_density(key(i), kind, xi(i)[0], xi(i)[1], xw, yw, jr, ji);
          const float j = std::hypot(jr, ji);
          // 1e-6 converts A/m2 to A/mm2. An amplitude of 2e6 A/m2 shows 1.41 at a frequency and 2
          // at frequency 0, where rms is 1.
          if (q == kQtyBnOrEc) V(i) = j * 1e-6f / rms;
          if (q == kQtyForceAbs) V(i) = jr * 1e-6f / rms;
          if (q == kQtyForceN) V(i) = ji * 1e-6f / rms;
          // The density at time 0; atan2 gives the phase also where the real part is 0.
          if (q == kQtyForceT) V(i) = j * std::cos(std::atan2(ji, jr)) * 1e-6f / rms;
          if (q == kQtyHdlIntegral) {
            const model::ModelDb& d = model::db();
            const int se = std::abs(d.ele_table.in_use(key(i))
                                        ? d.ele_table.sekey[static_cast<std::size_t>(key(i))]
                                        : 0);
            // An element or superelement not in use gets conductivity 0, which the next test turns
            // into loss 0 instead of a division by 0.
            const double sigma = d.se_table.in_use(se) ? solution_conductivity(se) : 0.0;
            // Uses the amplitudes, not the root-mean-square values, so the time average brings the
            // factor 1/2 into 5e-10. With |J| = 1e6 A/m2 and sigma = 5e7 S/m the quotient is 2e4
            // W/m3, shown as 2e-5 W/mm3 at frequency 0 and 1e-5 at a frequency.
            V(i) = sigma < 1e-10 ? 0.0f
                                 : static_cast<float>((jr * jr + ji * ji) / sigma) *
                                       (freq != 0.0f ? 5e-10f : 1e-9f);
          }
        }
        break;
      case kQtyHdl: {
        // The tangential field strength along each segment, given to both its points, as the
        // static code does: a segment of length 0 (between two elements) keeps the last value.
        const CoordSystemScope cartesian(kCoordCartesian);
        float w = 0.0f;
        for (int i = 1; i < n; ++i) {
          const float dx = P(i + 1)[0] - P(i)[0], dy = P(i + 1)[1] - P(i)[1];
          const float len = std::hypot(dx, dy);
          if (len > 0.0f) {
            float re[2] = {0.0f, 0.0f}, im[2] = {0.0f, 0.0f};
            ele_field_at_point(key(i), (xi(i)[0] + xi(i + 1)[0]) / 2.0f,
                               (xi(i)[1] + xi(i + 1)[1]) / 2.0f, re, im);
            const Material m = material_of(key(i));
            w = m.nu * kInvMu0 *
                ((std::hypot(re[0], im[0]) - m.br1) * dx + (std::hypot(re[1], im[1]) - m.br2) * dy) /
                len;
          }
          V(i) = V(i + 1) = w;
        }
        break;
      }
      default:
        for (int i = 1; i <= n; ++i) V(i) = 0.0f;
        break;
    }
  }
}

// The shortest of the three spans limits n, and unlike the store variants a single point is
// accepted. The segment quantities then have no segment and write nothing.
void calc_path_values_sm(std::span<const std::int32_t> keys,
                         std::span<const std::array<float, 2>> local,
                         std::span<const std::array<float, 2>> points, int n, int& start,
                         std::span<float> values, const std::array<int, 2>& codes) {
  using namespace path_values;
  start = std::max(start, 0);
  n = std::min({n, static_cast<int>(keys.size()), static_cast<int>(local.size()),
                static_cast<int>(points.size())});
  if (n < 1) return;
  const bool polar = control().coord_system == kCoordPolar;
  auto key = [&](int i) { return keys[static_cast<std::size_t>(i - 1)]; };
  auto xi = [&](int i) { return local[static_cast<std::size_t>(i - 1)]; };
  auto P = [&](int i) { return points[static_cast<std::size_t>(i - 1)]; };
  // Takes the writes that fall behind the end of `values`, so a short array is filled as far as it
  // reaches and nothing is written outside it.
  float dummy = 0.0f;
  for (int c = 1; c <= 2; ++c) {
    const int q = codes[static_cast<std::size_t>(c - 1)];
    // Value of curve c at point i: position 2 (start + i - 1) + c, counted from 1.
    auto V = [&](int i) -> float& {
      // Example: start = 10, point 3, curve 1 gives 2 * 12 + 0 = 24, and curve 2 of the same point
      // lies next to it at 25.
      const auto at = static_cast<std::size_t>(2 * (start + i - 1) + c - 1);
      return at < values.size() ? values[at] : dummy;
    };
    switch (q) {
      case kQtyNotDrawn:
        for (int i = 1; i <= n; ++i) V(i) = 0.0f;
        break;
      case kQtyAbsB:
      case kQtyB1:
      case kQtyB2:
      case kQtyAbsH:
      case kQtyH1:
      case kQtyH2:
        // The flux density of the element as a whole, no residue rule.
        for (int i = 1; i <= n; ++i) {
          float b1 = 0.0f, b2 = 0.0f;
          ele_induc(key(i), b1, b2);
          if (q == kQtyAbsB) V(i) = std::hypot(b1, b2);
          else if (q == kQtyB1) V(i) = b1;
          else if (q == kQtyB2) V(i) = b2;
          else V(i) = field_strength(q, key(i), b1, b2, polar);
        }
        break;
      case kQtyBnOrEc:
      case kQtyPotential:
        potential_values(q, n, V, key, xi);
        break;
      case kQtyHdl:
      case kQtyHdlIntegral:
        line_integral_values(q, n, V, key, xi, P);
        break;
      default: {
        // The force densities (other codes 0), always in x-y components.
        const CoordSystemScope cartesian(kCoordCartesian);
        // A single point has no predecessor for the copy after the loop, so its value is left as
        // it was.
        if (n < 2) break;
        for (int i = 1; i < n; ++i) {
          const float dx = P(i + 1)[0] - P(i)[0], dy = P(i + 1)[1] - P(i)[1];
          // Set first because a code that is none of the three force codes passes the chain below
          // without an assignment and must show 0.
          V(i) = 0.0f;
          if (dx * dx + dy * dy > 1e-20f) {
            float b[2] = {0.0f, 0.0f};
            ele_bxy_at(key(i), (xi(i)[0] + xi(i + 1)[0]) / 2.0f,
                       (xi(i)[1] + xi(i + 1)[1]) / 2.0f, b[0], b[1]);
            const std::array<float, 2> p1 = P(i), p2 = P(i + 1);
            float f[2] = {0.0f, 0.0f};
            // With radial 0 the stress comes in fixed directions: kQtyForceN receives the y
            // component and kQtyForceT the x component.
            maxwell_stress_seg(b, p1.data(), p2.data(), f, 0, kCoordCartesian);
            if (q == kQtyForceAbs) V(i) = std::hypot(f[0], f[1]);
            else if (q == kQtyForceN) V(i) = f[0];
            else if (q == kQtyForceT) V(i) = f[1];
          } else {
            V(i) = i > 1 ? V(i - 1) : 0.0f;
          }
        }
        V(n) = V(n - 1);
        break;
      }
    }
  }
}

}  // namespace quelm::calc
