// The rotor identification's readers of the standard data file ("./<model>.SDA", the numbered
// lines of calc/ident/template/sda_records.h): each reads the whole file and takes the keys of its
// group, the machine and control data (1..29), the analytic part (101..116) and the field
// orders of the ladder networks (201..212). Other keys and unreadable lines are skipped.
#pragma once

#include "calc/ident/rotor/rotid_fast_analytic.h"
#include "calc/ident/template/sda_records.h"

namespace quelm::calc {

// What the finite-element part of the identification keeps in its caller.
struct RotidSdaValues {
  int n_rho = 1;        // 6: rotor angles
  float i_max = 1.0f;   // 1: current, A (as read)
  int ask_user = 1;     // 11
  int rho_nz = 0;       // 27: rotor angle between slot and tooth
  float k_slots = 1.0f;  // 29: turning range, slot pitches
};

// `read_standard_data_t`: the keys 1..29 into `values`, the first current angle of
// `multi_ctrl` (3, degrees), `fc_radius` (7, mm to m), pole pairs (8), poles in the model (9),
// slots (10, integer part), `MAXIT` (13), `permode` (14, file value - 1), `maxcop` (15, percent).
// Key 12 is the calculation mode: 1 automatic (linear when no superelement has a curve), any
// other value linear; a linear run gets `MAXIT` 1 after the file, whatever key 13 said. A
// missing file is written from the present values (`write_sda_file_t`) and nothing is read.
// Read, Missing (created), or Refused (nothing taken; the run is to end).
[[nodiscard]] SdaFile read_standard_data_t(RotidSdaValues& values);

// `ana_param_rec` (rotid_fast_analytic.h): word 1 end-winding leakage inductance (H), word 9
// turns per coil, word 16 definition of L, word 17 subtraction of the mutual inductances.
// `read_standard_data_ana_t`: 101, 102, 104, 110 into `ana` (words 16, 17, 1, 9), the skew
// (107 degrees, 108 sections), parallel branches (109), speed (114, 1/min, as the machine data
// hold it) and iron length (116, mm) of `machine_param`. A missing or refused file changes
// nothing.
[[nodiscard]] SdaFile read_standard_data_ana_t(RotidAnaParams& ana);

// `read_standard_data_ow_t`: key 201 the number of harmonic orders, 202..212 the orders
// `nu_order`(2..12) of `rotid_state`. `n_orders` starts at 0 for every file (no key 201: the
// main field alone) and is held to the 11 orders the keys can give.
[[nodiscard]] SdaFile read_standard_data_ow_t();

}  // namespace quelm::calc
