/*
 * Gives access to the winding state of the run and copies the phase-winding tables out of it and
 * back, together with four counts and steps kept in the machine parameters.
 */
#include "model/windings/winding_tables.h"

#include "base/machine_param.h"
#include "base/program_state.h"

namespace quelm::model {

WindingState& windings() { return *state().model.windings; }

// Copies values, so a later rebuild does not alter what was taken. A table added here must also be
// added to put_back, or it keeps the values of the rebuild.
PhaseWindingTables PhaseWindingTables::take() {
  const WindingState& ws = windings();
  const MachineParam& mp = *state().base.machine;
  PhaseWindingTables t;
  t.coil_sides_ = ws.coil_sides;
  t.saved_ = ws.saved;
  t.wdg_layers_ = ws.wdg_layers;
  t.wdg_slots_ = ws.wdg_slots;
  t.wdg_pitch_ = ws.wdg_pitch;
  t.phase_tabs_ = ws.phase_tabs;
  t.tot_num_slot_ = mp.tot_num_slot;
  t.num_coil_sides_ = mp.num_coil_sides;
  t.num_wdg_layers_ = mp.num_wdg_layers;
  t.phase_wdg_step_ = mp.phase_wdg_step;
  return t;
}

void PhaseWindingTables::put_back() const {
  WindingState& ws = windings();
  MachineParam& mp = *state().base.machine;
  // Only the members taken are overwritten; the rest of WindingState, such as gen and
  // wdg_slot_count, keeps its present values.
  ws.coil_sides = coil_sides_;
  ws.saved = saved_;
  ws.wdg_layers = wdg_layers_;
  ws.wdg_slots = wdg_slots_;
  ws.wdg_pitch = wdg_pitch_;
  ws.phase_tabs = phase_tabs_;
  mp.tot_num_slot = tot_num_slot_;
  mp.num_coil_sides = num_coil_sides_;
  mp.num_wdg_layers = num_wdg_layers_;
  mp.phase_wdg_step = phase_wdg_step_;
}

}  // namespace quelm::model
