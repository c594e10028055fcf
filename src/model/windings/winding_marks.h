// Marks of the winding regions and of the magnets for the transient evaluations of the motor
// menu.
#pragma once

namespace quelm::model {

// `mark_wdg_nodes`: the type word of every subregion of every winding set to 2 (the
// subregions whose flux linkage is evaluated carry 1 or 3; current-fed ones get 1 again when a
// current is set).
void mark_wdg_nodes();

// `invert_magnetisation`: both magnetisation components of every element of every
// superelement negated (the magnitude kept exactly); elements without magnetisation keep 0.
void invert_magnetisation();

}  // namespace quelm::model
