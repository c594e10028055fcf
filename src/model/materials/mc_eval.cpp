/*
 * Evaluates the stored material curves and rounds the limits of diagram axes. mc_normalise_curves
 * edits the store in place, setting the order of the points, their count and the remanence mc_par,
 * which mc_list_muer then reads for magnets. mc_loss_lookup and pm_remanence_from_b work on single
 * values and leave the store's points alone. The axis functions need no store: plot_axis_limits
 * rounds the end with the larger magnitude through plot_nice_step and measures an end of the other
 * sign in the steps that result.
 */
#include "model/materials/mc_eval.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/control_state.h"
#include "model/materials/mc_spline.h"
#include "model/mesh/element_geometry.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_reluct.h"
#include "base/numbers.h"

namespace quelm::model {

namespace {


// Whatever is not one of the three soft-iron kinds counts as a magnet, including a kind unknown
// here.
bool magnet_kind(int kind) {
  return kind != kCurveSoftIron && kind != kCurveSoftIronAngle && kind != kCurveSoftIronAc;
}

// The flux density where the line through two points crosses H = 0.
float b_at_zero_h(float b1, float h1, float b2, float h2) {
  // Needs h1 and h2 to differ. The points (1.0, -100) and (1.2, 100) give 1.0 + 0.2 * 100 / 200 =
  // 1.1.
  return b1 - (b2 - b1) * h1 / (h2 - h1);
}

}  // namespace

void mc_list_muer(int i, int curve, float& muer, float& muer_ap) {
  const McCurveData& d = mc_curve_data();
  if (curve < 1 || curve > kMcFileCurves || i < 1 || i > kMcPoints) return;
  const auto c = static_cast<std::size_t>(curve - 1);
  auto B = [&](int p) { return d.mc_b[c][static_cast<std::size_t>(p - 1)]; };
  auto H = [&](int p) { return d.mc_h[c][static_cast<std::size_t>(p - 1)]; };
  const int n = d.mc_npts[c];
  if (magnet_kind(d.mcrtyp)) {
    if (i > n) return;
    const float br = d.mc_par[c];
    int p = i;
    // At the remanence point both B - Br and H approach 0 and their quotient means nothing, so
    // MUER is taken from the point before, or from the one before that when its field is 0 as
    // well.
    if (std::fabs(H(p)) < 0.001f || std::fabs(B(p) - br) < 0.001f) {
      p = i - 1;
      if (p >= 1 && std::fabs(H(p)) < 0.001f) p = i - 2;
      if (p < 1) return;  // no earlier point to take the value from
    }
    // With Br 1.2, a point at 0.8 T and -300000 A/m gives -0.4 / -0.377, about 1.06.
    muer = (B(p) - br) / (kMu0F * H(p));
    int k = curve, status = 0;
    float nu = 1.0f, dnu = 0.0f;
    // The approximation is evaluated at point i itself, even when MUER came from an earlier point.
    reluc_one_pm(k, B(i), nu, dnu, status);
    if (nu != 0.0f) muer_ap = 1.0f / nu;
    return;
  }
  // The end of the positive points: the point count, continued while the points go on.
  int f = n;
  while (f >= 2 && f <= d.mc_ntab[c] && f <= kMcPoints && B(f - 1) > 0.0f) ++f;
  // The division by H below needs this lower bound; point 1 is left out whatever its field is.
  if (!(i > 1 && i < f && H(i) >= 1e-5f)) return;
  muer = B(i) / (kMu0F * H(i));
  float nu = 1.0f, dnu = 0.0f;
  int status = 0;
  mc_nu_1(curve, B(i) * B(i), nu, dnu, status);
  muer_ap = nu != 0.0f ? 1.0f / nu : muer;
  // An approximation that comes out close to air is replaced by the value of the point. At 1.5 T
  // and 1000 A/m that is about 1194.
  if (muer_ap < 1.01f) muer_ap = muer;
}

void mc_normalise_curves() {
  McCurveData& d = mc_curve_data();
  for (int j = 0; j < std::clamp(d.mc_ncurv, 0, kMcFileCurves); ++j) {
    const auto c = static_cast<std::size_t>(j);
    int n = d.mc_npts[c];
    if (n <= 1) continue;
    auto& b = d.mc_b[c];
    auto& h = d.mc_h[c];
    auto B = [&](int p) -> float& { return b[static_cast<std::size_t>(p - 1)]; };
    auto H = [&](int p) -> float& { return h[static_cast<std::size_t>(p - 1)]; };
    // This only turns the points round and does not sort them, so they have to rise or fall
    // steadily in B already.
    if (B(1) > B(n)) {
      std::reverse(b.begin(), b.begin() + n);
      std::reverse(h.begin(), h.begin() + n);
    }
    int at = 0;
    for (int p = 1; p <= n; ++p) {
      if (H(p) >= 0.0f) {
        at = p;
        break;
      }
    }
    float b0;
    if (at == 0) {
      // All fields negative: a point at H = 0 is added on the line of the last two.
      b0 = H(n) != H(n - 1) ? b_at_zero_h(B(n - 1), H(n - 1), B(n), H(n)) : B(n);
      if (std::fabs(b0) < 0.01f) b0 = 0.0f;
      // A full table has no room for another point, so there the zero-field point takes the place
      // of the last one.
      if (n < kMcPoints) ++n;
      B(n) = b0;
      H(n) = 0.0f;
    } else if (std::fabs(H(at)) < 0.001f) {
      b0 = B(at);
      H(at) = 0.0f;
      n = at;
    } else if (at == 1) {
      // The curve starts in the first quadrant: nothing to cut; its remanence is where the
      // line of its first two points crosses H = 0.
      b0 = H(2) != H(1) ? b_at_zero_h(B(1), H(1), B(2), H(2)) : B(1);
      if (std::fabs(b0) < 0.01f) b0 = 0.0f;
    } else {
      // Point at is the first with H not negative, so the two fields differ in sign and the
      // division holds. The crossing replaces point at, and later points drop out of the count:
      // (1.0, -100) and (1.2, 300) end the curve at 1.05 T.
      b0 = b_at_zero_h(B(at - 1), H(at - 1), B(at), H(at));
      if (std::fabs(b0) < 0.01f) b0 = 0.0f;
      B(at) = b0;
      H(at) = 0.0f;
      n = at;
    }
    // Needed for the point found on the axis, whose b0 has not been rounded yet; that point keeps
    // its own B, and only the remanence becomes 0.
    if (std::fabs(b0) < 0.01f) b0 = 0.0f;
    d.mc_npts[c] = n;
    d.mc_par[c] = b0;
    d.mc_br_last = b0;
  }
}

float mc_loss_lookup(int key, int row, float v, int& flag) {
  const McCurveData& d = mc_curve_data();
  flag = 0;
  // A second entry of 0 marks a curve without a table. The row test has to come first, since it
  // guards the index.
  if (row < 1 || row > kMcFileCurves || d.mc_wint[static_cast<std::size_t>(row - 1)][1] == 0.0f) {
    flag = 1;
    return 0.0f;
  }
  const float sigma = d.mc_dtab[static_cast<std::size_t>(row - 1)];
  int sets = d.mc_ncurv;
  if (const McKeyEntry* e = mc_key_curves().key(key)) sets = e->ncurv;
  const int r = std::max(1, std::min(row, std::max(sets, 1)));
  const auto& L = d.mc_wint[static_cast<std::size_t>(r - 1)];
  if (sigma <= 0.0f) {  // no step: the table gives no value
    flag = 1;
    return 0.0f;
  }
  // Tested before v / sigma is cast to an int, so a huge v cannot overflow the cast.
  if (v > 49.0f * sigma) return L[kMcPoints - 1];
  // Entry k belongs to v = (k - 1) sigma; v = 49 sigma is the last entry itself.
  const int k = std::max(static_cast<int>(v / sigma) + 1, 1);
  // Guards the read of L[k] below, which would lie one past the last entry.
  if (k >= kMcPoints) return L[kMcPoints - 1];
  // With sigma 0.04 and v 0.1, k is 2 + 1 = 3, so entries 3 and 4, for v = 0.08 and 0.12, are
  // used.
  const float lk = L[static_cast<std::size_t>(k - 1)], lk1 = L[static_cast<std::size_t>(k)];
  return lk + (std::sqrt(std::max(v, 0.0f)) - std::sqrt((k - 1) * sigma)) * (lk1 - lk) /
                  std::sqrt(sigma);
}

void pm_remanence_from_b(int element, int curve, const RemanenceRule& rule, float& bx, float& by,
                         float& rx, float& ry) {
  ControlState& ctl = control();
  // The system is restored at the very end, so a return added in between would leave the program
  // in cartesian coordinates.
  const int saved = ctl.coord_system;
  ctl.coord_system = kCoordCartesian;
  rx = ry = 0.0f;
  const float b = std::sqrt(bx * bx + by * by);
  auto nu_at = [&](float b2) {
    float nu = 1.0f, dnu = 0.0f;
    float spare = 0.0f;
    model::mc_nu(curve, 1, b2, nu, dnu, spare);
    return nu;
  };
  if (b > 0.01f) {
    if (rule.mode == 0 || rule.bk < 0.0f) {
      float t = 0.0f;
      if (b < rule.bk) {
        t = std::min(rule.rmax, (1.0f - rule.k * nu_at(b * b)) * b);
      } else if (rule.bk > 0.0f) {
        // Changes the caller's bx and by: with bk 0.5, (0.6, 0.8) is cut to (0.3, 0.4). The
        // constant 1/c then stands in for the curve's nu.
        bx *= rule.bk / b;
        by *= rule.bk / b;
        t = std::min(rule.rmax, (1.0f - rule.k / rule.c) * rule.bk);
      } else if (rule.bk < 0.0f) {
        t = std::fabs(rule.bk);
      }
      // The length is taken anew because B may just have been cut. In the example above, t = 0.4
      // gives a scale of 0.4 / 0.5 = 0.8 and a remanence of (0.24, 0.32).
      const float scale = t / std::sqrt(bx * bx + by * by);
      rx = scale * bx;
      ry = scale * by;
    } else {
      float theta = deg_to_rad_f(rule.angle_deg);
      if (rule.polar == 2) {
        int type = 0;
        float r = 0.0f, phi = 0.0f;
        get_ele_centre_pol(element, type, r, phi);
        theta += phi;
      }
      const float ux = std::cos(theta), uy = std::sin(theta);
      const float w = bx * ux + by * uy;
      const float aw = std::fabs(w);
      float value = 0.0f;
      // Dividing w by its magnitude passes on its sign, so the remanence follows the component of
      // B along the axis; a component of 0 has no sign and leaves 0.
      if (aw > 0.0f) {
        if (rule.bk > aw)
          value = w * std::min(rule.rmax, (1.0f - rule.k * nu_at(w * w)) * aw) / aw;
        else
          value = w * std::min(rule.rmax, (1.0f - rule.k / rule.c) * rule.bk) / aw;
      }
      rx = value * ux;
      ry = value * uy;
    }
  }
  ctl.coord_system = saved;
}

void plot_nice_step(float& value, float p, int& divisions) {
  // The two lists belong together entry by entry: the factor over its divisions is 0.1, 0.05 or
  // 0.025, as in 0.3 / 12 = 0.025. A new factor needs its own count at the same place.
  static constexpr std::array<float, 10> kSteps{1.0f, 0.8f,  0.6f,   0.5f, 0.4f,
                                                0.3f, 0.25f, 0.225f, 0.2f, 0.15f};
  static constexpr std::array<int, 10> kDivisions{10, 8, 6, 5, 8, 12, 10, 9, 8, 6};
  const float a = std::fabs(value);
  std::size_t pick = 0;
  if (a < 0.8f * p) {
    // For |value| = 0.27 p the factors down to 0.3 hold and 0.25 does not, so the result is 0.3 p
    // with 12 divisions. Below 0.15 p the last factor is taken.
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
      if (a < kSteps[i] * p) pick = i;  // the list falls: the last that holds is the smallest
    }
  }
  value = std::copysign(kSteps[pick] * p, value);
  divisions = kDivisions[pick];
}

