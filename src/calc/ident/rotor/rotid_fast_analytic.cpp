/*
 * Turns a stored set of inductance tables into results for the machine data entered now, without a
 * new field solution. The reader fills the shared multi_ctrl and rotid_state together with a local
 * VltData; the calculation then changes those shared tables in place, so a second pass has to
 * start by reading the file again. Mutual folding comes first, then the change of definition, then
 * the scaling for branches and turns, and only the finished tables are reported. Branch and turns
 * scaling each adapt currents, inductances and excitation together, which keeps the tables
 * consistent with one another.
 */
#include "calc/ident/rotor/rotid_fast_analytic.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/load_tables.h"
#include "calc/magstat/calc_timer.h"
#include "model/runs/multi_ctrl.h"
#include "calc/ident/rotor/rotid_l_definitions.h"
#include "calc/ident/rotor/rotid_ldlq_table.h"
#include "calc/ident/rotor/rotid_skew.h"
#include "calc/ident/rotor/rotid_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace rotid_fast_analytic_detail {

constexpr float kModelLength = 1000.0f;  // mm: the field runs work per metre

// The records of one open unformatted file, each read whole; `ok` false after the first
// record that is missing or shorter than what is taken from it.
class VltRecords {
 public:
  explicit VltRecords(int unit) : unit_(unit) {}
  // Once ok is false nothing more is read, so a loop with next() in its condition ends at the
  // first bad record. The reader is rebuilt after each read because it views record_, whose
  // contents the read replaces.
  bool next() {
    if (!ok) return false;
    ok = state().io.units->read_record(unit_, record_) == io::kIostatOk;
    reader_ = io::RecordReader(record_);
    return ok;
  }
  // A value is handed back even when the record was too short, so ok must be tested before a count
  // taken here is used as a limit.
  std::int32_t i4() { return check(reader_.i4()); }
  // A real that is not finite is a damaged file, as a short record is.
  float r4() {
    const float v = check(reader_.r4());
    if (!std::isfinite(v)) ok = false;
    return v;
  }
  bool ok = true;

 private:
  template <class T>
  T check(T v) {
    // The argument has been read before this body runs, so the status tested here already covers
    // that value.
    if (reader_.iostat() != 0) ok = false;
    return v;
  }
  int unit_;
  std::vector<std::byte> record_;
  io::RecordReader reader_{std::span<const std::byte>()};
};

// value / from^2 * to^2 over the inductance tables of one beta step and current, all order
// slots: the leakage and cross inductances too, so that the table is that of one machine.
void scale_inductances(RotidState& r, std::size_t x, int orders, int kb, int j, float from,
                       float to) {
  // Inductance follows the square of the turns: from 10 to 12 gives 144 / 100 = 1.44. A from of 0
  // would divide by zero; both callers exclude it beforehand.
  const float f = to * to / (from * from);
  // These six tables hold one value per beta step and current, without an order index. They are
  // therefore scaled once here, outside the order loop; inside it they would be multiplied once
  // per order.
  for (ZeroedColumn<float>* t : {&r.Ld, &r.Lq, &r.Lx, &r.Lsd1, &r.Lsq1, &r.M}) (*t)[x] *= f;
  for (int h = 1; h <= orders; ++h) {
    const std::size_t y = RotidState::at(kb, j, h);
    r.Lhd[y] *= f;
    r.Lhq[y] *= f;
    r.Lhx[y] *= f;
    r.Mh[y] *= f;
  }
}

// The line of the protocol that says how a count of the machine data differs from the model's
// and what that does to the tables.
void adaptation_line(int unit, const char* what, float model, float machine, float currents,
                     float inductances) {
  put_report_line(unit, io::fmt_string("(A,A,F8.2,A,F8.2,A,F8.4,A,F8.4)", what, ": Modell",
                                       model, ", Maschine", machine, ": I x", currents,
                                       ", L x", inductances));
}

// The excitation currents change linearly, by the same factor as cur_list, and not by the squared
// factor of the inductances. Both have to be applied to a point, or flux values formed from L and
// Ie no longer fit the current they stand beside.
void scale_excitation(RotidState& r, int orders, int kb, int j, float factor) {
  for (int h = 1; h <= orders; ++h) {
    const std::size_t y = RotidState::at(kb, j, h);
    r.Ie[y] *= factor;
    r.Ieq[y] *= factor;
  }
}

}  // namespace rotid_fast_analytic_detail

using namespace rotid_fast_analytic_detail;

