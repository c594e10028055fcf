// The voltages a time-harmonic field induces in the windings fed by their current: its flux
// evaluation (`lua_flux_winding_wk`) keeps them in the winding's voltage pair, which for such a
// winding holds nothing else. They belong to that field and go with it.
#pragma once

namespace quelm::model {

// Whether winding `wb` is fed by its current (the kind of its first coil side), so that its
// voltage pair holds the voltage the field induces; false for a key without coil sides.
bool winding_current_fed(int wb);

// The field held is replaced by a static one or by that of a run in time, which reads as such
// whatever problem type is set (`static_solution`); a thermal solution leaves the same, its
// temperatures in the column of the imaginary potential: a time-harmonic field held
// (`harmonic_solution`) goes, and with it the voltages it induced in the windings fed by their
// current (0: a static field induces none). The voltages of the other windings are data of the
// model and stay.
void leave_harmonic_field();

// The field held is replaced by a time-harmonic solution (also that of moving conductors at
// zero frequency, the same coupled system), which reads as such whatever problem type is set
// afterwards.
void take_harmonic_field();

// The model is replaced by one read from its file or by a new one: its field (none for a new
// model) is the one its problem type tells. The file keeps the imaginary potentials of every
// model and no record of a solution at a frequency under the magnetostatic type, so nothing of
// the model before decides how the field reads.
void take_field_of_problem_type();

}  // namespace quelm::model
