#include "model/materials/pm_curve.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::model {

namespace {

// The member of key a after lowering c to the number of members; nullptr when the curve is
// missing (no table, no points, or no table step).
McKeyCurve* magnet_member(int a, int& c) {
  McKeyEntry* e = model::mc_key_curves().key(a);
  if (e == nullptr || e->ncurv < 1) return nullptr;
  if (c > e->ncurv) c = e->ncurv;
  McKeyCurve* m = model::mc_key_curves().curve(a, c < 1 ? 1 : c);
  if (m == nullptr || m->ntab < 2 || m->ntab > kMcPoints || m->npts == 0 || m->dtab <= 0.0f) {
    return nullptr;
  }
  return m;
}

// The table value at h = B - B0: below the table the last entry's hyperbola, inside it the
// interval's line, above it the last base value (0.98 when it is above 1 or below 0.1).
float table_nu(const McKeyCurve& m, float h, bool& above) {
  const int n = m.ntab;
  // The quotient is bounded before it is rounded: a flux density far outside the table (a
  // diverging pass) would pass every integer, and its rounding would not say on which side.
  const long i = std::lround(std::clamp(static_cast<double>(h / m.dtab), -1e9, 1e9)) + n;
  above = false;
  if (i <= 0) return h != 0.0f ? m.nub[n - 1] / h + m.nua[n - 1] : 1.0f;
  if (i < n) return h * m.nub[i - 1] + m.nua[i - 1];
  above = true;
  const float v = m.nua[n - 2];
  return v > 1.0f || v < 0.1f ? 0.98f : v;
}

}  // namespace

void pm_curve_nu(int a, int& c, float& b, float& nu, float& dnu, int& status) {
  nu = 1.0f;
  status = 0;
  McKeyCurve* m = magnet_member(a, c);
  if (m == nullptr) {
    write_mess(" Magnetic curve B(H) does not exist ");
    dnu = 0.0f;
    status = 1;
    return;
  }
  dnu = 0.0f;
  bool above = false;
  nu = table_nu(*m, b - m->par, above);
  if (!above && (nu <= 0.0f || nu > 1.0f)) nu = 1.0f;
  b = m->par;
}

void pm_curve_h(int a, int& s, float b, float& h, float& nu, float& dnu, int& status) {
  status = 0;
  nu = 1.0f;
  dnu = 0.0f;
  McKeyCurve* m = magnet_member(a, s);
  if (m == nullptr) {
    write_mess(" Magnetic curve B(H) does not exist");
    status = 1;
    return;
  }
  const float d = b - m->par;
  bool above = false;
  nu = table_nu(*m, d, above);
  if (nu <= 0.0f || nu > 1.0f) nu = 1.0f;
  h = nu * 795774.688f * d;
}

bool pm_curve_present(int a, int c) { return magnet_member(a, c) != nullptr; }

}  // namespace quelm::model
