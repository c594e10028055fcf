/*
 * Computes the speed characteristic of universal and PM commutator motors by stepping the armature
 * current downwards and solving the voltage balance for the speed at each current.
 * `uni_motor_char` drives the universal case: it scales the shared flux tables to the armature
 * length, lets `uni_motor_rows` sweep the current, writes the result file and draws the curves.
 * The flux tables must therefore be filled before it is called. `pm_motor_rows` is a separate
 * sweep that derives its own current range from the short-circuit current and returns it with the
 * rows.
 */
#include "calc/motorsim/motor_characteristic.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/motorsim/motor_char_files.h"
#include "calc/multi/calc_results.h"
#include "calc/pmchar/draw_motor_sim_curves.h"
#include "io/files/file_units.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/interp_table.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace motor_characteristic_detail {

constexpr std::size_t kTitleLength = 60;

// The brush voltage drop: full above the nominal current, rising as the root of the current
// below it.
float brush_drop(float ub, float i, float in) {
  if (std::fabs(i) > in) return ub;
  // Meets the full drop at the nominal current: ub = 2 and in = 10 give 1.1 at 2.5 A and 2 at 10
  // A. With in = 0 any flowing current has already returned above, so nothing is divided by 0.
  return 0.1f * ub + 0.9f * ub * std::sqrt(std::fabs(i) / in);
}

float sign_of(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// Restores the coordinate system at every end.
class CoordScope {
 public:
  CoordScope() : saved_(state().base.control->coord_system) {
    state().base.control->coord_system = 0;
  }
  ~CoordScope() { state().base.control->coord_system = saved_; }
  CoordScope(const CoordScope&) = delete;
  CoordScope& operator=(const CoordScope&) = delete;

 private:
  int saved_;
};

void fail(int& status, std::string& message, const char* text) {
  write_mess(text);
  status = 1;
  message = blank_pad(text, kTitleLength);
}

}  // namespace motor_characteristic_detail

void MotorCharRows::add(float i, float n, float t, float p, float pf) {
  current.push_back(i);
  speed.push_back(n);
  torque.push_back(t);
  power.push_back(p);
  cosphi.push_back(pf);
}

MotorCharColumns MotorCharRows::columns() const {
  // The columns are views into this object's vectors: they hold only while it lives and no further
  // row is added.
  return {speed, current, torque, power, cosphi, size()};
}

MotorCharRows uni_motor_rows(const MotorCharHeader& h, std::span<const float> cur,
                             std::span<const float> psi_torq, std::span<const float> psi_arm,
                             int npts, float nmin, float nmax) {
  using motor_characteristic_detail::brush_drop;
  using motor_characteristic_detail::sign_of;
  const float u = h[0], in = h[1], f = h[2], r = h[4] + h[5], x = h[6], ub = h[7];
  MotorCharRows rows;
  // Covers 2 in down to 0.05 in with npts points, so npts must be above 1: in = 10 and npts = 40
  // give 19.5 / 39 = 0.5 A.
  const float di = (2.0f * in - 0.05f * in) / static_cast<float>(npts - 1);
  float i = (2.0f * in + di) - di;
  float n = 0.0f;
  while (i > 1e-6f) {
    const float ubr = brush_drop(ub, i, in);
    if (f == 0.0f) {
      const float ui = u - ubr * sign_of(i) - i * r;
      const float psi = model::interp_table(cur, psi_torq, i);
      n = 60.0f * ui / (kTwoPi * psi);
      // Speed climbs as the current falls, so the first speed above the limit ends the sweep.
      if (n > nmax) break;
      if (n >= nmin && 0.05f * in < i && i < 2.0f * in)
        rows.add(i, n, psi * i, kTwoPi * n / 60.0f * psi * i / 1000.0f, 0.0f);
    } else {
      const float psi_pk = model::interp_table(cur, psi_arm, 1.414f * i);
      // Reactive voltage: the armature flux is read at the peak current, 1.414 i, and its voltage
      // brought back to an effective value before the external reactance is added.
      const float ux = kTwoPi * f * psi_pk / 1.414f + x * i;
      if (i > 2.0f * in || i < 0.05f * in || u <= ux) {
        // No speed is worked out in this branch; the test uses the one left by an earlier pass, 0
        // at the start. Currents whose reactive voltage reaches the supply are skipped, which
        // keeps the root below positive.
        if (n > nmax) break;
      } else {
        const float ur = std::sqrt(u * u - ux * ux);
        const float ui = ur - ubr * sign_of(i) - i * r;
        const float psi1 = model::interp_table(cur, psi_torq, 1.414f * i);
        const float psi = model::interp_table(cur, psi_torq, i);
        // Averages the flux at peak current, scaled back by 1.414, with the flux at the effective
        // current. The two agree while flux is proportional to current; under saturation the first
        // is smaller and the speed comes out higher.
        n = 60.0f * ui / (kTwoPi * (psi1 / 1.414f + psi) * 0.5f);
        if (n >= nmin && n <= nmax)
          rows.add(i, n, psi * i, kTwoPi * n / 60.0f * psi * i / 1000.0f, ur / u);
      }
    }
    if (rows.size() >= kMaxCharRows) break;
    i -= di;
  }
  return rows;
}

