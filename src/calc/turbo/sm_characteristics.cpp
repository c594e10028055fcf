/*
 * Carries the no-load and short-circuit curves from menu settings through the field solutions to
 * the result table. The settings are fetched, checked and stored in the shared model block, from
 * which the runs read them, so they must be stored before a run starts. A run steps one current,
 * solves and evaluates each point, and leaves its arrays and point count in the same block, where
 * the table function picks them up. The two kinds share the menu and table code but have a run
 * each, because no-load prescribes the currents while short circuit prescribes zero stator flux.
 */
#include "calc/turbo/sm_characteristics.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/text_helpers.h"
#include "calc/turbo/sm_airgap_induction.h"
#include "calc/turbo/sm_run_records.h"
#include "calc/turbo/sm_run_steps.h"
#include "model/turbo/sm_model_common.h"

namespace quelm::calc {

using model::sm;

namespace sm_characteristics {
namespace {

using model::sm;

constexpr int kLabel = 46;
constexpr int kMaxPoints = model::kSmCurvePoints;

// Each failure overwrites the message, so the text in the shared block belongs to the code
// returned last.
int fail(int code, std::string_view text) {
  sm().sm_message_line = blank_pad(text, model::kSmMessageLength);
  return code;
}

// A common width puts the values of the settings block in one column.
std::string label(std::string_view text) { return blank_pad(text, kLabel); }

// The value of point i (1..n) between a and b.
float point_value(int i, int n, float a, float b) {
  // n points span n - 1 intervals, and the 1 avoids a division by zero for a single point, which
  // then lies at a. With n = 5 from 0.2 to 1.0, point 3 is 0.2 + 2 * 0.8 / 4 = 0.6.
  const int m = n >= 2 ? n - 1 : 1;
  return a + static_cast<float>(i - 1) * (b - a) / static_cast<float>(m);
}

// Without valid reference values, or with a base near zero, the result is 0, so a zero in a
// per-unit column need not mean a zero quantity.
float per_unit(double value, double base) {
  return sm().ref_valid && std::fabs(base) > model::kSmEps ? static_cast<float>(value / base) : 0.0f;
}

}  // namespace
}  // namespace sm_characteristics

// Index k belongs to setting k in both arrays: a whole number sits in ints[k], a real in reals[k],
// and the slot in the other array stays 0. The nominal value is the base of the current range,
// matching the current that the run will step.
SmCurveSettings sm_get_curve_menu(int kind, std::string& text1, std::string& text2, float& nominal) {
  const model::SmModelCommon& r = model::sm();
  SmCurveSettings v;
  if (kind == kSmNoLoad) {
    v.ints[0] = r.ll_steps;
    v.reals[1] = r.ll_field_range[0];
    v.reals[2] = r.ll_field_range[1];
    // Stored as a fraction and shown in percent, so 0.001 appears as 0.1; put_curve_menu divides
    // by 100 again.
    v.reals[3] = 100.0f * r.ll_error;
    v.ints[4] = r.ll_maxit;
    switch (r.ll_magnetization) {
      case 2: text1 = " Stator current in d-axis"; text2 = " Stator current"; nominal = r.IN; break;
      case 3: text1 = " Stator current in q-axis"; text2 = " Stator current"; nominal = r.IN; break;
      default: text1 = " Exciter current DC"; text2 = " No-load excitercurrent"; nominal = r.IFO; break;
    }
  } else {
    v.ints[0] = r.ks_steps;
    v.reals[1] = r.ks_field_range[0];
    v.reals[2] = r.ks_field_range[1];
    v.reals[3] = 100.0f * r.ks_error;
    v.ints[4] = r.ks_maxit;
    text1 = blank_pad(" Erregerstrom DC", 24);
    text2 = blank_pad(" Leerlauf-Erregerstromes", 25);
    nominal = r.IFO;
  }
  return v;
}

// All tests run even after a failure, so the highest failing code wins. The settings can be
// changed even when the check fails, because the exchange of the range limits does not depend on
// the code.
int sm_check_curve_menu(int kind, SmCurveSettings& v) {
  using namespace sm_characteristics;  // NOLINT(google-build-using-namespace)
  const bool noload = kind == kSmNoLoad;
  int code = 0;
  // Zero points pass: put_curve_menu then stores the settings without writing a block, and a run
  // records nothing.
  if (v.ints[0] < 0) code = fail(1, noload ? " not enough no-load points" : " not enough short-circuit points");
  if (v.ints[0] > kMaxPoints) code = fail(2, noload ? " too many no-load points" : " too many short-circuit points");
  // Tests the last value as entered, ahead of the exchange: a range from 0.5 to 0 yields code 3
  // and still comes back as 0 to 0.5.
  if (std::fabs(v.reals[2]) < 1e-7f) code = fail(3, " current range too SMALL_T");
  if (v.reals[2] < v.reals[1]) std::swap(v.reals[1], v.reals[2]);
  if (v.ints[4] < 1 || v.ints[4] > 99) code = fail(4, " Number of iterations < 99 !");
  return code;
}

void put_curve_menu(int kind, int item, const SmCurveSettings& v) {
  using namespace sm_characteristics;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  const bool noload = kind == kSmNoLoad;
  // A reference into the shared block, so the assignment below stores the count and the later test
  // sees the new value.
  std::int32_t& steps = noload ? r.ll_steps : r.ks_steps;
  steps = v.ints[0];
  (noload ? r.ll_field_range : r.ks_field_range) = {v.reals[1], v.reals[2]};
  (noload ? r.ll_error : r.ks_error) = v.reals[3] / 100.0f;
  (noload ? r.ll_maxit : r.ks_maxit) = v.ints[4];
  // The settings are stored by now whatever the item; just the protocol block depends on it.
  if (steps <= 0 || item != 4) return;
  model::sm_prot_begin(model::sm_prot_unit());
  sm_prot_record(" ");
  if (noload) {
    sm_prot_record("Einstellungen zur Leerlaufrechnung:");
    sm_prot_record(" ");
    const int m = r.ll_magnetization;
    // Any value other than 2 or 3 means the exciter current, as in sm_get_curve_menu and
    // sm_noload_run.
    const std::string_view by = m == 2 ? " Statorstrom in D-Achse" : m == 3 ? " Statorstrom in Q-Achse" : " Erregerstrom DC";
    sm_prot_record(label("Leerlauf-Magnetisierung durch"), blank_pad(by, 24));
    sm_prot_record(label("Nennwert des"),
                   blank_pad(m == 2 || m == 3 ? " Statorstromes" : " Leerlauf-Erregerstromes", 25),
                   m == 2 || m == 3 ? r.IN : r.IFO);
    sm_prot_record(label("Anzahl zu berechnende Punkte der Leerlaufkurve"), steps);
  } else {
    sm_prot_record("Einstellungen zur Kurzschlussrechnung:");
    sm_prot_record(" ");
    sm_prot_record(label("Kurzschluss Magnetisierung durch"), blank_pad("Erregerstrom DC", 23));
    sm_prot_record(label("Nennwert des"), blank_pad("Leerlauf-Erregerstromes", 23));
    sm_prot_record(label("Anzahl zu berechnende Punkte Kurzschlusskurve"), steps);
  }
  sm_prot_record(label("Anfangswert des Stromes bezogen auf Nennwert"), v.reals[1]);
  sm_prot_record(label("Endwert des Stromes bezogen auf Nennwert"), v.reals[2]);
  sm_prot_record(label("Obere rel. Fehlergrenze der Feldrechnung in %"), v.reals[3]);
  sm_prot_record(label("Maximale Anzahl Interationen der Feldrechnung"), static_cast<std::int32_t>(v.ints[4]));
  model::sm_prot_end(model::sm_prot_unit(), std::string(60, ' '));
}

std::string sm_noload_progress_line(int i, int n, float magnetizing, float u) {
  return io::fmt_string("(A,I3,A,I3,A,F9.1,A,F6.3)", " Noload point:", i, "  from ", n,
                        " : Ex.-Curr.[A]:", magnetizing, "  Ei [pu]:", u);
}

// Steps either the stator or the exciter current and holds the other at zero. A point is recorded
// after its solution succeeded, so the arrays hold an unbroken sequence from the first point on.
void sm_noload_run(int position) {
  using namespace sm_characteristics;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  const int n = std::min(r.ll_steps, kMaxPoints);
  r.ll_points = std::min(n, kSmTablePoints);
  r.llks_setting = r.ll_magnetization;
  model::sm_prot_entry("Leerlaufkennlinie");
  model::sm_prot_begin(model::sm_prot_unit());
  const int mag = r.ll_magnetization;
  const std::string_view tail = "Strangspannung [kV]  Strangspannung [pu] ";
  if (mag == 2 || mag == 3) {
    sm_prot_record(std::string(mag == 2 ? "Statorstrom-d[A] " : "Statorstrom-q[A] ") + std::string(tail));
    // The angle selects the axis: pi/2 magnetizes along d, 0 along q. The field current is zeroed
    // once, as the loop changes the stator current alone in this mode.
    r.current_angle = mag == 2 ? static_cast<float>(model::kSmPi / 2.0) : 0.0f;
    r.field_current = 0.0f;
  } else {
    sm_prot_record("Erregerstrom[A]  " + std::string(tail));
    r.current_angle = static_cast<float>(model::kSmPi / 2.0);
    r.stator_current = 0.0f;
  }
  // This flag stays in the shared block after the run; the short-circuit run and both load
  // calculations therefore set it back to 0 themselves.
  r.hold_voltage_angle = 1;
  r.voltage_angle = r.current_angle;
  int done = 0;
  for (int i = 1; i <= n; ++i) {
    const auto I = static_cast<std::size_t>(i - 1);
    const float x = point_value(i, n, r.ll_field_range[0], r.ll_field_range[1]);
    if (mag == 2 || mag == 3) r.stator_current = r.IN * x;
    else r.field_current = r.IFO * x;
    // Points at or below 1e-7 are not solved, and without this reset they would record the voltage
    // of the point before.
    r.terminal_voltage = 0.0f;
    if (x > 1e-7f) {
      // The currents must be set before the solution, and the solution must succeed before
      // sm_eval_terminal supplies terminal_voltage for this point.
      model::sm_set_wdg_currents(2, sm_drive_all(model::kSmDriveCurrent), position, 0);
      // A solution that fails or reports a fault of the model (curves, boundary conditions,
      // the solver; its message is shown) ends the curve with the points solved before it,
      // rather than tabulating a field that is not sound, or not this point's, as its value.
      if (sm_calc_field(r.ll_maxit, r.ll_error, 0) != 0) break;
      sm_eval_terminal(position);
    }
    const float magnetizing = mag == 2 || mag == 3 ? r.stator_current : r.field_current;
    const float u = per_unit(r.terminal_voltage, r.ref_voltage);
    r.ll_voltage[I] = r.terminal_voltage;
    sm_show_message(5, sm_noload_progress_line(i, n, magnetizing, u));
    r.ll_plot_x[I] = magnetizing;
    r.ll_plot_y[I] = u;
    r.ll_current[I] = magnetizing;
    // One pole pitch, pi / PPZ, widened by 0.01 rad at both ends; with PPZ = 1 the arc runs from
    // -0.01 to about 3.1516 rad.
    const float start[2] = {r.airgap_radius, -0.01f};
    const float end[2] = {r.airgap_radius, static_cast<float>(model::kSmPi / std::max(r.PPZ, 1) + 0.01)};
    // Protocol 0 and empty spans leave just the harmonics, fluxes and voltage in the shared block,
    // each solved point replacing those of the one before.
    if (x > 1e-7f) sm_luftspaltind(0, 2, start, end, {}, {});
    sm_prot_formatted("(1X,G13.4,4X,G13.4,4X,G13.4)", r.ll_current[I], r.ll_voltage[I] / 1000.0f, u);
    // Advanced last, so that a break above leaves done at the last point fully recorded.
    done = i;
  }
  r.ll_plot_points = done;
  // The plot keeps every recorded point, but the table has room for kSmTablePoints. A run of 40
  // points gives 40 for the plot and 32 for the table.
  r.ll_points = std::min(done, kSmTablePoints);
  model::sm_prot_end(model::sm_prot_unit(), std::string(60, ' '));
}

// Imposes the short circuit as zero flux in the three stator strands while the exciter current is
// prescribed; the strand current is then a result of the solution.
void sm_short_circuit_run(int position) {
  using namespace sm_characteristics;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  const int n = std::min(r.ks_steps, kMaxPoints);
  r.ks_points = std::min(n, kSmTablePoints);
  model::sm_prot_entry("Kurzschluss-Kennlinie");
  model::sm_prot_begin(model::sm_prot_unit());
  sm_prot_record("Erregerstrom[A]         Strangstrom [kA]");
  // Starts with every winding driven by current, then switches the first three entries, the stator
  // strands, to prescribed flux. The same drive serves all points.
  SmDrive drive = sm_drive_all(model::kSmDriveCurrent);
  for (int s = 0; s < 3; ++s) {
    drive[static_cast<std::size_t>(s)] = model::kSmDriveFlux;
    r.strand_flux[static_cast<std::size_t>(s)][0] = 0.0f;
  }
  r.hold_voltage_angle = 0;
  int done = 0;
  for (int i = 1; i <= n; ++i) {
    const auto I = static_cast<std::size_t>(i - 1);
    r.current_peak = 0.0f;
    const float x = point_value(i, n, r.ks_field_range[0], r.ks_field_range[1]);
    r.field_current = r.IFO * x;
    // Stays 0 for a point without excitation, which is recorded without a solution.
    float current = 0.0f;
    if (x > 1e-7f) {
      model::sm_set_wdg_currents(2, drive, position, 1);
      // As for the no-load curve: a failed solution ends the curve with the points solved.
      if (sm_calc_field(r.ks_maxit, r.ks_error, 0) != 0) break;
      sm_eval_terminal(position);
      // The evaluation delivers a peak value; the curve holds the effective one, so 14142 A
      // becomes about 10000 A.
      current = static_cast<float>(r.current_peak / std::sqrt(2.0));
    }
    r.ks_field[I] = r.field_current;
    r.ks_current[I] = current;
    sm_prot_formatted("(1X,G13.4,4X,G13.4)", r.ks_field[I], current / 1000.0f);
    done = i;
  }
  r.ks_points = std::min(done, kSmTablePoints);
  model::sm_prot_end(model::sm_prot_unit(), std::string(60, ' '));
}

// Columns follow each other rather than alternate: the third point fills values[2] and values[34].
void sm_llks_table(int kind, std::array<float, 2 * kSmTablePoints>& values, std::string& caption,
                   int& count) {
  const model::SmModelCommon& r = model::sm();
  values.fill(0.0f);
  caption = std::string(51, ' ');
  if (kind != kSmNoLoad && kind != kSmShortCircuit) return;
  const bool noload = kind == kSmNoLoad;
  caption = noload ? "Strom [A]   Spannung [pu]  Fortsetzung Leerlauf    "
                   : "Err.strom[A] KS.strom [pu] Fortsetzung Kurzschluss ";
  // Set before the reference check, so a caller can get a positive count together with a table of
  // zeros when no valid reference exists.
  count = noload ? r.ll_points : r.ks_points;
  const double base = noload ? r.ref_voltage : r.ref_current;
  if (count < 1 || !r.ref_valid || std::fabs(base) <= model::kSmEps) return;
  for (int i = 0; i < std::min(count, kSmTablePoints); ++i) {
    const auto I = static_cast<std::size_t>(i);
    values[I] = noload ? r.ll_current[I] : r.ks_field[I];
    // The voltage or current was stored in V or A and is brought to per unit here, while the first
    // column stays in amperes.
    values[I + kSmTablePoints] = static_cast<float>((noload ? r.ll_voltage[I] : r.ks_current[I]) / base);
  }
}

}  // namespace quelm::calc
