/*
 * Builds two text tables from the results of the last loss run. `write_pmok_files` resolves the
 * region names, picks the load point and writes the harmonic table first, because that step
 * returns the hysteresis and eddy-current sums the general table prints. Each table is prepared in
 * memory as a list of columns carrying label, unit, curve name and value together, so the header
 * records and the data records come from one source and cannot drift apart. The values are read
 * from the shared loss, multi-loss and simulation states, which stay unchanged here.
 */
#include "calc/losses/pm_motor_loss_files.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <numbers>
#include <string_view>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/multiloss/multiloss_state.h"
#include "calc/pmsim/pm_sim_values.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace pm_motor_loss_files {
namespace {

// In m^2. A region below it loses its name and curve name but keeps its columns, so the column
// count does not depend on the model.
constexpr float kTinyArea = 1e-7f;
// Key offsets 0 to 24 are tried when looking for a region's curve.
constexpr int kCurvePasses = 25;

// One column of a file: its label, unit and curve-name cells and its value.
struct Column {
  std::string label;
  std::string unit;
  bool region = false;  // the curve-name record shows `curve` in this column
  std::string curve;
  double value = 0.0;
  // Selects I10 instead of F25.14 in the data record; `value` is then cut to a 32-bit integer.
  bool integer = false;
};

using Columns = std::vector<Column>;

void add(Columns& c, std::string label, std::string unit, double value) {
  c.push_back(Column{std::move(label), std::move(unit), false, {}, value, false});
}

void add_region(Columns& c, std::string label, std::string unit, std::string curve,
                double value) {
  c.push_back(Column{std::move(label), std::move(unit), true, std::move(curve), value, false});
}

// A header cell: five blanks and the text in 21 characters (20 in the first and last cell).
std::string cell(std::string_view text, bool end) {
  return std::string(5, ' ') + blank_pad(first_chars(text, end ? 20 : 21), end ? 20 : 21);
}

// Header and data cells must have equal widths. The first header cell takes 2 + 25 characters and
// the separator 2, together 29, which equals the data record's leading blank, 25-character value
// and 3 blanks. Each middle cell takes 26 + 2 = 28, like 25 + 3 in the data.
template <class F>
std::string header(const Columns& cols, F text_of) {
  std::string s = " %";
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (i) s += "| ";
    s += text_of(cols[i], i == 0 || i + 1 == cols.size());
  }
  return s;
}

std::string label_record(const Columns& cols) {
  return header(cols, [](const Column& c, bool end) { return cell(c.label, end); });
}
std::string unit_record(const Columns& cols) {
  return header(cols, [](const Column& c, bool end) { return cell(c.unit, end); });
}
// A region cell is 26 characters wide wherever it stands, while the first and last cells need 25.
// Region columns therefore have to stay between plain ones, as they do in both tables.
std::string curve_record(const Columns& cols) {
  return header(cols, [](const Column& c, bool end) {
    return c.region ? blank_pad(c.curve, 25) + " " : std::string(end ? 25 : 26, ' ');
  });
}

// Writes the records of one file; the first failed write ends it.
class FileWriter {
 public:
  explicit FileWriter(int unit) : unit_(unit) {}
  bool ok() const { return status_ == 0; }
  void text(std::string_view t) {
    if (ok()) status_ = io::write_fmt(unit_, "(A)", t);
  }
  // An empty text goes out as a write without items, not as an empty string item.
  void list(std::string_view t) {
    if (!ok()) return;
    status_ = t.empty() ? io::write_list(unit_) : io::write_list(unit_, t);
  }
  // One data record: a blank, then every value as F25.14 (integers I10) with three blanks
  // after it (18 after an integer), the last value without.
  void data(const Columns& cols) {
    if (!ok()) return;
    // Format and item list grow in step, one descriptor for each item. An integer column followed
    // by a real one gives "(A,I10,A,F25.14)" with the items blank, integer, 18 blanks, real.
    std::string format = "(A";
    std::vector<io::OutValue> items{std::string_view(" ")};
    for (std::size_t i = 0; i < cols.size(); ++i) {
      const Column& c = cols[i];
      if (c.integer) {
        format += ",I10";
        items.emplace_back(static_cast<std::int32_t>(c.value));
      } else {
        format += ",F25.14";
        items.emplace_back(c.value);
      }
      if (i + 1 < cols.size()) {
        format += ",A";
        items.emplace_back(c.integer ? kAfterInteger : kAfterReal);
      }
    }
    status_ = io::detail::write_result(unit_, io::format_write(io::Format(format + ")"), items));
  }

