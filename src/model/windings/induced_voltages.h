// The voltages a time-harmonic field induces in the windings fed by their current: its flux
// evaluation (`lua_flux_winding_wk`) keeps them in the winding's voltage pair, which for such a
// winding holds nothing else. They belong to that field and go with it.
#pragma once

namespace quelm::model {

// Whether winding `wb` is fed by its current (the kind of its first coil side), so that its
// voltage pair holds the voltage the field induces; false for a key without coil sides.
bool winding_current_fed(int wb);

// The field held is replaced by a static one or by that of a run in time: a time-harmonic field
// held (`harmonic_solution`) goes, and with it the voltages it induced in the windings fed by
// their current (0: a static field induces none). The voltages of the other windings are data
// of the model and stay.
void leave_harmonic_field();

}  // namespace quelm::model
