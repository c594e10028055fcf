// The creators of the standard data file: when a reader finds none, it writes one with the
// present values and defaults, for the user to edit for the next run. Two variants under the
// same name: the Ld/Lq identification with the input data of the analytic design program
// VELTOR, and the rotor identification. Lines (sda_records.h):
//
//   "013" TAB "Maximale Anzahl an Iterationen......................:" TAB "300"
//   "#007" TAB "Mittlerer Luftspaltradius.......................[mm]:" TAB "  0.40500E-01"
//
// values in I1, I3, I4 or E13.5 (a value too wide for its form is a row of asterisks, which
// the readers skip); a number written with "#" is a comment line no reader takes. The VELTOR
// labels are written without umlauts and without a degree sign, as they always were.
#pragma once

#include <string>

#include "calc/ident/template/standard_data_readers.h"

namespace quelm::calc {

// `write_sda_file`: the VELTOR variant, from `values` (current, angle and method settings, the
// winding list) and the program-wide values (`multi_ctrl` beta range and steps, `fc_radius` in
// metres under "#007", pole pairs, poles and slots of `machine_param`, `MAXIT`, `permode` + 1,
// 100 `maxcop`). Record 1 carries the effective value of `values.imax`, as the reader takes
// it. Every listed winding gets its magnetic axis (`calc_wdg_axis`) into `values.wdg_angles`
// (rad), written in degrees under 034 after its key under 033. Replaces an existing file;
// false when it cannot be created (the reason is on the message line).
bool write_sda_file(const std::string& name, SdaIdentValues& values);

// `write_sda_file_t`: the rotor identification variant, from the arguments and the
// program-wide values (`fc_radius` in millimetres under 007, the first beta of `multi_ctrl`,
// the machine and solver values) and the defaults of the analytic and ladder-network keys.
bool write_sda_file_t(const std::string& name, int n_rho, float i_max, int ask_user, int rho_nz);

}  // namespace quelm::calc