 private:
  // The fillers bring both kinds of value to the same 28 characters: 25 + 3 for a real, 10 + 18
  // for an integer. Changing a number format means changing its filler and the header cells too.
  static constexpr std::string_view kAfterReal = "   ";
  static constexpr std::string_view kAfterInteger = "                  ";
  int unit_;
  // Keeps the first nonzero status; from then on the write methods return without writing.
  int status_ = 0;
};

// The comment block and the three header records.
void head(FileWriter& w, std::string_view title, const Columns& cols) {
  w.list(std::string(title) + std::string(trimmed(get_version_string())));
  w.list("");
  w.list("% Die folgende Ausgabe hat eine leicht einlesbare Form.");
  // The o-umlaut is spelled as its two UTF-8 bytes, so the output does not depend on the source
  // encoding. The hex escape ends properly because the following "n" is no hex digit.
  w.list("% Die Daten k\xc3\xb6nnen z. B. in MATLAB mit dem Befehl \"uiimport\" eingelesen werden.");
  w.list("");
  w.text(label_record(cols));
  w.text(unit_record(cols));
  w.text(curve_record(cols));
  w.list("");
}

// Opens the file, lets `body` write it, rewinds and closes it. Failures go to the message line
// (`file_open` puts its own reason there).
template <class F>
void write_file(const std::string& name, F body) {
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  // Without a positive unit `body` never runs, and there is nothing to close.
  if (unit <= 0) return;
  FileWriter w(unit);
  body(w);
  // The message is fetched before the rewind and the close, which are I/O calls of their own. Both
  // still run after a failed write, so the unit does not stay open.
  if (!w.ok()) write_mess(" Error writing " + name + ": " + io::last_io_message());
  io::file_rewind(unit);
  io::file_close_keep(unit);
}

// What both files take of the last load point.
struct LoadPoint {
  int w = 0;     // the load point (0: the run has none)
  int slot = 1;  // its slot in the side loss tables
  double i1 = 0.0, psi = 0.0, id = 0.0, iq = 0.0;
};

LoadPoint last_load_point() {
  const MoveLossResults& m = loss_state().move;
  LoadPoint p;
  // The count is capped at the slots of the side tables, so a longer run reports the last point
  // that still has a slot there.
  p.w = static_cast<int>(std::min<std::size_t>(m.points.size(), kSideSlots));
  // Without a load point the currents stay 0, but the side tables are still read, and their slots
  // count from 1.
  p.slot = std::max(p.w, 1);
  if (p.w == 0) return p;
  const MoveLossPoint& pt = m.points[static_cast<std::size_t>(p.w - 1)];
  const double amp = pt.current;
  p.psi = pt.angle;
  // The stored current is taken as a peak value, with the angle counted from the q axis. A current
  // of 14.142135 at 30 degrees gives I1 = 10 RMS, Id = 7.07 and Iq = 12.25; at 0 degrees all of it
  // is Iq.
  p.i1 = amp / 1.4142135;
  const double rad = p.psi * std::numbers::pi / 180.0;
  p.id = amp * std::sin(rad);
  p.iq = amp * std::cos(rad);
  // Clears rounding residue such as cos(90 degrees), which comes out near 6e-17 instead of 0. Real
  // components below 1e-5 A are printed as 0 as well.
  if (std::fabs(p.id) < 1e-5) p.id = 0.0;
  if (std::fabs(p.iq) < 1e-5) p.iq = 0.0;
  return p;
}

