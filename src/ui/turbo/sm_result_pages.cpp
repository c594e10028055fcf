/*
 * Turns the turbogenerator record into numbered result pages and puts them on the screen and into
 * the protocol. `sm_compose_page` picks the rows by page number; the page functions read the
 * record and append rows to a `Page`, which looks after the label width, the row limit and values
 * that cannot be shown. `sm_result_page` composes a page, hands it to `show` for the mask and then
 * passes the same rows to the protocol routine, so both carry the same numbers. Page numbers below
 * 10 belong to SM_AUSW, the others to SM_BERE2. The record must already hold the results, since
 * the work here is scaling, signs and ratios.
 */
#include "ui/turbo/sm_result_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "base/text_helpers.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_protocol.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/mask_screens.h"

namespace quelm::ui {

namespace sm_result_pages {
namespace {

using model::sm;

constexpr double kPi = 3.1415927, kSqrt2 = 1.4142135, kSqrt3 = 1.7320508;
// Angles in the record are in radians and are multiplied by this for display: 0.5 becomes about
// 28.65 degrees.
constexpr double kDeg = 180.0 / kPi;

// A page being composed.
class Page {
 public:
  // Blank labels of full width let `show` write over every label field of SM_AUSW, including those
  // below the last row of a short page.
  explicit Page(int width) : width_(width) {
    for (auto& l : p_.labels) l = std::string(static_cast<std::size_t>(width), ' ');
  }
  // One row; the value is taken only when `valid`.
  void row(std::string_view label, double value, int kind = kSmRowValue, bool valid = true) {
    // Rows past the 18th are dropped without a message. Pages 1 and 2 already use all 18, so a row
    // added there pushes the last one off the page.
    if (p_.count >= kSmPageRows) return;
    const auto i = static_cast<std::size_t>(p_.count++);
    // A label longer than the page width (36 or 38 characters) loses its end, which is where the
    // unit usually stands.
    p_.labels[i] = blank_pad(first_chars(label, static_cast<std::size_t>(width_)), static_cast<std::size_t>(width_));
    // An invalid, infinite or not-a-number value becomes 0 while its row stays, so the rows below
    // keep their place. A 0 on a page can therefore also mean that there was nothing to show.
    p_.values[i] = valid && std::isfinite(value) ? static_cast<float>(value) : 0.0f;
    p_.kinds[i] = kind;
  }
  void heading(std::string_view label) { row(label, 0.0, kSmRowHeading); }
  // Shows nothing but still uses up one of the 18 rows.
  void empty() { row("", 0.0, kSmRowEmpty); }
  SmResultPage take() { return p_; }

