#include "calc/ac/ac_reluct_update.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <map>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ac/ac_element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/element_state.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mc_spline.h"
#include "model/materials/pm_curve.h"

namespace quelm::calc {

namespace {

constexpr float kKneeDefaultB2 = 0.3f, kKneeDefaultNu = 2.5e-4f, kKneeNuFloor = 5e-6f;
constexpr float kNuCeiling = 1.01f;
constexpr int kDnuLastPass = 25;

// The relative reluctivity of curve key `curve` and its derivative at B^2: the spline the
// curve loader built for the key (its first member), as the static and transient solutions
// read it. (Slot 0 of the spline store is the curve menus' working table, not a curve key.)
void key_curve_nu(int curve, float b2, float& nu, float& dnu) {
  float spare = 0.0f;
  model::mc_nu(curve, 1, b2, nu, dnu, spare);
}

float& dnu_slot(int key) {
  std::vector<float>& v = state().calc.nonlin->ele_dnu_db2;
  const auto k = static_cast<std::size_t>(key);
  if (v.size() <= k) v.resize(k + 1, 0.0f);
  return v[k];
}

// The complex flux density of a listed element at its reference point, already divided by
// the relative length.
void element_b(const EleData& e, std::complex<double>& bx, std::complex<double>& by) {
  float br1 = 0, bi1 = 0, br2 = 0, bi2 = 0;
  ele_induc_com(e.key, e.type, e.len, e.nodes, br1, bi1, br2, bi2);
  bx = {br1, bi1};
  by = {br2, bi2};
}

// A curve recalculated for alternating fields (negative kind) is read at |Bx|^2 + |By|^2 by
// the knee rule.
bool recalculated_for_ac(int curve) {
  const model::McKeyEntry* k = model::mc_key_curves().key(curve);
  return k != nullptr && k->kind < 0;
}

// The squared flux density that the curve is read at: the instantaneous value when the larger
// of Bx and By passes its crest (relaxed rule), the larger of the values at the crests of Bx
// and By (knee rule). The crest of the smaller component is no reference: in iron whose field
// runs nearly along x, the phase of the small By drifts from pass to pass, the reading at its
// crest swings between the crest of Bx and nearly 0 T, and the reluctivity never settles. At
// the crest of the larger one the reading is the crest of a field along one axis whatever the
// other's phase, and the two readings agree where both components are equal. Without any By its
// crest is nowhere: the field is Bx alone, read at the crest of Bx (the phase of a zero By
// would otherwise be taken as 0 and a real Bx read at 0 T).
float curve_b2(std::complex<double> bx, std::complex<double> by, AcReluctRule rule) {
  const double px = std::atan2(-bx.real(), bx.imag());
  const double py = std::norm(by) == 0.0 ? px : std::atan2(-by.real(), by.imag());
  const double c = std::cos(2.0 * (px - py));
  const double ax = std::norm(bx), ay = std::norm(by);
  if (rule == AcReluctRule::kRelaxed) {
    const double small = std::min(ax, ay), large = std::max(ax, ay);
    return static_cast<float>(0.5 * (c * small + small + 2.0 * large));
  }
  return static_cast<float>(std::max(0.5 * ((1.0 + c) * ax + 2.0 * ay), 0.5 * (1.0 - c) * ax));
}

// The relaxed move from `nu_old` towards `target`: harmonic when the target is above it.
float relaxed(float nu_old, float target, float u) {
  if (target > nu_old) return 1.0f / ((1.0f - u) / nu_old + u / target);
  return (1.0f - u) * nu_old + u * target;
}

// The move of both rules: relaxed towards the curve value, and to the mean of the old, curve
// and previous values when the reluctivity turns back (its last move and the wanted one have
// opposite signs) while the relaxation is large. The mean is the target only then: taken in
// every pass it lets the reluctivity gain a quarter of the step a pass, and its two-pass
// memory makes the changes alternate, which cuts the relaxation further. Under the relaxed rule
// a reluctivity that turns back at a smaller relaxation moves part of the way towards the mean:
// in deep saturation a small change of the reluctivity moves the curve value several times as
// much, the plain relaxed move then overshoots from pass to pass, and the field alternates
// between two states at every relaxation the pass control reaches.
float oscillation_aware(float nu_old, float nu_c, float nu_prev, float u, AcReluctRule rule) {
  const float mean = 0.25f * nu_c + 0.5f * nu_old + 0.25f * nu_prev;
  if ((nu_prev - nu_old) * (nu_old - nu_c) < 0.0f) {
    if (u >= 0.35f) return mean;
    if (rule == AcReluctRule::kRelaxed) return relaxed(nu_old, mean, u);
  }
  return relaxed(nu_old, nu_c, u);
}

// A non-magnet element with a curve; returns the new reluctivity, leaves the derivative in the
// store and the curve value in the second reluctivity column (knee rule) or the old value.
float iron_update(const EleData& e, float nu_old, float u, AcReluctRule rule, const AcKnee& knee) {
  std::complex<double> bx, by;
  element_b(e, bx, by);
  const float b2 = rule == AcReluctRule::kKnee && recalculated_for_ac(e.curve)
                       ? static_cast<float>(std::norm(bx) + std::norm(by))
                       : curve_b2(bx, by, rule);
  float nu_c = kKneeDefaultNu, dnu_c = 0.0f;
  if (rule == AcReluctRule::kRelaxed || b2 >= knee.b2) {
    key_curve_nu(e.curve, b2, nu_c, dnu_c);
  } else {
    nu_c = knee.nu;
  }
  float& o = dnu_slot(e.key);
  const float nu_prev = e.nu2;
  float nu = 0.0f;
  if (rule == AcReluctRule::kRelaxed) {
    o = (1.0f - u) * o + u * dnu_c;
    nu = oscillation_aware(nu_old, nu_c, nu_prev, u, rule);
  } else {
    if (dnu_c == 0.0f) {
      o = 0.0f;
    } else {
      const float d = std::fabs(o - dnu_c) > 2.0f * std::min(o, dnu_c) ? 0.5f * (o + dnu_c) : dnu_c;
      o = (1.0f - u) * o + u * d;
    }
    nu = oscillation_aware(nu_old, nu_c, nu_prev, u, rule);
  }
  if (nu > kNuCeiling || nu < 0.0f) nu = 1.0f;
  model::db().ele_table.reluc_2[static_cast<std::size_t>(e.key)] =
      rule == AcReluctRule::kRelaxed ? nu_old : nu_c;
  return nu;
}

// A magnet element with a curve: the reluctivity stays; its magnetisation turns into the
// direction of the real flux density unless its second reluctivity marks it fixed (1.01).
void magnet_update(const EleData& e, float u, AcReluctRule rule) {
  std::complex<double> bx, by;
  element_b(e, bx, by);
  const double bre = bx.real(), byre = by.real();
  const bool fixed = e.nu2 == kNuCeiling;
  const double tm = std::atan2(e.m2, e.m1);
  double b = std::hypot(bre, byre);
  if (fixed) {
    b = std::fabs(std::cos(tm) * bre + std::sin(tm) * byre);
  } else if (tm * std::atan2(byre, bre) < 0.0) {
    b = -b;
  }
  float scratch = std::fabs(e.nu1), shift = 0.0f;
  pm_relax_nu(e.key, e.curve, u, scratch, shift, static_cast<float>(b));
  float& o = dnu_slot(e.key);
  o = rule == AcReluctRule::kRelaxed ? (1.0f - u) * o : 0.0f;
  const double bm = std::hypot(bre, byre);
  if (fixed || bm <= 0.0) return;  // no direction to turn into: the magnetisation stays
  const double m = std::hypot(static_cast<double>(e.m1), static_cast<double>(e.m2));
  model::EleTable& et = model::db().ele_table;
  et.mag_1[static_cast<std::size_t>(e.key)] = static_cast<float>(m * bre / bm);
  et.mag_2[static_cast<std::size_t>(e.key)] = static_cast<float>(m * byre / bm);
}

}  // namespace

void mc_knee_nu(int curve, float& b2, float& nu, float& dnu) {
  nu = 1.0f;
  dnu = 0.0f;
  float b = 0.0f;
  for (int i = 1; i <= 19; ++i) {
    b += 0.1f;
    b2 = b * b;
    float v = 1.0f, dv = 0.0f;
    key_curve_nu(curve, b2, v, dv);
    if (v > nu || i == 19) return;
    nu = v;
    dnu = dv;
  }
}

AcKnee ac_knee_values(int curve) {
  AcKnee k;
  if (curve <= 0) {
    k.b2 = kKneeDefaultB2;
    k.nu = kKneeDefaultNu;
    return k;
  }
  float dnu = 0.0f;
  mc_knee_nu(curve, k.b2, k.nu, dnu);
  if (k.nu < kKneeNuFloor) k.nu = kKneeDefaultNu;
  return k;
}

void pm_relax_nu(int key, int curve, float u, float& nu, float& shift, float b) {
  shift = 0.0f;
  if (control().nonlin_flag == 0 || curve == 0) return;
  int member = 1 << 30;  // the curve's last characteristic
  float bc = b, nu_c = 1.0f;
  int st = 0;
  model::pm_curve_nu(curve, member, bc, nu_c, shift, st);
  float& o = dnu_slot(key);
  o = (1.0f - u) * o + u * static_cast<float>(kNu0D) * shift;
  nu = relaxed(nu, nu_c, u);
}

float ele_dnu_db2(int key) {
  const std::vector<float>& v = state().calc.nonlin->ele_dnu_db2;
  const auto k = static_cast<std::size_t>(key);
  return k < v.size() ? v[k] : 0.0f;
}

void clear_ele_dnu_db2() { state().calc.nonlin->ele_dnu_db2.clear(); }

float ac_update_reluctivities(std::span<const int> elements, int pass, float u, AcReluctRule rule,
                              bool dnu_term) {
  // The knee of each curve key met in the pass, found once.
  std::map<int, AcKnee> knees;
  auto knee_of = [&knees](int curve) {
    const auto [at, added] = knees.try_emplace(curve);
    if (added) at->second = ac_knee_values(curve);
    return at->second;
  };
  model::EleTable& et = model::db().ele_table;
  double s_dmu = 0.0, s_mu = 0.0;
  for (const int key : elements) {
    EleData e;
    if (!gather_element(key, e) || e.curve <= 0) continue;
    const float nu_old = std::fabs(e.nu1);
    float nu = nu_old;
    if (std::fabs(e.m1) > 1e-5f || std::fabs(e.m2) > 1e-5f) {
      magnet_update(e, u, rule);
    } else {
      const AcKnee knee = rule == AcReluctRule::kKnee ? knee_of(e.curve) : AcKnee{};
      nu = iron_update(e, nu_old, u, rule, knee);
      et.reluc_1[static_cast<std::size_t>(key)] = nu;
    }
    s_dmu += std::fabs(1.0 / nu_old - 1.0 / nu);
    s_mu += 2.0 / (nu_old + nu);
    if (!dnu_term || pass > kDnuLastPass) dnu_slot(key) = 0.0f;
  }
  return s_mu > 0.0 ? static_cast<float>(s_dmu / s_mu) : 0.0f;
}

}  // namespace quelm::calc
