#include "calc/pmdesign/pm_sizing.h"

#include <cmath>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "io/units/fortran_io.h"
#include "model/draw/winding_drawing.h"

namespace quelm::calc {

namespace pm_sizing {
namespace {

constexpr float kPi = 3.1415927f;

// A value passes when it is positive (zero, negative values and NaN are refused).
bool positive(float v) { return v > 0.0f; }
// A count passes when it truncates to at least 1.
bool count_ok(float v) { return v >= 1.0f; }

struct InputCheck {
  int k;  // par(k)
  bool count;
  const char* message;
};

// In the order the values are checked; the layer count (13) is refused without a message.
constexpr InputCheck kChecks[] = {
    {1, false, "    PN = 0! Correct rated power input ! "},
    {2, false, "    UN = 0! Correct rated voltage input ! "},
    {3, false, "    FN = 0! Correct rated frequency input ! "},
    {4, true, "    p = 0! Correct input for number of pole pairs ! "},
    {5, true, "    M1 = 0! Correct input for number of stator phases ! "},
    {6, true, "    Q = 0! Correct input for number of stator slots ! "},
    {7, false, "    fsav = 0! Correct input average share force density ! "},
    {8, false, "    lambda = 0! Correct input for l/Taup ! "},
    {9, false, "    Bd = 0! Correct input for airgap flux density ! "},
    {10, false, "    Bt = 0! Correct input for tooth flux density ! "},
    {11, false, "    By = 0! Correct input for yoke flux density ! "},
    {13, false, nullptr},
    {14, false, "    Airgap = 0! Correct input data for airgap ! "},
    {15, false, "    efficiency = 0! Correct input data for efficiency ! "},
    {16, false, "    cos(phiN) = 0! Correct input for rated power factor ! "},
    {17, false, " Conductor fillfactor = 0! Correct input data for fillfactor ! "},
    // Divisors of the magnet height and the slot area.
    {21, false, "    Hc <= 0! Correct input for coercive force of the magnet ! "},
    {24, false, "    J <= 0! Correct input for current density ! "},
};

constexpr const char* kBadMagnetCode =
    "    IM not in 1..9! Correct input for magnet arrangement ! ";

// Integer quotient and remainder of the checks (the counts are positive here).
int gcd(int a, int b) { return calc_gcd(a, b); }

// The quantities that follow the bore diameter: length, flux, turns, loading, tooth width and
// slot area (rated torque, fundamental induction, voltage, winding factor and current stay).
void follow_bore(PmDesign& d) {
  const float fs = 1000.0f * d.fsav;
  d.l = d.t / (d.d * 0.5f * kPi * d.d * fs);
  d.psi1 = (d.d + d.d) / d.two_p() * d.l * d.bd1;
  d.w1 = static_cast<int>(std::lround(1.4142135f * d.ui / (d.kw1 * d.omega * d.psi1)));
  d.a = static_cast<float>(d.w1 * 2 * d.m1) * d.in / (kPi * d.d);
  d.bds = kPi * d.d * d.bd / (d.bt * static_cast<float>(d.q));
  d.as = d.a * kPi * d.d / (d.j * d.kfill * static_cast<float>(d.q)) / 1.0e6f;
}

// Slots opening at the outer diameter D - 2 delta of the inner part: the discriminant of the
// slot-height equation.
struct InnerSlot {
  float dg = 0, half = 0, disc = 0;
};

InnerSlot inner_slot(const PmDesign& d) {
  InnerSlot s;
  const auto q = static_cast<float>(d.q);
  s.dg = d.d - 2.0f * d.delta_m;
  s.half = (s.dg - q * d.bds / kPi) * 0.5f;
  s.disc = s.half * s.half - d.as * q / kPi;
  return s;
}

// One widening of the bore by half a percent; false when the bound is reached.
bool enlarge(PmDesign& d) {
  if (d.enlargements >= kPmMaxEnlargements) return false;
  ++d.enlargements;
  d.d = 1.005f * d.d;
  follow_bore(d);
  return true;
}

constexpr const char* kTooManyPasses =
    " Bd/Bt too large for an outer-pole machine: no slot fits, change input data ! ";

// The slot height of the slotted part inside the air gap, widening the bore until the slots
// fit and the tooth at the slot bottom is below 0.9 of the pitch there.
bool inner_slot_height(PmDesign& d) {
  const auto q = static_cast<float>(d.q);
  InnerSlot s = inner_slot(d);
  auto fit = [&]() {
    while (s.disc <= 1.0e-8f) {
      if (!enlarge(d)) return false;
      s = inner_slot(d);
    }
    d.hds = s.half - std::sqrt(s.disc);
    return true;
  };
  if (!fit()) {
    model::message_ok_unless_script(kTooManyPasses);
    return false;
  }
  while (d.bds / ((s.dg - 2.0f * d.hds) * kPi / q) >= 0.9f) {
    if (!enlarge(d) || (s = inner_slot(d), !fit())) {
      model::message_ok_unless_script(kTooManyPasses);
      return false;
    }
  }
  if (d.lambda > d.two_p() * d.l / (kPi * d.d))
    model::message_ok_unless_script(" l/TauP < input data -> enlarge 2pl/(PI*Di) !");
  return true;
}

}  // namespace
}  // namespace pm_sizing

std::string pm_phase_limit_text(std::string_view before) {
  return std::string(before) + io::fmt_string("(I4)", kPmMaxPhases);
}

bool pm_check_inputs(const model::TplPar& par, PmDesign& d, bool& silent) {
  namespace s = pm_sizing;
  silent = false;
  for (const s::InputCheck& c : s::kChecks) {
    const float v = par[static_cast<std::size_t>(c.k - 1)];
    if (c.count ? s::count_ok(v) : s::positive(v)) continue;
    if (c.message == nullptr) {
      silent = true;
    } else {
      model::message_ok_unless_script(c.message);
    }
    return false;
  }
  const int im = static_cast<int>(par[18]);
  if (!(par[18] >= 1.0f && im <= 9)) {
    model::message_ok_unless_script(s::kBadMagnetCode);
    return false;
  }
  d.input = par;
  d.pn = par[0];
  d.un = par[1];
  d.fn = par[2];
  d.p = static_cast<int>(par[3]);
  d.m1 = static_cast<int>(par[4]);
  d.q = static_cast<int>(par[5]);
  d.fsav = par[6];
  d.lambda = par[7];
  d.bd = par[8];
  d.bt = par[9];
  d.by = par[10];
  d.w = par[11];
  d.nl = par[12];
  d.delta_m = par[13] / 1000.0f;
  d.eta = par[14];
  d.cosphi = par[15];
  d.kfill = par[16];
  d.ip = static_cast<int>(par[17]);
  d.im = im;
  d.br = par[19];
  d.hc = par[20];
  d.alpha_m = par[21];
  d.alpha = par[21] / 100.0f;
  d.ku = par[22];
  d.j = par[23];
  d.ks = par[24];
  return true;
}

bool pm_slot_checks(PmDesign& d) {
  namespace s = pm_sizing;
  const int two_p = 2 * d.p;
  d.taup_s = static_cast<float>(d.q) / static_cast<float>(two_p);
  if (d.w == d.taup_s) {
    d.w = 0.0f;
    d.span = 1;
  } else {
    d.span = d.w == 0.0f ? 1 : 2;
  }
  d.gq = s::gcd(d.q, two_p);
  d.nlay = d.gq == two_p ? d.span : 2;
  d.cogging = false;
  if (d.q % two_p == 0) {
    model::message_ok_unless_script(
        " Number of slots Q and poles 2*p are not prime to each other -> cogging torque! ");
    d.cogging = true;
  }
  if (d.m1 > kPmMaxPhases) {
    model::message_ok_unless_script(pm_phase_limit_text(" Number of Phases m <= ") + " allowed! Try again:");
    return false;
  }
  const int layers_div = d.nlay == 1 ? 2 : 1;
  const int m2 = d.nlay == 1 ? 2 * d.m1 : d.m1;
  const int g2 = s::gcd(d.q / layers_div, d.p);
  if (d.q % m2 != 0) {
    model::message_ok_unless_script(" Number of slots and phases are not consistent! ");
    return false;
  }
  const int m3 = d.m1 % 2 != 0 ? d.m1 : 2 * d.m1;
  if (d.q % (m3 * g2) != 0) {
    model::message_ok_unless_script(" Number of slots and even Phases are not consistent! ");
    return false;
  }
  return true;
}

bool pm_main_dimensions(PmDesign& d) {
  namespace s = pm_sizing;
  constexpr float kPi = s::kPi;
  const float pp = static_cast<float>(d.p);
  const auto q = static_cast<float>(d.q);
  const auto m1 = static_cast<float>(d.m1);
  d.power = 1000.0f * d.pn;
  const float fs = 1000.0f * d.fsav;
  d.enlargements = 0;
  // The bore at which the shear force density on the air-gap surface carries the torque.
  d.d = std::pow(d.two_p() * d.power / ((d.lambda * d.fn / pp) * fs), 0.33333334f) * 0.31830987f;
  d.omega = 6.2831855f * d.fn;
  d.t = d.power / (d.omega / pp);
  d.bd1 = 1.2732395f * d.bd * std::sin(d.alpha * 1.5707964f);
  d.ui = d.ku * d.un / 1.7320508f;
  // Winding factor of the base winding: zone factor times chording factor.
  const int t = s::gcd(d.q, d.p);
  const int n = d.q / t;
  d.qz = n % 2 != 0 ? n / d.m1 : n / (2 * d.m1);
  const auto qz = static_cast<float>(d.qz);
  d.kw1z = std::sin(kPi / (2.0f * m1)) / (qz * std::sin(kPi / (2.0f * m1 * qz)));
  d.kw1s = d.w > 0.0f ? std::sin(d.w / d.taup_s * kPi * 0.5f) : 1.0f;
  d.kw1 = d.kw1z * d.kw1s;
  d.in = d.power / (d.eta / 100.0f * m1 * d.cosphi * d.un / 1.7320508f);
  s::follow_bore(d);
  if (d.ip == 1) {
    const float v = (d.d - q * d.bds / kPi) * 0.5f;
    d.hds = std::sqrt(v * v + d.as * q / kPi) - v;
  } else if (!s::inner_slot_height(d)) {
    return false;
  }
  d.hy = d.psi1 / (2.0f * d.by * d.l);
  d.mmf = 5.656854f * d.in * static_cast<float>(d.w1) * d.kw1 * (static_cast<float>(4 * d.m1) / 6.2831855f) /
          d.two_p();
  d.hm = d.mmf * d.ks / (d.hc * 1000.0f);
  if (d.ip == 1) {
    d.da1 = 2.0f * d.hds + d.d + 2.0f * d.hy;
    float c = 0.0f;
    switch (d.im) {
      case 1: case 9: c = 1.0f; break;
      case 2: case 3: case 4: case 5: case 8: c = 1.3f; break;
      case 6: case 7: c = 1.5f; break;
      default: break;
    }
    d.di2 = c == 0.0f ? d.d : d.d - 1.2f * (2.0f * d.hm) - c * (2.0f * d.hy) - 2.0f * d.delta_m;
  } else {
    const float iron2 = 1.15f * (2.0f * d.hm) + (0.002f + d.d) + 1.15f * (2.0f * d.hy);
    switch (d.im) {
      case 1: case 9: d.da1 = 1.2f * (2.0f * d.hm) + d.d + 2.0f * d.hy; break;
      case 2: d.da1 = iron2; break;
      case 5: d.da1 = 1.1f * iron2; break;
      default: d.da1 = d.d; break;
    }
    d.di2 = d.d - 2.0f * d.hds - 2.0f * d.hy - 2.0f * d.delta_m;
  }
  d.bmc = d.hm / (d.delta_m + d.hm) * d.br;
  if (d.bd >= d.bmc) model::message_ok_unless_script(" Bd=is too big, change input data !");
  if (d.w == 0.0f) d.w = static_cast<float>(d.q / (2 * d.p));
  d.wsp0 = 2 * d.w1 * d.m1 / d.q;
  if (d.nlay == 2) {
    if (d.wsp0 % 2 != 0) ++d.wsp0;
    d.wsp = d.wsp0 / 2;
    d.cl = d.w == 1.0f ? 1 : 2;
  } else {
    d.wsp = d.wsp0;
    d.cl = d.w == 1.0f ? 1 : 0;
  }
  return true;
}

}  // namespace quelm::calc
