// The CAD model menu (`cad_model_menu`, mask MFCADPA1, "*** CAD Models & Simulation  ***"): a
// whole machine built from templates (stator and rotor slots, magnets, holes, windings,
// material and FE control data, magnetisation curves, user models) and its calculations
// started, every action appended to the model script while one is requested. Its machine data
// panel takes the slots and poles and gives the simulated section, the cogging periods and the
// skew angle.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::ui {

// The simulated section of a machine of `slots` slots and `poles` poles (2p), starting from the
// stored number of simulated poles: the poles and slots in the model and the cogging periods
// (least common multiple of the slots and the poles).
struct MachineSection {
  int poles = 0;
  int slots = 0;
  int cogging_periods = 0;
  bool operator==(const MachineSection&) const = default;
};
MachineSection machine_section(int slots, int poles, int stored_poles);

// The skew angle (degrees) of `steps` skew steps over one cogging period: 360/c, times
// (s - 1)/s for s > 1; 0 above 60 degrees and for c = 0.
double skew_angle_of(int cogging_periods, int steps);

// The machine data panel on MFCADPA1: shown, edited, stored in `machine_param`, and the block
// of the basic model parameters (20, 8) "basic_modpar" filled.
void machine_data_panel();

// The end-winding leakage step of the winding input: " Calculate End-Winding leakage
// inductance  ?" (Yes proposed); Yes lets the user choose the leakage model (mask WDLEAK) and
// runs the template dialog of "leak_tooth_wind" (13, 12), "leak_dist_wind" (13, 11) or
// "leak_evol_wind" (13, 10). The entry of the macro whose dialog ran, 0 for none; MFCADPA1
// is loaded again.
int winding_leakage_step(int& mode, model::TplPar& par, model::TplGpar& gpar,
                         model::TplIpar& ipar);

// The menu. group and entry: the macro run last (1, 1 on entry); previous group and entry:
// the selection recorded before (the sub-menus compare with them); menu item: 1 on entry;
// winding flag: 1 after a winding input without error; joined flag: 1 once stator and rotor
// are joined across the air gap.
void cad_model_menu(int& group, int& entry, int& previous_group, int& menu_item,
                    int& previous_entry, int& winding_flag, int& joined_flag);

}  // namespace quelm::ui