// Both tables begin with these six columns. The excitation current and the speed come from the
// simulation values and the machine data, not from the load point.
void common_columns(Columns& c, const LoadPoint& p) {
  add(c, "I1", "[A,RMS]", p.i1);
  add(c, "Psi", "[Degree]", p.psi);
  add(c, "Id", "[A,Peak]", p.id);
  add(c, "Iq", "[A,Peak]", p.iq);
  add(c, "Ieg", "[A]", pm_sim_values().exc_current);
  add(c, "n1", "[rpm]", state().base.machine->speed);
}

const SideLossTab& side(int s) {
  const MultiLossRecords& r = multiloss_state();
  return s == 0 ? r.stator : r.rotor;
}

// Stator and rotor share one flat array: side 1, region index 1 is entry 5. Padding keeps the
// label length the same for a blank name.
std::string region_label(std::string_view head, const PmokRegionNames& n, int s, int k) {
  return std::string(head) + blank_pad(n.name[static_cast<std::size_t>(s * kPmokRegions + k)], 4);
}
const std::string& region_curve(const PmokRegionNames& n, int s, int k) {
  return n.curve[static_cast<std::size_t>(s * kPmokRegions + k)];
}

// The harmonic table; returns the sums of hysteresis and eddy-current losses over the
// harmonics.
std::array<double, 2> write_fft_file(const std::string& name, const LoadPoint& p,
                                     const PmokRegionNames& names) {
  std::array<double, 2> totals{};
  // Base frequency of the table; row n shows n times it, so 50 Hz gives 250 Hz in row 5.
  const float frq = loss_frequency();
  std::vector<Columns> rows;
  for (int n = 1; n <= kPmokHarmonics; ++n) {
    Columns c;
    common_columns(c, p);
    c.push_back(Column{"n", "-", false, {}, static_cast<double>(n), true});
    add(c, "f_OS", "[Hz]", static_cast<double>(n) * frq);
    // The losses are collected before any region column is added, because the sums over all
    // regions stand to the left of the single values.
    std::array<std::array<double, kPmokRegions>, 2> hyst{}, eddy{};
    double sum_h = 0.0, sum_e = 0.0;
    for (int s = 0; s < 2; ++s) {
      for (int k = 0; k < kPmokRegions; ++k) {
        hyst[s][k] = side(s).loss_hyst(p.slot, n, k + 1);
        eddy[s][k] = side(s).loss_eddy(p.slot, n, k + 1);
        sum_h += hyst[s][k];
        sum_e += eddy[s][k];
      }
    }
    // Regions with blanked names count here too, so the sums can exceed what the named columns
    // show.
    totals[0] += sum_h;
    totals[1] += sum_e;
    add(c, "Pv_Fe_hyst_ges", "[W]", sum_h);
    add(c, "Pv_Fe_eddy_ges", "[W]", sum_e);
    add(c, "Pv_Fe_exce_ges", "[W]", 0.0);
    for (int s = 0; s < 2; ++s) {
      const std::string_view sd = s == 0 ? "A_" : "I_";
      for (int k = 0; k < kPmokRegions; ++k)
        add_region(c, region_label("Pv_Fe_hyst_" + std::string(sd), names, s, k), "[W]",
                   region_curve(names, s, k), hyst[s][k]);
      for (int k = 0; k < kPmokRegions; ++k)
        add_region(c, region_label("Pv_Fe_eddy_" + std::string(sd), names, s, k), "[W]",
                   region_curve(names, s, k), eddy[s][k]);
      for (int k = 0; k < kPmokRegions; ++k)
        add_region(c, region_label("Pv_Fe_exce_" + std::string(sd), names, s, k), "[W]",
                   region_curve(names, s, k), 0.0);
    }
    add(c, "Pv_PM_A", "[W]", 0.0);
    add(c, "Pv_PM_I", "[W]", 0.0);
    rows.push_back(std::move(c));
  }
  // All rows have the same columns, so the first one can supply the headers. The totals do not
  // depend on the file: they are returned even if it could not be opened.
  write_file(name, [&](FileWriter& w) {
    head(w, "% Ergebnisse von PM_SYN_MOT - Ummagnetisierungsverluste - ", rows.front());
    for (const Columns& c : rows) w.data(c);
  });
  return totals;
}