// The shared state is filled while the file is being read. A return of 1 can therefore leave
// multi_ctrl and the tables holding a mixture of old and new values, and the caller must not
// calculate with them.
int read_vlt_data_t(VltData& data) {
  const std::string name = io::file_name_curdir("VLT");
  if (!io::file_found(name)) {
    write_mess("No simulation file - Use DE-Vive - fast first");
    return 1;
  }
  int unit = 0;
  io::file_open(name, io::kFormBinary, io::kModeOld, unit);
  if (unit <= 0) {
    write_mess("Error in simulation file - Use DE-Vive - fast again");
    return 1;
  }
  MultiCtrl& mc = *state().calc.multi_ctrl;
  RotidState& r = rotid();
  VltRecords in(unit);
  if (in.next()) {
    // The fields are read in the order in which write_vlt_file puts them; a field added, moved or
    // retyped on one side has to change on the other as well.
    const std::int32_t nb = in.i4();
    const float b1 = in.r4(), b2 = in.r4();
    data.n_cur = in.i4();
    data.branches = in.r4();
    data.turns_factor = in.r4();
    data.n_cog = in.i4();
    data.n_harm = in.i4();
    data.n_rho = in.i4();
    data.t0 = in.r4();
    const std::int32_t nw = in.i4();
    const std::int32_t orders = in.i4();
    // Counts beyond the tables are a damaged file, not a reason to write past them.
    if (nb < 0 || nb > kRotidAngles || data.n_cur < 0 || data.n_cur > kRotidCurrents ||
        orders < 0 || orders > kRotidOrders || data.n_rho < 0 || data.n_rho > kCogHarmonics ||
        data.n_harm < 0 || nw < 0 || nw > model::kMaxWindings)
      in.ok = false;
    // The counts reach the shared state only after the range check, since they limit the loops
    // over the fixed-size tables here and in the calculation.
    if (in.ok) {
      mc.n_beta = nb;
      mc.first_beta = b1;
      mc.last_beta = b2;
      r.n_orders = orders;
      // The count is tested before next(), so exactly nb records are consumed. With the two
      // conditions swapped, the loop would swallow the first record of the following block.
      for (int k = 1; k <= nb && in.next(); ++k) r.beta_list[static_cast<std::size_t>(k - 1)] = in.r4();
      for (int h = 1; h <= orders && in.ok; ++h) {
        if (in.next()) r.nu_order[static_cast<std::size_t>(h - 1)] = in.i4();
        for (int j = 1; j <= data.n_cur && in.next(); ++j) {
          r.cur_list[static_cast<std::size_t>(j - 1)] = in.r4();
          for (int k = 1; k <= nb && in.next(); ++k) {
            const std::size_t x = RotidState::at(k, j), y = RotidState::at(k, j, h);
            // Ld, Lq and Lx stand in the records of each order although they have no order index,
            // so a later order overwrites them and the last one read remains. A file with 0 orders
            // supplies neither currents nor inductances.
            r.Ld[x] = in.r4();
            r.Lq[x] = in.r4();
            r.Lhd[y] = in.r4();
            r.Lhq[y] = in.r4();
            r.Lx[x] = in.r4();
            r.Lhx[y] = in.r4();
            r.Ie[y] = in.r4();
            r.Ieq[y] = in.r4();
          }
        }
      }
      for (int k = 0; k < data.n_rho && in.next(); ++k) {
        data.a_rho[static_cast<std::size_t>(k)] = in.r4();
        data.b_rho[static_cast<std::size_t>(k)] = in.r4();
      }
      for (int k = 0; k < data.n_harm && in.next(); ++k) {
        // Each record fills both complete arrays, 500 amplitudes followed by 500 phases, so after
        // several records the last one is what remains.
        for (float& v : data.cn) v = in.r4();
        for (float& v : data.phin) v = in.r4();
      }
      data.wdg_keys.clear();
      for (int k = 0; k < nw && in.next(); ++k) data.wdg_keys.push_back(in.i4());
    }
  }
  io::file_close_keep(unit);
  if (!in.ok) {
    write_mess("Error in simulation file - Use DE-Vive - fast again");
    return 1;
  }
  return 0;
}