 private:
  int width_;
  SmResultPage p_;
};

// A divisor of exactly 0 gives 0. Tiny divisors pass through, which is why some callers test
// theirs against 1e-7 first.
double ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// The label of order nn after the ditto prefix.
std::string ditto(int order, std::string_view tail) {
  // Two digits keep the labels aligned: order 2 is written as 02, order 14 as 14.
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", order);
  return std::string(" \" ") + digits + std::string(tail);
}

// Uses exactly 18 rows: eleven in physical units, then seven in per unit.
void page1(Page& p) {
  const model::SmModelCommon& r = sm();
  const bool v = r.ref_valid;
  const int den = 2 * r.PPZ * r.ANZS;
  // Whole-number division, with 1 standing in when the divisor is 0. PPZ = 1, ANZS = 6 and NNS =
  // 12 give den = 12 and t = 48 / 12 = 4.
  const int t = den != 0 ? 4 * r.NNS / den : 1;
  // The leading 2.0 makes the whole chain floating point, so the division by t keeps its fraction.
  // A turns_factor of 8, t = 4 and LAE = 5000 give f = 20.
  const double f = 2.0 * r.turns_factor / t * r.LAE / 1000.0;
  // With t = 4 and a turns_factor of 8 this is 0.0005, so a strand current of 20000 is shown as 10
  // kA. A turns_factor of 0 gives 0 for all three currents.
  const double c = ratio(t, r.turns_factor) / 1000.0;
  p.row("Flux winding 1 (q-Wicklung).... [Vs]", r.strand_flux[0][0] * f);
  p.row("Flux winding 2 ................ [Vs]", r.strand_flux[1][0] * f);
  p.row("Flux winding 3 ................ [Vs]", r.strand_flux[2][0] * f);
  p.row("Peak flux in winding            [Vs]", r.psi_amplitude);
  p.row("Flux angle against q-axis     [Degr]", r.voltage_angle * kDeg);
  p.row("Current in winding 1 .......... [kA]", r.strand_currents[0] * c);
  p.row("Current in winding 2 .......... [kA]", r.strand_currents[1] * c);
  p.row("Current in winding 3 .......... [kA]", r.strand_currents[2] * c);
  p.row("Peak Current in windingin ...   [kA]", r.current_peak / 1000.0);
  p.row("Current angle against q-axis .[Degr]", r.current_phase * kDeg);
  p.row("Current in winding eff ........ [kA]", r.current_rms / 1000.0);
  // The per-unit rows from here on depend on the reference values. While those are not valid the
  // rows stay on the page and show 0.
  p.row("Current in winding ............ [pu]", ratio(r.current_rms, r.ref_current), kSmRowValue, v);
  p.row("External EMK  ................. [pu]", ratio(r.terminal_voltage, r.ref_voltage), kSmRowValue, v);
  p.row("Internal EMK .................. [pu]", ratio(r.emf_rms, r.ref_voltage), kSmRowValue, v);
  p.row("Impedance (v1/I1) ............. [pu]",
        std::fabs(r.current_rms) > 1e-7 ? ratio(r.terminal_voltage / r.current_rms, r.ref_impedance) : 0.0,
        kSmRowValue, v);
  p.row("Exciting current/nom. exc.-curr [pu]", ratio(r.winding_field_current, r.ref_field_current), kSmRowValue, v);
  p.row("Stator voltage from exc.-flux   [pu]", ratio(r.field_flux_voltage, r.ref_voltage), kSmRowValue, v);
  p.row("Exciting current from stator    [pu]", ratio(r.field_current_referred, r.ref_current), kSmRowValue, v);
}

// Two rows, thirteen harmonics and three closing rows make up the full 18, so the loop cannot be
// extended without losing rows at the end.
void page2(Page& p) {
  const model::SmModelCommon& r = sm();
  p.row("Luftspaltinduktion, DC-Wert    [T]", r.airgap_b_dc);
  p.row("Grundwelle, Absolutwert ...... [T]", r.airgap_b_harm[0]);
  // The harmonic of order k is stored at index k - 1: the fundamental above is index 0 and order
  // 14 is index 13.
  for (int k = 2; k <= 14; ++k)
    p.row(ditto(k, "-te Oberwelle, Absolutwert [T] "), r.airgap_b_harm[static_cast<std::size_t>(k - 1)]);
  p.row("Phasenv. Grundw. gegen Rotor  [Degr]", r.airgap_b_phase[0] * kDeg);
  p.row("Spitze Wickl-Hauptfluss Grundw. [Vs]", r.airgap_main_flux[0]);
  // This page does not ask for `ref_valid`; a reference voltage of 1e-7 or less gives 0 here.
  p.row("induzierte Spannung  .........  [pu]",
        std::fabs(r.ref_voltage) > 1e-7 ? r.airgap_emf / r.ref_voltage : 0.0);
}

void page4(Page& p) {
  const model::SmModelCommon& r = sm();
  // Without valid references the page has no rows at all, unlike page 1, which keeps its rows and
  // shows zeros.
  if (!r.ref_valid) return;
  const double U = r.ref_voltage;
  p.row("STATORFLUSS:  DC-Wert ......... [pu]", ratio(r.airgap_b_dc, U));
  // Dividing by the square root of 2 turns a peak value into an RMS value before it is compared
  // with the reference: 1414.2 becomes 1000.
  p.row("Grundschw., Absolutwert ....... [pu]", ratio(r.harm_voltage[0] / kSqrt2, U));
  // Odd orders 3 to 15 give seven rows, and the same seven orders come again as phase angles, 17
  // rows in all.
  for (int k = 3; k <= 15; k += 2)
    p.row(ditto(k, "-te Oberschw., Absolutwert [pu]"), ratio(r.harm_voltage[static_cast<std::size_t>(k - 1)] / kSqrt2, U));
  p.row("Grundschw., Phasenlage ...... [Degr]", r.harm_voltage_phase[0] * kDeg);
  for (int k = 3; k <= 15; k += 2)
    p.row(ditto(k, "-te Oberschw,, Phasenlage[Degr]"), r.harm_voltage_phase[static_cast<std::size_t>(k - 1)] * kDeg);
}

void page5(Page& p) {
  const model::SmModelCommon& r = sm();
  const bool v = r.ref_valid;
  // The apparent power is built from the two components: P = 30e6 and Q = 40e6 give S = 50e6.
  const double P = r.active_power_calc, Q = r.reactive_power_calc, S = std::hypot(P, Q);
  p.row("Active power .................. [MW]", P / 1e6);
  p.row("Active power .................. [pu]", ratio(P, r.ref_power), kSmRowValue, v);
  p.row("Reactive power ...............[MVAr]", Q / 1e6);
  p.row("Reactive power ................ [pu]", ratio(Q, r.ref_power), kSmRowValue, v);
  p.row("Nominal power................. [MVA]", S / 1e6);
  p.row("Nominal power.................. [pu]", ratio(S, r.ref_power), kSmRowValue, v);
  // Carries the sign of P, so it can be negative; P = 30e6 with S = 50e6 gives 0.6. With almost no
  // apparent power it is set to 0.
  p.row("Power factor cos-phi ............ []", S > 1e-7 ? P / S : 0.0);
}

// Serves page 21 (option2 false) and page 22 (option2 true). The first rows are shared, then each
// variant has its own ending.
void load_page(Page& p, bool option2) {
  const model::SmModelCommon& r = sm();
  const bool v = r.ref_valid;
  // Factors from winding to line values. In star connection 10000 V is shown as 17.32 kV and the
  // current is unchanged; otherwise the voltage is unchanged and the current is multiplied by
  // 1.732. The per-unit rows use the record values without these factors.
  const double line_v = r.star_connection ? kSqrt3 : 1.0, line_i = r.star_connection ? 1.0 : kSqrt3;
  p.row("Stator terminal voltage  ...... [kV]", r.terminal_voltage / 1000.0 * line_v);
  p.row("Stator terminal voltage  ...... [pu]", ratio(r.terminal_voltage, r.ref_voltage), kSmRowValue, v);
  if (option2)
    p.row("Stator voltage/voltage requested  []",
          std::fabs(r.stator_voltage_run) > 1e-7 ? r.terminal_voltage / r.stator_voltage_run : 0.0);
  p.row("Exciting current DC  .......... [kA]", r.field_current / 1000.0);
  p.row("Exciting current  ............. [pu]", ratio(r.field_current, r.ref_field_current), kSmRowValue, v);
  // The two variants take the stator current from different record fields, and both the kA row and
  // the per-unit row follow this choice.
  const double is = option2 ? r.stator_current : r.current_rms;
  p.row("Stator current RMS ............ [kA]", is / 1000.0 * line_i);
  p.row(option2 ? "Stator current ............ ....[pu]" : "Stator current ................ [pu]",
        ratio(is, r.ref_current), kSmRowValue, v);
  p.row("Voltage on end leakage reactance[pu]", ratio(r.reactance_drop, r.ref_voltage), kSmRowValue, v);
  p.row("Voltage on stator resistance .. [pu]", ratio(r.resistance_drop, r.ref_voltage), kSmRowValue, v);
  p.row("Stator winding flux angle ..  [Degr]", r.voltage_angle * kDeg);
  if (!option2) {
    p.row("Load angle GCS ...............[Degr]", r.load_angle_calc * kDeg);
    // The half turn goes with the reversed sign of the powers below: an active power that is
    // negative in the record is shown as positive, meaning generator. A stored angle of 210
    // degrees is shown as 30.
    p.row("Power factor angle GCS .......[Degr]", r.phase_angle_calc * kDeg - 180.0);
    p.row("Active power   >0 Generator ... [MW]", -r.active_power_calc / 1e6);
    // The per-unit powers are magnitudes; the direction can be read from the MW and MVAr rows
    // alone.
    p.row("Active power .................. [pu]", ratio(std::fabs(r.active_power_calc), r.ref_power), kSmRowValue, v);
    p.row("Reactive power:>0 overexcited [MVAr]", -r.reactive_power_calc / 1e6);
    p.row("Reactive power ................ [pu]", ratio(std::fabs(r.reactive_power_calc), r.ref_power), kSmRowValue, v);
    return;
  }
  const int n = r.load_iterations;
  // Index of the last iteration in the ratio tables. n = 3 reads index 2, n = 0 reads index 0, and
  // a count above kSmLoadIterations reads the last entry instead of running past the table. The
  // iteration row below shows n itself.
  const auto last = static_cast<std::size_t>(std::clamp(n, 1, model::kSmLoadIterations) - 1);
  p.row("Load angle  GCS   ........... [Degr]", r.load_angle_calc * kDeg);
  p.row("Power factor angle GCS ...... [Degr]", r.phase_angle_calc * kDeg - 180.0);
  p.row("Active power:   >0 Generator ...[MW]", -r.load_active_power / 1e6);
  p.row("Active power/power requested .... []", r.load_p_ratio[last]);
  p.row("Reactive power: >0 overexcited [MVA]", -r.load_reactive_power / 1e6);
  p.row("Reactive power/power requested .. []", r.load_q_ratio[last]);
  p.row("Number of iterations ........", n);
}

// Pages 23 to 28 differ in how they treat missing references: 25, 26 and 28 pass `v` with their
// values, while 23 and 24 rely on `ratio` returning 0 for a zero reference.
void reactance_page(Page& p, int page) {
  const model::SmModelCommon& r = sm();
  const bool v = r.ref_valid;
  auto pu = [&](double x) { return ratio(x, r.ref_impedance); };
  switch (page) {
    case 23:
      p.heading("Reactances in [pu] with Method 1)");
      p.row(" End-leakage-reactance, to be added", pu(r.X1S));
      p.empty();
      p.heading("Permeabilities from load calculation:");
      p.row(" d-axis-reactance from d-current   Xd", pu(r.xd_frozen));
      p.row(" q-axis-reactance from q-current   Xq", pu(r.xq_frozen));
      p.row(" d-axis-reactance from q-current   Xdq", pu(r.xdq_frozen));
      p.row(" q-axis-reactance from d-current   Xqd", pu(r.xqd_frozen));
      p.empty();
      p.heading("Permeabil. adjusted for given voltage");
      p.row(" Windings voltage [pu]:", ratio(r.stator_voltage_run, r.ref_voltage));
      p.row(" d-axis-reactance from d-current   Xd", pu(r.xd_nonlin));
      p.row(" q-axis-reactance from q-current   Xq", pu(r.xq_nonlin));
      break;
    case 24: {
      // The five rows before the list leave 13 of the 18 for the curve, hence the limit. The total
      // shown below is the unlimited m, so it may exceed the number of values listed.
      const int m = r.syn_count, k = std::clamp(m, 0, 13);
      p.heading("Reactances in [pu] with Method 2 )");
      p.row("End-leakage-reactance, to be added", pu(r.X1S));
      p.row("Maximum exc.-current [A]:", r.syn_setting * r.ref_field_current);
      p.row("Total values of calculated Xd", m);
      p.empty();
      // The first value is labelled as non saturated, or as the single one when m is 1. The curve
      // values are written as stored, without the division by the reference impedance that X1S
      // gets.
      for (int j = 0; j < k; ++j)
        p.row(j == 0 ? (m == 1 ? "  single value of Xd:" : "  non saturated      Xd:") : "  stepwise saturated Xd:",
              r.xd_curve[static_cast<std::size_t>(j)]);
      break;
    }
    case 25:
      p.heading("Reactances in [pu] with Method 3 )");
      p.row("End-leakage-reactance, to be added", pu(r.X1S), kSmRowValue, v);
      p.row("Situation V ...................  [pu]", ratio(r.terminal_voltage, r.ref_voltage), kSmRowValue, v);
      p.row("Situation I .....................[pu]", ratio(r.current_rms, r.ref_current), kSmRowValue, v);
      p.row("Situation load angle ..........[Degr]", r.load_angle_calc * kDeg, kSmRowValue, v);
      p.row("Situation power factor angle ..[Degr]", r.phase_angle_calc * kDeg, kSmRowValue, v);
      p.empty();
      p.row("Xd from phasor diagram:", pu(r.xd_phasor), kSmRowValue, v);
      p.row("Xq from phasor diagram:", pu(r.xq_phasor), kSmRowValue, v);
      break;
    case 26: {
      // Indents the name by 16 blanks and applies the per-unit scaling, so the nine rows below
      // cannot differ in either.
      auto x = [&](std::string_view name, float value) {
        p.row(std::string(16, ' ') + std::string(name), pu(value), kSmRowValue, v);
      };
      p.heading(" Reactances in [pu] with Method 4)");
      p.row("  End-leakage-reactance, to be added", pu(r.X1S), kSmRowValue, v);
      p.empty();
      p.heading("  Id given, If = Iq = 0");
      x("Xdd", r.x_dd); x("Xqd", r.x_qd); x("Xfd", r.x_fd);
      p.empty();
      p.heading("  If given, Id = Iq = 0");
      x("Xdf", r.x_df); x("Xqf", r.x_qf); x("Xff", r.x_ff);
      p.empty();
      p.heading("  Iq given, If = Id = 0");
      x("Xdq", r.x_dq); x("Xqq", r.x_qq); x("Xfq", r.x_fq);
      break;
    }
    case 28:
      p.heading("  transient/subtrans. reactances  [pu]");
      p.row("to be added stator end leakage X  [pu]", pu(r.X1S), kSmRowValue, v);
      // Written as stored, whereas the reactances around it are divided by the reference
      // impedance.
      p.row("Statorspannung                    [pu]", r.trar_voltage, kSmRowValue, v);
      p.empty();
      p.row("  transient:    non saturated: Xd_u`", pu(r.x_trans_d_unsat), kSmRowValue, v);
      p.row("  ---------                    Xq_u`", pu(r.x_trans_q_unsat), kSmRowValue, v);
      p.row("                saturated:     Xd_g`", pu(r.x_trans_d_sat), kSmRowValue, v);
      p.row("                               Xq_g`", pu(r.x_trans_q_sat), kSmRowValue, v);
      p.empty();
      p.row("  subtransient: non saturated: Xd_u``", pu(r.x_subtr_d_unsat), kSmRowValue, v);
      p.row("  ------------                 Xq_u``", pu(r.x_subtr_q_unsat), kSmRowValue, v);
      p.row("                saturated:     Xd_g``", pu(r.x_subtr_d_sat), kSmRowValue, v);
      p.row("                               Xq_g``", pu(r.x_subtr_q_sat), kSmRowValue, v);
      break;
    default: break;
  }
}

// The fields of a results area: `labels` and `values` name prefixes.
void show(std::string_view mask, std::string_view label_prefix, std::string_view value_prefix,
          const SmResultPage& page, bool bere2) {
  msk::open_mask(mask, 0);
  for (int i = 1; i <= kSmPageRows; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    const std::string label = std::string(label_prefix) + std::to_string(i);
    const std::string value = std::string(value_prefix) + std::to_string(i);
    int term = 0, status = 0;
    std::string text = page.labels[k];
    float x = page.values[k];
    // Rows beyond the count are treated as empty whatever their kind says.
    const int kind = i <= page.count ? page.kinds[k] : kSmRowEmpty;
    // SM_AUSW ignores the row kinds. All 18 labels are written, and where the page has ended the
    // value is replaced by 12 blanks from column 41 on screen row i + 3, so i = 5 clears row 8.
    if (!bere2) {
      msk::mskchar(label, msk::kEditShow, text, 0, term, status);
      if (i <= page.count) msk::mskreal(value, msk::kEditShow, x, 4, term, status);
      else msk::mskput_text(i + 3, 41, 0, std::string(12, ' '));
    } else if (kind == kSmRowHeading) {
      // A heading gets its own attribute and no value field. Empty rows match neither branch, so
      // nothing is written for them on SM_BERE2.
      msk::mskchar(label, msk::kEditShow, text, 4, term, status);
    } else if (kind == kSmRowValue) {
      msk::mskchar(label, msk::kEditShow, text, 0, term, status);
      msk::mskreal(value, msk::kEditShow, x, 4, term, status);
    }
  }
}

}  // namespace
}  // namespace sm_result_pages

// Has no effect on screen or protocol. A number without a case, such as 0, 20 or 27, gives a page
// with count 0.
SmResultPage sm_compose_page(int page) {
  using namespace sm_result_pages;  // NOLINT(google-build-using-namespace)
  const model::SmModelCommon& r = sm();
  // The width has to be known before the first row, as it governs the cutting and padding of every
  // label.
  Page p(page < 10 ? 36 : 38);
  switch (page) {
    case 1: page1(p); break;
    case 2: page2(p); break;
    case 3:
      p.row("Bezugsstatorleistung ...... [MVA]", r.ref_power / 1e6);
      p.row("Bezugsstatorstrangspannung   [kV]", r.ref_voltage / 1000.0);
      p.row("Bezugsstatorstrangstrom .... [kA]", r.ref_current / 1000.0);
      p.row("Bezugsimpedanz ............ [Ohm]", r.ref_impedance);
      break;
    case 4: page4(p); break;
    case 5: page5(p); break;
    case 21: load_page(p, false); break;
    case 22: load_page(p, true); break;
    case 23: case 24: case 25: case 26: case 28: reactance_page(p, page); break;
    default: break;
  }
  return p.take();
}

// The page is composed once and used for both outputs.
void sm_result_page(int page) {
  using namespace sm_result_pages;  // NOLINT(google-build-using-namespace)
  const SmResultPage p = sm_compose_page(page);
  if (page < 10) {
    show("SM_AUSW", "res", "resr", p, false);
    if (page != 0) model::resultat_prot_au(page, p.labels, p.values, p.count);
  } else {
    show("SM_BERE2", "bre", "brer", p, true);
    // This protocol routine also receives the row kinds, since the pages from 23 on mix headings,
    // values and empty rows.
    if (page != 20) model::resultat_prot_lr(page, p.labels, p.values, p.kinds, p.count);
  }
}

}  // namespace quelm::ui