// Searches from the end and treats zeros as unfilled entries: 3.1, 3.2, 0, 0 gives 3.2. An empty
// or all-zero list gives 0.
float last_recorded_torque() {
  const auto& t = pm_sim_values().torque_means;
  for (auto it = t.rbegin(); it != t.rend(); ++it)
    if (*it != 0.0f) return *it;
  return 0.0f;
}

// The first winding area and the last one that differs from it by more than 0.1 %.
std::array<double, 2> winding_areas(const std::vector<float>& a) {
  if (a.empty()) return {0.0, 0.0};
  const double first = a.front();
  // Stays 0 when all areas agree. For 2.0, 2.001, 3.0, 2.0 the result is 2.0 and 3.0, since 2.001
  // lies within the 0.1 % band.
  double other = 0.0;
  for (float v : a)
    if (first >= 1.001 * v || first <= 0.999 * v) other = v;
  return {first, other};
}

// Looks up by load point counted from 1; point 0, or one beyond the list, gives 0.
double at(const std::vector<float>& v, int w) {
  return w >= 1 && static_cast<std::size_t>(w) <= v.size() ? v[static_cast<std::size_t>(w - 1)]
                                                           : 0.0;
}

// Takes `power` as the output: 950 W with 50 W of losses gives 95 %. A zero sum gives 0 instead of
// a division by zero.
double efficiency(double power, double losses) {
  const double d = power + losses;
  return d != 0.0 ? 100.0 * power / d : 0.0;
}