PmMotorSweep pm_motor_rows(float u, float in, float ra, float ub, std::span<const float> cur,
                           std::span<const float> torq, float npts, float nmin, float nmax) {
  using motor_characteristic_detail::brush_drop;
  using motor_characteristic_detail::sign_of;
  PmMotorSweep s;
  // Short-circuit current; the brush drop counts only when it is below 30 % of the supply: u = 12,
  // ub = 2, ra = 0.5 give 20 A.
  s.ik = 0.3f * u > ub ? (u - ub) / ra : u / ra;
  const float psi1 = torq.empty() ? 0.0f : torq[0];
  s.no_load = 60.0f * u / (kTwoPi * psi1);
  if (nmin > s.no_load) nmin = std::round(0.8f * s.no_load);
  if (s.no_load > nmax) nmax = std::round(1.2f * s.no_load);
  // Divides the current span between nmin and no load into npts steps, taking speed as linear in
  // current. With ik = 20, no load 3000, nmin 1500 and npts 50 this is 0.2 A; that is 100 steps
  // down from ik, so the next line widens it to 0.25 A.
  s.step = s.no_load > nmin ? (s.no_load - nmin) * s.ik / (npts * s.no_load) : s.ik / npts;
  if (std::round(s.ik / s.step) > 80.0f) s.step = s.ik / 80.0f;
  float i = s.ik + s.step;
  for (;;) {
    // Below three times the nominal current the steps shrink to 0.3, which places the rows closer
    // together there.
    i -= i < 3.0f * in ? 0.3f * s.step : s.step;
    // Records the 1-based number of the next stored row once the current drops below a tenth of
    // ik; a changed marker is not set again.
    if (s.marker == 1 && i < 0.1f * s.ik) s.marker = s.rows.size() + 1;
    if (i <= 1e-6f) break;
    const float ubr = brush_drop(ub, i, in);
    // Near short circuit the remaining voltage can reach 0 or less; the floor keeps the speed
    // positive.
    const float ui = std::max(u - ubr * sign_of(i) - ra * i, 1e-6f);
    const float psi = model::interp_table(cur, torq, i);
    const float n = 60.0f * ui / (kTwoPi * psi);
    if (n > nmax) break;
    if (n >= nmin) {
      s.rows.add(i, n, psi * i, psi * i * (kTwoPi * n / 60.0f) / 1000.0f, 0.0f);
      if (s.rows.size() >= kMaxCharRows) break;
    }
  }
  return s;
}

