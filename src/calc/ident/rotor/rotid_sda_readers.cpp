/*
 * Reads the standard data file in the current directory, each reader picking its own range of keys
 * and passing over the others. Values go partly to the caller's structure and partly straight into
 * shared program state, so a key absent from the file leaves the earlier setting standing, except
 * for the number of orders, which is reset first.
 */
#include "calc/ident/rotor/rotid_sda_readers.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/rotor/rotid_state.h"
#include "calc/ident/template/sda_file_writers.h"
#include "calc/ident/template/sda_records.h"
#include "calc/solver/solver_control.h"
#include "io/files/dir_file_names.h"
#include "io/files/dir_search.h"
#include "model/db/model_scans.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {

namespace rotid_sda_readers_detail {

// Harmonic orders the keys 202..212 give.
constexpr int kSdaOrders = 11;

}  // namespace rotid_sda_readers_detail

using namespace rotid_sda_readers_detail;

SdaFile read_standard_data_t(RotidSdaValues& values) {
  const std::string name = io::file_name_curdir("SDA");
  if (!io::file_found(name)) {
    // A missing file is created from the values the caller passed in, which stay unchanged and so
    // act as the defaults.
    write_sda_file_t(name, values.n_rho, values.i_max, values.ask_user, values.rho_nz);
    return SdaFile::Missing;
  }
  MachineParam& m = *state().base.machine;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  SolverControl& s = *state().calc.solver;
  int& nonlin_flag = state().base.control->nonlin_flag;
  bool linear = false;
  const SdaFile read = read_sda_records(name, [&](int key, float v) {
    switch (key) {
      case 1: values.i_max = v; break;
      case 3: mc.first_beta = v; break;
      case 6: values.n_rho = sda_nint(v); break;
      // The file holds millimetres, the program metres: 45 becomes 0.045.
      case 7: m.fc_radius = v / 1000.0f; break;
      case 8: m.num_pol_pair = sda_nint(v); break;
      case 9: m.npols_gen = sda_nint(v); break;
      case 10: m.tot_num_slot = sda_int_part(v); break;
      case 11: values.ask_user = sda_nint(v); break;
      case 12:
        // The flag is cleared before the scan so that a nonzero value afterwards can only come
        // from the scan; without one the model counts as linear even though the file asks for 1.
        nonlin_flag = 0;
        if (v == 1.0f) {
          model::scan_se_word3();
          linear = nonlin_flag == 0;
        } else {
          linear = true;
        }
        break;
      case 13: s.maxit = sda_nint(v); break;
      case 14: s.permode = sda_nint(v) - 1; break;
      // Percent to fraction: 5 becomes 0.05.
      case 15: s.maxcop = v / 100.0f; break;
      case 27: values.rho_nz = sda_nint(v); break;
      case 29: values.k_slots = v; break;
      default: break;
    }
  });
  // Set after all records are read, because key 13 may follow key 12 and would overwrite the
  // single iteration of a linear model.
  if (read == SdaFile::Read && linear) s.maxit = 1;
  return read;
}

SdaFile read_standard_data_ana_t(RotidAnaParams& ana) {
  MachineParam& m = *state().base.machine;
  return read_sda_records(io::file_name_curdir("SDA"), [&](int key, float v) {
    switch (key) {
      case 101: ana[15] = v; break;
      case 102: ana[16] = v; break;
      case 104: ana[0] = v; break;
      case 107: m.skew_angle = v; break;
      case 108: m.nskew = sda_nint(v); break;
      case 109: m.num_par_wdgs = static_cast<float>(sda_nint(v)); break;
      case 110: ana[8] = v; break;
      case 114: m.speed = v; break;  // 1/min, as the machine data hold it
      case 116: m.arm_length = v; break;
      default: break;
    }
  });
}

SdaFile read_standard_data_ow_t() {
  RotidState& r = rotid();
  // Without key 201 no orders remain from an earlier read. Old nu_order entries are not cleared,
  // so only the first n_orders count.
  r.n_orders = 0;
  const SdaFile read = read_sda_records(io::file_name_curdir("SDA"), [&](int key, float v) {
    if (key == 201) {
      r.n_orders = std::clamp(sda_nint(v), 0, kSdaOrders);
    } else if (key >= 202 && key <= 212) {
      // Orders are stored from index 1: key 202 goes to 1 and key 212 to 11, so the array needs 12
      // places and index 0 stays untouched here.
      r.nu_order[static_cast<std::size_t>(key - 201)] = sda_nint(v);
    }
  });
  return read;
}

}  // namespace quelm::calc
