// The commutator current file (extension cmm) of the commutator-machine simulations: the
// windings that carry the armature current, their phase shifts, the period and skew of the
// movement and further windings of the run.
#pragma once

#include <string>

namespace quelm::calc {

// `read_com_file`: reads the file (found by `find_data_file` as a commutator file) and sets its
// NW windings and M extra windings up as rows of `multi_wdg_tab` (key, amplitude = real current,
// kind 7, turns, phase) and of `loss_state().shape_setup` (colour; `extra_count` M); the period
// and skew go to the machine data. A file that ends among the phase angles or at the period is
// taken in the older layout: period, skew angle, skew steps. Returns 0, 1 a file error (message
// in `message` and on the message line: among them a phase, period or skew that is not finite,
// with its line; skew steps that are no count; more windings than a run takes, refused before
// the keys of the further ones are read), 2 no windings in the model, or the status of the
// file search. Nothing of a refused file is taken.
[[nodiscard]] int read_com_file(std::string& file_name, std::string& message);

}  // namespace quelm::calc
