// The forms of the rotor identification's Ld/Lq tables (`rotid_state`) that the fast analytic
// calculation asks for, made in place, with the folds and definitions of the load tables
// (calc/ident/template/l_definitions.h) over the beta steps of `multi_ctrl` (evenly from the first to
// the last angle) and the currents of `cur_list`.
#pragma once

namespace quelm::calc {

// `subtract_mutual_t`: the cross inductances folded into the d and q inductances at every beta
// step and current 1 .. n_cur, over all order slots (`fold_mutual_point`); M, Mh and Ieq 0
// afterwards.
void subtract_mutual_t(int n_cur);

// `redefine_ld_t`: definition 2 (the magnet flux of every beta step that of its first current)
// or 3 (that of the beta step at 0 degrees, else 180) of the main field, order slot 1
// (`convert_l_definition`); other definitions change nothing. Returns 1 with
// " Values for beta=0 not calculated " on the message line when definition 3 finds no such
// step, the tables unchanged; else 0.
[[nodiscard]] int redefine_ld_t(int definition, int n_cur);

}  // namespace quelm::calc