void uni_motor_char(MotorCharHeader& header, const MotorCharSteps& steps,
                    const MotorSpeedRange& speeds, int& status, std::string& message) {
  using namespace motor_characteristic_detail;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  const CoordScope coord;
  MotorFluxTables& t = s.calc.results->motor_sim.flux_tables;
  const int ns = std::clamp(t.count, 0, kMotorFluxSteps);
  const auto n = static_cast<std::size_t>(ns);
  const float l = header[8];
  s.base.motor_sim->first_word = header[9];
  // The fluxes of the second current step, per millimetre of length as the file's labels say
  // (the tables hold them per metre).
  header[10] = t.psa[2] / 1000.0f;
  header[11] = t.emk[2] / 1000.0f;
  header[12] = t.torq[2] / 1000.0f;

  std::vector<float> cur(n), psi_t(n), psi_a(n), psi_e(n), torque(n), induct(n);
  // The tables count current steps from 1, the local arrays from 0. The length is in metres here,
  // which turns flux per metre into Vs.
  for (std::size_t k = 0; k < n; ++k) {
    cur[k] = t.cur[k + 1];
    psi_t[k] = t.torq[k + 1] * l;
    psi_a[k] = t.psa[k + 1] * l;
    psi_e[k] = t.emk[k + 1] * l;
    torque[k] = psi_t[k] * cur[k];
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (cur[k] != 0.0f) {
      induct[k] = psi_a[k] / cur[k];
    } else if (k + 1 < n && cur[k + 1] > 0.0f) {
      // A step without current has no ratio of its own and borrows that of the next step; if that
      // has no positive current either, the inductance stays 0.
      induct[k] = psi_a[k + 1] / cur[k + 1];
    }
  }
  if (header[4] + header[5] == 0.0f) return fail(status, message, kNoResistanceText);
  const auto nmax = static_cast<float>(std::max(speeds[0], speeds[1]));
  const auto nmin = static_cast<float>(std::min(speeds[0], speeds[1]));
  // 5 becomes 20, -50 becomes 50 and 300 becomes 110; the file still shows the number as it was
  // asked for.
  const int npts = static_cast<int>(std::clamp(std::fabs(steps[2]), 20.0f, 110.0f));
  s.model.windings->action_title = blank_pad("Univers_mot", kTitleLength);
  if (t.cur[2] == 0.0f) return fail(status, message, kNoArmatureCurrentText);

  const MotorCharRows rows = uni_motor_rows(header, cur, psi_t, psi_a, npts, nmin, nmax);
  if (rows.size() <= 1) {
    // An interactive run ends here without a message and with `status` as it was passed in.
    if (s.base.control->batch_mode != 0) fail(status, message, kNoCharPointText);
    return;
  }
  int unit = 0, flag = 1;
  std::string text;
  constexpr const char* kHeading = "** CHARACTER_RIstics of Universal-Motors **";
  if (s.base.control->batch_mode != 0) {
    open_file_data_di(unit, flag, text, 0, "BCH", blank_pad(kHeading, 80));
  } else {
    open_file_data(unit, flag, text, 0, "BCH", blank_pad(kHeading, 80));
  }
  // Without an opened file the writing is skipped, but the curves are still drawn.
  if (flag == 0) {
    // The file label asks for mm. The caller's header keeps this value, so the length must be set
    // to metres again before another call.
    header[8] = 1000.0f * l;
    const MotorStepColumns table{ns, cur, psi_e, psi_t, torque, induct};
    if (header[2] == 0.0f) {
      require_motor_file_written(file_pm_mot(unit, table, header, steps, speeds, rows.columns()));
    } else {
      require_motor_file_written(file_uni_mot(unit, table, header, steps, speeds, rows.columns()));
    }
    io::file_close_keep(unit);
  }
  draw_motor_sim_curves({ns, psi_e, psi_t, cur, psi_a, rows.current, rows.speed, rows.torque,
                         rows.power, rows.cosphi, 1, rows.size(), kMotorCurvesUniversal});
  model::draw_model();
}

}  // namespace quelm::calc
