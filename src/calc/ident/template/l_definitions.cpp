#include "calc/ident/template/l_definitions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/messages.h"
#include "base/numbers.h"

namespace quelm::calc {

namespace l_definitions_detail {

// Whether the angle (degrees) lies exactly on one of the two directions `a` and `a` + 180.
bool l_def_on_axis(double beta_deg, double a) {
  double r = std::fmod(beta_deg, 360.0);
  if (r < 0.0) r += 360.0;
  return r == a || r == a + 180.0;
}

const char* const kNoBetaZeroRow = " Values for beta=0 not calculated ";

// A current component at most this share of the point's currents is no current to divide by.
constexpr double kNoCurrentShare = 1e-4;

// A quotient over a current (a part of the stator current, an excitation current or their
// sum): left out (0) when the divisor vanishes against the point's currents `scale`, as the
// sweep leaves out an inductance of a vanishing current part. A flux with no current to go
// with it cannot be folded into an inductance; divided by the rounding rest of cos(90 degrees)
// it made Lq of the row at -90 degrees -1e8 H/mm.
double current_quotient(double numerator, double divisor, double scale) {
  if (!(std::fabs(divisor) > kNoCurrentShare * scale)) return 0.0;
  return numerator / divisor;
}

}  // namespace l_definitions_detail

void fold_mutual_point(float& ld, float& lq, float& m, std::span<MutualFoldSlot> slots,
                       double current, double beta_deg, bool from_next) {
  using namespace l_definitions_detail;
  const double beta = beta_deg * kDegToRad;
  const bool on_d = l_def_on_axis(beta_deg, 0.0);   // no d current
  const bool on_q = l_def_on_axis(beta_deg, 90.0);  // no q current
  double id = 0.0, iq = 0.0;
  calc_dq_parts(current, beta, id, iq);
  double d = ld, q = lq, x = m;
  for (MutualFoldSlot& s : slots) {
    const double scale = std::max({std::fabs(current), std::fabs(static_cast<double>(s.ie)),
                                   std::fabs(static_cast<double>(*s.ieq))});
    d -= *s.lhd;
    q -= *s.lhq;
    x -= *s.mh;
    const double ie = s.ie;
    double ieq = *s.ieq, mh = *s.mh;
    if (from_next) {
      ieq = s.ieq_next;
      if (mh < 1e-16) mh = s.mh_next;
    }
    double lhd = *s.lhd, lhq = *s.lhq;
    // Without a q current the folded point has no q flux: its table keeps the q flux as
    // Lq Iq alone, and Ieq goes to 0. The q-axis couplings have nothing to be folded over,
    // and Lq stays the point's q inductance. Folded over the rotor's own q excitation, which
    // on the d axis found from the rotor's field is the rest of a direction the mesh resolves
    // a little off, they became one rest of the mesh divided by another: Lq of an isotropic
    // rotor came out between 49 % below and 12 % above its static value as the air gap's
    // node distance went from 0.7 to 1.2 mm.
    const bool q_current = std::fabs(iq) > kNoCurrentShare * scale;
    if (!from_next) lhd += current_quotient(mh * (ieq + iq), ie + id, scale);
    if (q_current) lhq += current_quotient(mh * (ie + id), ieq + iq, scale);
    if (on_d)
      lhd += current_quotient(x * iq, ie, scale);
    else
      d += current_quotient(x * iq, id, scale);
    if (!on_q) q += current_quotient(x * id, iq, scale);
    // Lhq (Ieq + Iq) / Iq, written so that no Ieq leaves Lhq exactly as it is.
    lhq *= 1.0 + current_quotient(ieq, iq, scale);
    *s.lhd = static_cast<float>(lhd);
    *s.lhq = static_cast<float>(lhq);
    *s.mh = 0.0f;
    *s.ieq = 0.0f;
    d += lhd;
    q += lhq;
    x = 0.0;
    ld = static_cast<float>(d);
    lq = static_cast<float>(q);
    m = 0.0f;
  }
}

void remove_mutual_ind(LoadTables& t) {
  for (int i = 1; i <= t.n_beta; ++i) {
    const double beta_deg = t.beta_deg(i);
    for (int j = 1; j <= t.n_cur; ++j) {
      const std::size_t x = LoadTables::at(i, j);
      double current = t.currents[static_cast<std::size_t>(j - 1)];
      MutualFoldSlot slot{&t.lhd[x], &t.lhq[x], &t.mh[x], &t.ieq[x], t.ie[x], 0.0f, 0.0f};
      const bool from_next = current == 0.0 && j < t.n_cur;
      if (from_next) {
        const std::size_t next = LoadTables::at(i, j + 1);
        current = t.currents[static_cast<std::size_t>(j)];
        slot.ieq_next = t.ieq[next];
        slot.mh_next = t.mh[next];
      }
      fold_mutual_point(t.ld[x], t.lq[x], t.m[x], std::span<MutualFoldSlot>(&slot, 1), current,
                        beta_deg, from_next);
    }
  }
}

int convert_l_definition(LoadTables& t, int definition) {
  using namespace l_definitions_detail;
  if (definition == kLDefinitionBetaZero) {
    const int n = t.n_beta;
    const double first = t.first_beta, last = t.last_beta;
    if (first == last || n < 1) {
      write_mess(kNoBetaZeroRow);
      return 1;
    }
    long r0 = std::lround((1.0 - n) * first / (last - first) + 1.0);
    if (r0 < 1 || r0 > n) {
      r0 = static_cast<long>(std::trunc(((first - 180.0) * n - last + 180.0) / (first - last)));
      if (r0 < 1 || r0 > n) {
        write_mess(kNoBetaZeroRow);
        return 1;
      }
    }
    const int ref = static_cast<int>(r0);
    std::vector<double> psi0(static_cast<std::size_t>(t.n_cur));
    for (int j = 1; j <= t.n_cur; ++j) {
      const std::size_t x = LoadTables::at(ref, j);
      psi0[static_cast<std::size_t>(j - 1)] = static_cast<double>(t.lhd[x]) * t.ie[x];
    }
    for (int i = 1; i <= n; ++i) {
      const double beta_deg = t.beta_deg(i);
      const double beta = beta_deg * kDegToRad;
      const bool on_d = l_def_on_axis(beta_deg, 0.0);
      for (int j = 1; j <= t.n_cur; ++j) {
        const std::size_t x = LoadTables::at(i, j);
        const double psi = psi0[static_cast<std::size_t>(j - 1)];
        const double sigma_d = static_cast<double>(t.ld[x]) - t.lhd[x];
        double ld = t.ld[x];
        if (!on_d) {
          const int c = t.currents[static_cast<std::size_t>(j - 1)] == 0.0f && j < t.n_cur
                            ? j + 1
                            : j;
          const std::size_t xc = LoadTables::at(i, c);
          double id = 0.0, iq = 0.0;
          calc_dq_parts(t.currents[static_cast<std::size_t>(c - 1)], beta, id, iq);
          ld += guarded_div(static_cast<double>(t.lhd[xc]) * t.ie[xc] - psi, id);
        }
        const double lhd = ld - sigma_d;
        t.ld[x] = static_cast<float>(ld);
        t.lhd[x] = static_cast<float>(lhd);
        t.lhq[x] = static_cast<float>(static_cast<double>(t.lq[x]) - sigma_d);
        t.ie[x] = static_cast<float>(guarded_div(psi, lhd));
      }
    }
    return 0;
  }
  if (definition == kLDefinitionFirstCurrent && t.n_cur > 1) {
    for (int i = 1; i <= t.n_beta; ++i) {
      const double beta_deg = t.beta_deg(i);
      if (l_def_on_axis(beta_deg, 0.0)) continue;
      const double beta = beta_deg * kDegToRad;
      const std::size_t x1 = LoadTables::at(i, 1);
      const double psi = static_cast<double>(t.lhd[x1]) * t.ie[x1];
      for (int j = 2; j <= t.n_cur; ++j) {
        const std::size_t x = LoadTables::at(i, j);
        const double sigma_d = static_cast<double>(t.ld[x]) - t.lhd[x];
        double id = 0.0, iq = 0.0;
        calc_dq_parts(t.currents[static_cast<std::size_t>(j - 1)], beta, id, iq);
        const double ld = t.ld[x] + guarded_div(static_cast<double>(t.lhd[x]) * t.ie[x] - psi, id);
        const double lhd = ld - sigma_d;
        t.ld[x] = static_cast<float>(ld);
        t.lhd[x] = static_cast<float>(lhd);
        t.ie[x] = static_cast<float>(guarded_div(psi, lhd));
      }
    }
  }
  return 0;
}

}  // namespace quelm::calc
