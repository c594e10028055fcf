/*
 * Feeds the standard data file into the caller's structure and the shared program data, converting
 * units on the way. Both readers give read_sda_records a callback that picks the target by record
 * number. The identification reader also creates a missing file, and it carries state from record
 * to record for the linear run and the winding angles.
 */
#include "calc/ident/template/standard_data_readers.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/template/sda_file_writers.h"
#include "calc/ident/template/sda_records.h"
#include "calc/solver/solver_control.h"
#include "io/files/dir_file_names.h"
#include "io/files/dir_search.h"
#include "model/db/model_scans.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

SdaFile read_standard_data(SdaIdentValues& values) {
  // The winding keys must be filled in before the call. The reset precedes the missing-file
  // branch, so a new file is written from reset angles too.
  values.wdg_angles.assign(values.wdg_keys.size(), kNoWdgAngle);
  const std::string name = io::file_name_curdir("SDA");
  if (!io::file_found(name)) {
    write_sda_file(name, values);
    return SdaFile::Missing;
  }
  MachineParam& m = *state().base.machine;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  SolverControl& s = *state().calc.solver;
  int& nonlin_flag = state().base.control->nonlin_flag;
  bool linear = false;
  // The position in the winding list that the last record 33 selected (none: -1).
  int selected = -1;
  const SdaFile read = read_sda_records(name, [&](int key, float v) {
    switch (key) {
      // An effective 10 A becomes an amplitude of about 14.14 A.
      case 1: values.imax = kSqrt2F * v; break;
      case 2: values.ncur = sda_nint(v); break;
      case 3: mc.first_beta = v; break;
      case 4: mc.last_beta = v; break;
      case 5: mc.n_beta = sda_nint(v); break;
      case 6: values.nrho = sda_nint(v); break;
      case 7: m.fc_radius = v; break;
      case 8: m.num_pol_pair = sda_nint(v); break;
      case 9: m.npols_gen = sda_nint(v); break;
      case 10: m.tot_num_slot = sda_nint(v); break;
      case 11: values.ask = sda_nint(v); break;
      case 12:
        // Cleared first so that a value left from before cannot pass for the result of the scan;
        // if it is still 0 afterwards, the run counts as linear.
        nonlin_flag = 0;
        if (sda_nint(v) == 1) {
          model::scan_se_word3();
          linear = nonlin_flag == 0;
        } else {
          linear = true;
        }
        break;
      case 13: s.maxit = sda_nint(v); break;
      case 14: s.permode = sda_nint(v) - 1; break;
      case 15: s.maxcop = v / 100.0f; break;
      case 18: values.lh_method = sda_nint(v); break;
      case 20: values.dq_mode = sda_nint(v); break;
      case 24: values.ie_method = sda_nint(v); break;
      case 26: values.magnet_sweep = sda_nint(v); break;
      case 27: values.between_flag = sda_nint(v); break;
      case 29: values.rho_range = v; break;
      case 31:
        values.phi_d = v / 180.0f * kPi;
        values.phi_d_given = true;
        break;
      case 32: values.n_harm = sda_nint(v); break;
      case 33: {
        const auto it = std::find(values.wdg_keys.begin(), values.wdg_keys.end(), sda_nint(v));
        // A 0 or an unlisted number clears the selection, so a following record 34 is dropped
        // instead of changing the winding chosen before. With keys 4 and 7, a record 33 of 7
        // selects position 1, and a record 34 of 30 then stores about 0.524 rad there.
        selected = sda_nint(v) == 0 || it == values.wdg_keys.end()
                       ? -1
                       : static_cast<int>(it - values.wdg_keys.begin());
        break;
      }
      case 34:
        if (selected >= 0) values.wdg_angles[static_cast<std::size_t>(selected)] = deg_to_rad_f(v);
        break;
      default: break;
    }
  });
  // Done after the last record because record 13 may follow record 12 and would overwrite the 1.
  if (read == SdaFile::Read && linear) s.maxit = 1;
  return read;
}

SdaFile read_standard_data_ana(SdaAnaValues& values) {
  const std::string name = io::file_name_curdir("SDA");
  MachineParam& m = *state().base.machine;
  return read_sda_records(name, [&](int key, float v) {
    switch (key) {
      case 101: values.l_definition = sda_nint(v); break;
      case 102: values.remove_mutual = sda_nint(v); break;
      case 103: values.ask = sda_nint(v); break;
      case 104: values.end_leakage = v; break;
      case 105: values.max_power = v; break;
      case 106: values.beta = deg_to_rad_f(v); break;
      // Converted here, while the skew angle of record 107 stays in degrees because calc_skew_vals
      // converts it itself.
      case 107: m.skew_angle = v; break;
      case 108: m.nskew = sda_nint(v); break;
      case 109: m.num_par_wdgs = static_cast<float>(sda_nint(v)); break;
      case 110: values.turns_per_coil = v; break;
      case 111: values.fill_factor = v; break;
      case 112: values.rel_length = v; break;
      case 113: values.conductivity = v; break;
      case 114: m.speed = v; break;
      case 115: values.max_current = kSqrt2F * v; break;
      case 116: m.arm_length = v; break;
      default: break;
    }
  });
}

}  // namespace quelm::calc