void pm_calc_fast_analytic_t(int unit, RotidAnaParams& ana, std::int32_t timer) {
  // Remembers that the protocol was opened here, because a protocol of its own gets the result
  // table even when nothing was adapted.
  bool own_file = false;
  if (unit < 0) {
    io::file_open("VELTOR", io::kFormText, io::kModeNew, unit);
    own_file = true;
  }
  VltData data;
  if (read_vlt_data_t(data) != 0) return;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  // This test comes before any machine data is stored, so a run without results leaves
  // machine_param as it was.
  if (mc.n_beta == 0 || data.n_cur == 0) {
    write_mess("No simulation results - Use DE-Vive - again");
    return;
  }
  MachineParam& m = *state().base.machine;
  // The record counts its words from 1 and the array from 0: word 5, the iron length, is ana[4].
  m.arm_length = ana[4];
  m.skew_angle = ana[5];
  // Counts arrive as reals and are rounded to the nearest integer, so 2.6 sections become 3, both
  // in machine_param and in the record the caller gets back.
  const int sections = static_cast<int>(std::lround(ana[6]));
  m.nskew = sections;
  ana[6] = static_cast<float>(sections);
  const int branches = static_cast<int>(std::lround(ana[7]));
  m.num_par_wdgs = static_cast<float>(branches);
  ana[7] = static_cast<float>(branches);
  m.speed = ana[13];
  const int definition = static_cast<int>(std::lround(ana[15]));
  const int subtract = static_cast<int>(std::lround(ana[16]));
  const int t_now = static_cast<int>(std::lround(ana[8]));
  const int t_model = static_cast<int>(std::lround(ana[17]));
  std::vector<std::int32_t> keys;
  const int n_windings = all_wdg_keys(keys);

  RotidState& r = rotid();
  const float a = m.num_par_wdgs;
  // The counterpart of turns_factor for the machine as entered: 4 pole pairs with 2 branches give
  // 2 * 4 / 2 = 4. Without branches it is 0 instead of a division by zero.
  const float c = a != 0.0f ? 2.0f * static_cast<float>(m.num_pol_pair) / a : 0.0f;
  if (subtract == 1) subtract_mutual_t(data.n_cur);
  // Definition 3 without a step at 0 or 180 degrees says so on the message line and leaves the
  // tables in the first definition; the result is still written with them.
  if (definition != 1) (void)redefine_ld_t(definition, data.n_cur);
  const int orders = r.n_orders;
  // The file's values are divisors below, so a 0 in either of them switches the adaptation off.
  // Example: a file with 1 branch and factor 8, and a machine with 2 branches and factor 4, gives
  // currents times 2 and inductances times 16 / 64 = 0.25.
  const bool new_branches =
      (data.branches != a || data.turns_factor != c) && data.branches != 0.0f &&
      data.turns_factor != 0.0f;
  if (new_branches) {
    for (int j = 1; j <= data.n_cur; ++j) {
      r.cur_list[static_cast<std::size_t>(j - 1)] *= a / data.branches;
      for (int k = 1; k <= mc.n_beta; ++k) {
        scale_inductances(r, RotidState::at(k, j), orders, k, j, data.turns_factor, c);
        scale_excitation(r, orders, k, j, a / data.branches);
      }
    }
  }
  // Turns are compared as rounded integers, and a 0 on either side means no conversion. Going from
  // 10 turns in the model to 20 halves the currents, which keeps the ampere-turns, and multiplies
  // the inductances by 4.
  const bool new_turns = t_now != t_model && t_now != 0 && t_model != 0;
  if (new_turns) {
    const float tn = static_cast<float>(t_now), tm = static_cast<float>(t_model);
    for (int j = 1; j <= data.n_cur; ++j) {
      r.cur_list[static_cast<std::size_t>(j - 1)] *= tm / tn;
      for (int k = 1; k <= mc.n_beta; ++k) {
        scale_inductances(r, RotidState::at(k, j), orders, k, j, tm, tn);
        scale_excitation(r, orders, k, j, tm / tn);
      }
    }
  }
  if (m.arm_length != kModelLength && data.n_cog > 0) {
    // The stored torque values belong to 1000 mm of iron, so a length of 120 mm scales them by
    // 0.12. Only amplitudes are scaled; the phases do not depend on the length.
    const float f = m.arm_length / kModelLength;
    for (int k = 0; k < std::min(data.n_harm, kCogHarmonics); ++k) data.cn[static_cast<std::size_t>(k)] *= f;
    for (int k = 0; k < data.n_rho; ++k) data.a_rho[static_cast<std::size_t>(k)] *= f;
  }
  // The identification's table states the machine's length and speed already: the table comes
  // again only where the tables were adapted, each adaptation named above it, so that a reader
  // sees why its values differ from the identification's.
  const bool adapted = new_branches || new_turns || definition != 1 || subtract != 0;
  if (adapted) {
    put_report_line(unit, "Umgerechnet auf die Maschinendaten:");
    if (new_branches)
      adaptation_line(unit, "  Parallele Zweige", data.branches, a, a / data.branches,
                      c * c / (data.turns_factor * data.turns_factor));
    if (new_turns) {
      const float tn = static_cast<float>(t_now), tm = static_cast<float>(t_model);
      adaptation_line(unit, "  Windungen je Spule", tm, tn, tm / tn, tn * tn / (tm * tm));
    }
    if (subtract == 1)
      put_report_line(unit, "  Gegeninduktivitaeten M, Mh in Ld, Lq, Lhd, Lhq eingerechnet "
                            "(Schluessel 102)");
    if (definition != 1)
      put_report_line(unit, io::fmt_string("(A,I2,A)", "  Ld nach Definition", definition,
                                           " (Schluessel 101)"));
  }
  if (own_file || adapted) write_ld_lq_results_t(data.n_cur, n_windings, unit);
  if (data.n_cog < 1) {
    int cog = 0;
    io::file_open("cogtorq", io::kFormText, io::kModeNew, cog);
    if (cog > 0) io::file_close_keep(cog);
  } else {
    // The skewed harmonics are not used again after this call; what the protocol shows of them is
    // written through the unit passed in. The count is capped at the array size of 500.
    std::array<float, kCogHarmonics> cns{}, phins{};
    calc_skew_vals_t(std::min(data.n_harm, kCogHarmonics), data.cn, data.phin, cns, phins,
                     unit);
  }
  std::int32_t hour = 0, minute = 0;
  time_calc(timer, hour, minute);
  write_time_calc(unit, timer);
  io::write_fmt(unit, "(A)", "");
  io::write_fmt(unit, "(A)", "***** ENDE *****");
  io::file_close_keep(unit);
  model::redraw_pictures();
  model::draw_model();
}

}  // namespace quelm::calc
