/*
 * Turns one solved operating point into its outputs: a row of the load table, ten drawing vectors
 * and the scalars of a result file. The table and the file convert amplitudes to effective values
 * themselves, so the result must arrive unconverted. The drawing keeps a fixed order: zgb_vectors
 * chains the voltages tip to tail in volts, scale_zgb_vectors then brings voltages and currents to
 * two separate scales, and draw_zgb_vectors passes the points on with labels and colours that are
 * matched by index alone.
 */
#include "calc/ident/template/zgb_results.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "base/errors.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/dqgrid/m_result_file.h"
#include "calc/ident/template/load_tables.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/diagram/phasor_diagram.h"

namespace quelm::calc {

namespace zgb_results_detail {

constexpr float kZgbRms = 0.70710677f;
constexpr double kZgbNoReactance = 1e-16;

float zgb_deg(double rad) { return static_cast<float>(rad / kPiDouble * 180.0); }

// The largest absolute coordinate of the vectors [first, last).
double zgb_extent(const ZgbVectors& v, int first, int last) {
  // Starting at 0 lets an empty range or a group of zero vectors give 0, which zgb_divide takes as
  // no scaling.
  double e = 0.0;
  for (int k = first; k < last; ++k) {
    const ZgbVector& a = v[static_cast<std::size_t>(k)];
    e = std::max({e, std::fabs(a.x0), std::fabs(a.y0), std::fabs(a.x1), std::fabs(a.y1)});
  }
  return e;
}

void zgb_divide(ZgbVectors& v, int first, int last, double by) {
  // The negated test turns away a NaN divisor as well as 0; the vectors then keep their
  // coordinates.
  if (!(by > 0.0)) return;
  for (int k = first; k < last; ++k) {
    ZgbVector& a = v[static_cast<std::size_t>(k)];
    a.x0 /= by;
    a.y0 /= by;
    a.x1 /= by;
    a.y1 /= by;
  }
}

void zgb_m_scalar(int unit, const char* name, double value) {
  if (io::write_fmt(unit, "(A,E17.9,A)", name, static_cast<float>(value), ";") != io::kIostatOk)
    QUELM_THROW(IOException, "zgbild.m: " + io::last_io_message());
}

}  // namespace zgb_results_detail

void write_zgb_results(double p, const ZgbResult& r, int unit) {
  using namespace zgb_results_detail;
  (void)p;
  const MachineParam& mp = *state().base.machine;
  const double omega = kTwoPiDouble * load_speed_rps() * mp.num_pol_pair;
  double id = 0.0, iq = 0.0;
  calc_dq_parts(r.i1, r.beta, id, iq);
  // S is a product of magnitudes, so the sign of the power comes from phi alone: U1 = 100 and I1 =
  // 10 give S = 1500, and phi = pi makes Pel -1500.
  const double s = 3.0 * r.u1 * r.i1 * 0.5;
  // The result carries no excitation current, so it is recovered by solving Up = Ie Xhd for Ie.
  const double ie_rms = std::fabs(r.xhd) > kZgbNoReactance ? r.up * kZgbRms / r.xhd : 0.0;
  // Dividing by omega turns the reactances into inductances and Up into a flux linkage. X1s stands
  // in both inductances and cancels, so only Xhd - Xhq drives the first part.
  const double torque =
      omega != 0.0 ? 1.5 * mp.num_pol_pair *
                         (((r.xhd + r.x1s) / omega - (r.xhq + r.x1s) / omega) * id * iq +
                          (r.up / omega) * iq)
                   : 0.0;
  // The order has to follow the column titles below, and the 16 values have to match the repeat
  // count of the row format; the step count goes in separately as an integer.
  const float values[] = {static_cast<float>(s),
                          static_cast<float>(s * std::cos(r.phi)),
                          static_cast<float>(r.u1 * kZgbRms),
                          static_cast<float>(r.i1 * kZgbRms),
                          zgb_deg(r.phi),
                          zgb_deg(r.beta),
                          zgb_deg(r.phi - r.beta),
                          static_cast<float>(r.up * kZgbRms),
                          static_cast<float>(ie_rms),
                          static_cast<float>(r.urd * kZgbRms),
                          static_cast<float>(r.urq * kZgbRms),
                          static_cast<float>(r.r1),
                          static_cast<float>(r.xhd),
                          static_cast<float>(r.xhq),
                          static_cast<float>(r.x1s),
                          static_cast<float>(torque)};
  put_report_line(unit, "");
  put_report_line(unit, "***** Lastrechnung *****");
  put_report_line(unit,
                  "  S [VA]      Pel [W]     U1 [V]rms "
                  "  I1 [A]rms   phi []     beta []  "
                  "  gamma []   Up [V]rms   IE [A]rms "
                  "  Urd [V]rms  Urq [V]rms  R1 [OHM]  "
                  "  Xhd [OHM]   Xhq [OHM]   X1S [OHM] "
                  "  M [Nm]      IteSchritte ");
  put_report_line(unit, io::fmt_string("(16E12.4,I12)", std::span<const float>(values),
                                       static_cast<std::int32_t>(r.steps)));
}

// v[4] to v[7] read the tips of earlier vectors, so the assignments must stay in this order. For
// beta = phi = 0, Urd points up, Urq and the X1s drop point left and R1 I1 points up, which ends
// the chain at (-Urq - X1s I1, Urd + R1 I1). v[2] stays zero from the initialiser.
ZgbVectors zgb_vectors(const ZgbResult& r) {
  const double s = std::sin(r.beta - r.phi), c = std::cos(r.beta - r.phi);
  const double sp = std::sin(r.phi), cp = std::cos(r.phi);
  ZgbVectors v{};
  v[0] = {0.0, 0.0, 0.0, r.u1};
  v[1] = {0.0, 0.0, -r.up * s, r.up * c};
  v[3] = {0.0, 0.0, -r.urd * s, r.urd * c};
  v[4] = {v[3].x1, v[3].y1, v[3].x1 - r.urq * c, v[3].y1 - r.urq * s};
  v[5] = {0.0, 0.0, v[4].x1, v[4].y1};
  v[6] = {v[4].x1, v[4].y1, v[4].x1 - r.x1s * r.i1 * cp, v[4].y1 + r.x1s * r.i1 * sp};
  v[7] = {v[6].x1, v[6].y1, v[6].x1 + r.r1 * r.i1 * sp, v[6].y1 + r.r1 * r.i1 * cp};
  v[8] = {0.0, 0.0, r.i1 * sp, r.i1 * cp};
  if (std::fabs(r.xhd) > zgb_results_detail::kZgbNoReactance)
    v[9] = {0.0, 0.0, r.up * c / r.xhd, r.up * s / r.xhd};
  return v;
}

void scale_zgb_vectors(ZgbVectors& v, const ZgbResult& r) {
  using namespace zgb_results_detail;
  // One divisor for all voltages keeps the polygon closed and its angles true: with a largest
  // coordinate of 250, a U1 of 200 ends at 0.8.
  zgb_divide(v, 0, 8, zgb_extent(v, 0, 8));
  const double currents = std::max({std::fabs(r.i1 * std::sin(r.phi)),
                                    std::fabs(r.i1 * std::cos(r.phi)), zgb_extent(v, 9, 10)});
  zgb_divide(v, 8, 10, currents);
}

const std::array<std::string, kZgbVectors>& zgb_vector_labels() {
  // Entry k belongs to vector k of zgb_vectors, with the blank label at the unused vector. Static
  // storage keeps the returned reference valid after the call.
  static const std::array<std::string, kZgbVectors> labels = {
      "U1", "Up", "", "Urd", "Urq", "Ur", "J*X1S*I1", "R1*I1", "I1", "IE"};
  return labels;
}

const std::array<int, kZgbVectors>& zgb_vector_colours() {
  static constexpr std::array<int, kZgbVectors> colours = {1, 12, 8, 5, 6, 9, 11, 10, 2, 13};
  return colours;
}

void draw_zgb_vectors(const ZgbResult& r) {
  ZgbVectors v = zgb_vectors(r);
  scale_zgb_vectors(v, r);
  std::array<float, kZgbVectors> xs{}, xe{}, ys{}, ye{};
  for (std::size_t k = 0; k < v.size(); ++k) {
    xs[k] = static_cast<float>(v[k].x0);
    xe[k] = static_cast<float>(v[k].x1);
    ys[k] = static_cast<float>(v[k].y0);
    ye[k] = static_cast<float>(v[k].y1);
  }
  model::draw_phasor_diagram(xs, xe, ys, ye, kZgbVectors, zgb_vector_labels(),
                             zgb_vector_colours());
}

int gen_zgbild_m_file(const ZgbResult& r) {
  using namespace zgb_results_detail;
  int unit = 0;
  // Failure has two ways out: an unopened file or a refused close gives a return code, while a
  // failed write of a scalar throws from zgb_m_scalar.
  if (open_m_result_file("zgbild.m", unit) != kMFileOpened) return 1;
  const double root2 = static_cast<double>(kSqrt2F);
  zgb_m_scalar(unit, "Up = ", r.up / root2);
  zgb_m_scalar(unit, "U1 = ", r.u1 / root2);
  zgb_m_scalar(unit, "Urd = ", r.urd / root2);
  zgb_m_scalar(unit, "Urq = ", r.urq / root2);
  zgb_m_scalar(unit, "I1 = ", r.i1 / root2);
  zgb_m_scalar(unit, "R1 = ", r.r1);
  zgb_m_scalar(unit, "Xhd = ", r.xhd);
  zgb_m_scalar(unit, "Xhq = ", r.xhq);
  zgb_m_scalar(unit, "Xsigma = ", r.x1s);
  zgb_m_scalar(unit, "beta = ", r.beta);
  zgb_m_scalar(unit, "phi = ", r.phi);
  return close_m_result_file(unit, "zgbild_in.m", true);
}

}  // namespace quelm::calc
