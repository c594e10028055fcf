/*
 * Writes results of the rotor identification: text sections for the protocol, and the binary
 * simulation file from which read_vlt_data_t restores the tables. The binary part takes its values
 * from rotid_state and multi_ctrl, so both must be complete before the call. Its sequence of
 * records is a contract with that reader, which recognises blocks only by the counts in the
 * header.
 */
#include "calc/ident/rotor/rotid_ldlq_files.h"

#include <cstddef>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/template/load_tables.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/db/model_db.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

void write_pfr2_directions(int unit, float phi_d_deg, std::span<const float> axes_deg) {
  put_report_line(unit, "***** Laeufermagnetisierungsrichtung *****");
  if (unit > 0) io::write_list(unit, "PHI_D = ", phi_d_deg, " [Grad]");
  put_report_line(unit, "");
  put_report_line(unit, "***** Magnetisierungsrichtung der Straenge *****");
  put_report_line(unit, "Num    PHI_WB [Grad]");
  for (std::size_t i = 0; i < axes_deg.size(); ++i)
    put_report_line(unit, io::fmt_string("(I4,A,F7.2)", static_cast<int>(i + 1), ": ", axes_deg[i]));
}

void write_pfr2_middle(int unit) {
  put_report_line(unit, "");
  put_report_line(unit, "***** Mitte *****");
}

int write_vlt_file(const std::string& name, int n_cur, int periodicity,
                   std::span<const std::int32_t> wdg_keys) {
  const RotidState& r = rotid();
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const int nb = mc.n_beta, nw = static_cast<int>(wdg_keys.size()), orders = r.n_orders;
  // Checked before the file is opened, so a refused call does not touch a file already there. The
  // upper limits match those the reader enforces.
  if (nb < 1 || nb > kRotidAngles || n_cur < 1 || n_cur > kRotidCurrents || orders < 0 ||
      orders > kRotidOrders || nw > model::kMaxWindings) {
    write_mess("Simulation file not written: counts out of range");
    return kVltFailed;
  }
  int unit = 0;
  io::file_open(name, io::kFormBinary, io::kModeNew, unit);
  if (unit <= 0) return kVltFailed;
  io::UnitTable& units = *state().io.units;
  io::RecordSequence records(units, unit);
  io::RecordWriter& w = records.writer();
  const float poles = 2.0f * static_cast<float>(state().base.machine->num_pol_pair);
  // The tables are written for 1 parallel branch, which makes the factor 2p / 1: 4 pole pairs give
  // 8. The reader's caller later rescales from these two values.
  w.i4(nb).r4(mc.first_beta).r4(mc.last_beta).i4(n_cur).r4(1.0f).r4(poles).i4(-periodicity);
  // The two zeros are the counts of harmonic and rotor-angle records, so the reader goes from the
  // tables straight to the winding keys.
  w.i4(0).i4(0).r4(0.0f).i4(nw).i4(orders);
  // Each put() closes one record and answers one next() in the reader; merging or splitting
  // records would shift what follows.
  records.put();
  for (int k = 1; k <= nb; ++k) {
    w.r4(r.beta_list[static_cast<std::size_t>(k - 1)]);
    records.put();
  }
  for (int h = 1; h <= orders; ++h) {
    w.i4(r.nu_order[static_cast<std::size_t>(h - 1)]);
    records.put();
    for (int j = 1; j <= n_cur; ++j) {
      w.r4(r.cur_list[static_cast<std::size_t>(j - 1)]);
      records.put();
      for (int k = 1; k <= nb; ++k) {
        const std::size_t x = RotidState::at(k, j), y = RotidState::at(k, j, h);
        // Ld, Lq and Lx are indexed without the order and are repeated for each order.
        w.r4(r.Ld[x]).r4(r.Lq[x]).r4(r.Lhd[y]).r4(r.Lhq[y]).r4(r.Lx[x]).r4(r.Lhx[y]);
        w.r4(r.Ie[y]).r4(r.Ieq[y]);
        records.put();
      }
    }
  }
  for (const std::int32_t key : wdg_keys) {
    w.i4(key);
    records.put();
  }
  // Write errors are collected in records and tested once here; the unit is closed in either case.
  if (!records.ok()) write_mess("Simulation file not written: " + units.message());
  io::file_close_keep(unit);
  return records.ok() ? kVltWritten : kVltFailed;
}

}  // namespace quelm::calc