namespace {

int trunc_int(double x) { return static_cast<int>(std::trunc(x)); }
int rule1(double l) { return l >= 0.0 ? trunc_int(l) + 1 : trunc_int(l); }
int rule2(double l) { return l >= 0.0 ? trunc_int(l) : trunc_int(l + 1.0); }
int rule3(double l) { return l >= 0.0 ? trunc_int(l) + 1 : trunc_int(l + 1.0); }
float power(int e) { return static_cast<float>(std::pow(10.0, e)); }

// The other end when it has the opposite sign: a whole number of steps of the rounded end.
void extend_by_steps(float rounded, float& other, int& divisions) {
  const float g = std::fabs(rounded) / static_cast<float>(divisions);
  // With 300 in 12 divisions a step is 25; an other end of -60 holds 2 whole steps, becomes 75 and
  // brings the divisions to 15. An exact multiple still gets one step more.
  const int n = trunc_int(std::fabs(other) / g);
  divisions += n + 1;
  other = static_cast<float>(n + 1) * g;
}

}  // namespace

void plot_axis_limits(float& p, float& q, float scale, int& divisions) {
  // Two ends at zero have no logarithm to round by, so the limits and divisions stay as they are.
  if (std::fabs(p) < 1e-10f && std::fabs(q) < 1e-10f) return;
  float hi = std::max(p, q) * scale;
  float lo = std::min(p, q) * scale;
  int count = 0;
  if (std::fabs(hi) > std::fabs(lo) && std::fabs(hi) > 1e-10f) {
    // The larger end has to be rounded first, because its value and divisions fix the step that
    // extend_by_steps applies to the other end.
    plot_nice_step(hi, power(rule1(std::log10(std::fabs(hi)))), divisions);
    if (lo > 1e-10f) {
      plot_nice_step(lo, power(rule2(std::log10(lo))), count);
      // Both ends lie on the same side of zero, so the divisions between zero and the nearer end
      // are taken off.
      divisions -= count;
    } else if (std::fabs(lo) <= 0.01f) {
      lo = 0.0f;
    } else {
      extend_by_steps(hi, lo, divisions);
    }
  } else if (std::fabs(lo) > std::fabs(hi)) {
    plot_nice_step(lo, power(rule3(std::log10(std::fabs(lo)))), divisions);
    if (hi < -1e-10f) {
      plot_nice_step(hi, power(rule1(std::log10(std::fabs(hi)))), count);
      divisions -= count;
    } else if (std::fabs(hi) <= 0.01f) {
      hi = 0.0f;
    } else {
      extend_by_steps(lo, hi, divisions);
    }
  }
  p = hi;
  q = lo;
}

}  // namespace quelm::model
