// The driving field of a massive conductor (a bar fed by current, and in the transient state
// also a bar fed by voltage) as the last field solution left it in the conductor words of the
// bar's subregion: the bar's current density is
// J = sigma (E - dA/dt), E the same over the whole bar, in V/m (in r-z models 2 pi r E_phi,
// the voltage of one turn round the axis). The current of the bar (A) is no field.
#pragma once

namespace quelm::model {

// E of the subregion `sr` for the field held: a time-harmonic solution (`time_harmonic_field`,
// also that of a magnetostatic problem solved at a frequency) keeps its complex conductor
// unknown u of J = sigma (-j omega A + u) in (volt_re, volt_im); a transient solution
// is real and keeps the subregion's voltage (its flux-change word) in volt_re, the field in
// volt_im (im is 0 then). Zeros for a key not in use and for the other problem types, whose
// solutions give a bar no field.
void bar_driving_field(int sr, float& e_re, float& e_im);

// The transient solution's field E of the bar subregion `sr` (nothing for a key not in use).
void set_bar_field_transient(int sr, float e);

}  // namespace quelm::model