void write_results_file(const std::string& name, const LoadPoint& p, const PmokRegionNames& names,
                        const std::array<double, 2>& fe_totals) {
  const MachineParam& mp = *state().base.machine;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const MoveLossResults& m = loss_state().move;
  const PmSimValues& pm = pm_sim_values();
  const model::CuLossParams& cu = *state().model.cu_loss;
  const double l_fe = mp.arm_length;
  // With no positive length the per-millimetre columns show the undivided torque.
  const double per_mm = l_fe > 0.0 ? l_fe : 1.0;
  const double torque = last_recorded_torque();

  // The torques of the move positions at the first current step and the last beta step.
  double t_mean = 0.0, t_max = 0.0, t_min = 0.0;
  const int npos = mc.num_move_pos;
  if (npos > 0) {
    const RunGrid& g = state().calc.multi_pos->results.pos_torque;
    const int beta = std::max(mc.n_beta, 1);
    // Starting from the first position instead of 0 keeps the extremes right when all torques have
    // the same sign. Torques 10, 12, 11 give mean 11, maximum 12 and minimum 10.
    t_max = t_min = g.at(1, 1, 1, beta);
    for (int i = 1; i <= npos; ++i) {
      const double t = g.at(i, 1, 1, beta);
      t_mean += t;
      t_max = std::max(t_max, t);
      t_min = std::min(t_min, t);
    }
    t_mean /= npos;
  }

  Columns c;
  common_columns(c, p);
  add(c, "l_Fe", "[mm]", l_fe);
  add(c, "R_A", "[Ohm]", m.printed_res_stator);
  // `culength` is used as a percentage of the iron length: 150 with 100 mm of iron leaves 50 mm
  // for the part beyond it.
  add(c, "l_Wk_R_A", "[mm]", (cu.culength[1] / 100.0 - 1.0) * l_fe);
  add(c, "R_I", "[Ohm]", m.printed_res_rotor);
  add(c, "l_Wk_R_I", "[mm]", (cu.culength[2] / 100.0 - 1.0) * l_fe);
  add(c, "M_FFT", "[Nm/mm]", torque / per_mm);
  add(c, "M_Gamma", "[Nm/mm]", t_mean / per_mm);
  add(c, "M_Gamma_max", "[Nm/mm]", t_max / per_mm);
  add(c, "M_Gamma_min", "[Nm/mm]", t_min / per_mm);
  c.push_back(Column{"Num_A_Reg", "-", false, {}, static_cast<double>(side(0).reg_count), true});
  c.push_back(Column{"Num_I_Reg", "-", false, {}, static_cast<double>(side(1).reg_count), true});
  // A main value that is not positive is replaced by its alternative; the same holds for Lqq.
  add(c, "Ldd", "[H/mm]", pm.ld > 0.0f ? pm.ld : pm.ld_alt);
  add(c, "Ldq", "[H/mm]", 0.0);
  add(c, "Lqd", "[H/mm]", 0.0);
  add(c, "Lqq", "[H/mm]", pm.lq > 0.0f ? pm.lq : pm.lq_alt);
  add(c, "Psi_e_d", "[Vs/mm]", pm.psi_d);
  add(c, "Psi_e_q", "[Vs/mm]", 0.0);
  add(c, "H_PM_max", "[kA/m]", pm.h_pm_max);
  add(c, "H_PM_av", "[kA/m]", pm.h_pm_av);
  add(c, "A_PM_demag", "[%]", pm.demag_share);
  const double cu_a = p.w > 0 ? m.points[static_cast<std::size_t>(p.w - 1)].cu_stator : 0.0;
  const double cu_i = p.w > 0 ? m.points[static_cast<std::size_t>(p.w - 1)].cu_rotor : 0.0;
  add(c, "Pvw_A", "[W]", cu_a);
  add(c, "Pvw_I", "[W]", cu_i);
  // The J and B results are alternatives for the same magnet losses, so each efficiency below adds
  // only one pair of them.
  const double mj_a = at(m.magnet_j_stator, p.w), mj_i = at(m.magnet_j_rotor, p.w);
  const double mb_a = at(m.magnet_b_stator, p.w), mb_i = at(m.magnet_b_rotor, p.w);
  add(c, "Pv_PM_A (J-Methode)", "[W]", mj_a);
  add(c, "Pv_PM_I (J-Methode)", "[W]", mj_i);
  add(c, "Pv_PM_A (B-Methode)", "[W]", mb_a);
  add(c, "Pv_PM_I (B-Methode)", "[W]", mb_i);
  double fe_sum = 0.0;
  for (int s = 0; s < 2; ++s) {
    for (int k = 0; k < kPmokRegions; ++k) {
      const double fe = side(s).reg_loss(p.slot, k + 1);
      // This sum of the region losses enters the efficiencies; the totals handed over from the
      // harmonic table are only printed.
      fe_sum += fe;
      add_region(c, region_label(s == 0 ? "Pv_Fe_ges_A_" : "Pv_Fe_ges_I_", names, s, k), "[W]",
                 region_curve(names, s, k), fe);
    }
  }
  add(c, "Pv_Fe_ges_hyst", "[W]", fe_totals[0]);
  add(c, "Pv_Fe_ges_eddy", "[W]", fe_totals[1]);
  add(c, "Pv_Fe_ges_exce", "[W]", 0.0);
  // Shaft power from the speed in 1/min and the torque of the run.
  const double power = 2.0 * std::numbers::pi * mp.speed / 60.0 * torque;
  const double base_losses = cu_a + cu_i + fe_sum;
  add(c, "ETA (J-Methode)", "[%]", efficiency(power, base_losses + mj_a + mj_i));
  add(c, "ETA (B-Methode)", "[%]", efficiency(power, base_losses + mb_a + mb_i));
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < kPmokRegions; ++k)
      add(c, region_label(s == 0 ? "Area_A_" : "Area_I_", names, s, k), "[m2]",
          side(s).reg_area[static_cast<std::size_t>(k)]);
  add(c, "Area_PM_A", "[m2]", side(0).magn_area);
  add(c, "Area_PM_I", "[m2]", side(1).magn_area);
  const auto wa = winding_areas(pm.wdg_area_stator);
  const auto wi = winding_areas(pm.wdg_area_rotor);
  add(c, "Area_Wdg_A_1", "[m2]", wa[0]);
  add(c, "Area_Wdg_A_2", "[m2]", wa[1]);
  add(c, "Area_Wdg_I_1", "[m2]", wi[0]);
  add(c, "Area_Wdg_I_2", "[m2]", wi[1]);
  add(c, "Inertia_A", "[kg*m2]", side(0).inertia);
  add(c, "Inertia_I", "[kg*m2]", side(1).inertia);

  write_file(name, [&](FileWriter& w) {
    head(w, "% Ergebnisse von PM_SYN_MOT - allgemeine Ausgaben - ", c);
    w.data(c);
  });
}

}  // namespace
}  // namespace pm_motor_loss_files

PmokRegionNames pmok_region_names(const std::vector<model::CurveInUse>& curves) {
  PmokRegionNames n;
  std::array<std::int32_t, 2 * kPmokRegions> mcv{};
  std::array<bool, 2 * kPmokRegions> small{};
  const MultiLossRecords& r = multiloss_state();
  for (int s = 0; s < 2; ++s) {
    const SideLossTab& t = s == 0 ? r.stator : r.rotor;
    for (int k = 0; k < kPmokRegions; ++k) {
      const std::size_t i = static_cast<std::size_t>(s * kPmokRegions + k);
      n.name[i] = blank_pad(first_chars(t.reg_name[static_cast<std::size_t>(k)], 4), 4);
      mcv[i] = t.reg_mcv[static_cast<std::size_t>(k)];
      small[i] = t.reg_area[static_cast<std::size_t>(k)] < pm_motor_loss_files::kTinyArea;
    }
  }
  // The offset is shared by all regions. With region keys 305 and 410 and curves keyed 303 and
  // 410, pass 1 finds 410 and ends the search, so the first region keeps a blank curve name.
  for (int j = 1; j <= pm_motor_loss_files::kCurvePasses; ++j) {
    bool found = false;
    for (std::size_t i = 0; i < n.curve.size(); ++i) {
      n.curve[i].clear();
      // Key 0 means the region has no curve, so no offset is tried for it.
      if (mcv[i] == 0) continue;
      for (const model::CurveInUse& c : curves) {
        if (c.key == mcv[i] - (j - 1)) {
          n.curve[i] = std::string(first_chars(c.name, 25));
          found = true;
          break;
        }
      }
    }
    if (found) break;
  }
  // Small regions are blanked only after the search, so a match of theirs can still end the passes
  // for the others. The padding comes last to give each curve name its 25 characters.
  for (std::size_t i = 0; i < n.name.size(); ++i) {
    if (small[i]) n.name[i] = std::string(4, ' ');
    if (small[i]) n.curve[i].clear();
    n.curve[i] = blank_pad(n.curve[i], 25);
  }
  return n;
}

std::string pmok_file_name(const std::string& model_file, const std::string& suffix) {
  // Beside the model file; a model without one names them as its other output files.
  if (trim_len(model_file) <= 1) return io::output_stem() + suffix;
  std::filesystem::path p(std::string(trimmed(model_file)));
  // Drops only the last extension: "run.v2.mdl" with "_IdIq.erg" becomes "run.v2_IdIq.erg".
  p.replace_extension();
  return p.string() + suffix;
}

void print_data_pmok() { write_pmok_files(model::get_max_induct()); }

void write_pmok_files(const std::vector<model::CurveInUse>& curves) {
  using namespace pm_motor_loss_files;
  const PmokRegionNames names = pmok_region_names(curves);
  const std::string model_file = state().io.file_units->model_file_name;
  const LoadPoint p = last_load_point();
  const auto totals = write_fft_file(pmok_file_name(model_file, "_IdIq_FFT.erg"), p, names);
  write_results_file(pmok_file_name(model_file, "_IdIq.erg"), p, names, totals);
}

}  // namespace quelm::calc
