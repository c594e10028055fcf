// The windings of a time-stepping run: the list of windings recorded at every step, the
// resistance of each winding (current formulation) and the winding groups (open, star, cage)
// with their members in circuit order.
#pragma once

#include <string>
#include <vector>

namespace quelm::ts {

inline constexpr const char* kTsNoWindingsMsg = "This model has no windings";
inline constexpr const char* kTsCageErrorMsg = "Error in cage definition";

// `get_wdg_list_ts`: the keys of all windings in cursor order. Status 1 "This model has no
// windings" (also on the message line) when there is none; `message` is the 60-character text
// padded to `message_length`.
[[nodiscard]] int get_wdg_list_ts(int& n_rec_wdg, std::vector<int>& rec_wdg, std::string& message,
                                  int message_length);

// `get_wdg_resist_ts`: the list as above, R_W of every listed winding and, for a voltage-fed
// bar winding, R1bar = R_W S_W L_1 / A_1 from the bar elements of the conductor set-up (L_1
// `ts_strand_length` of its first), into `ts_system()`.
int get_wdg_resist_ts(int& n_rec_wdg, std::vector<int>& rec_wdg, std::string& message,
                      int message_length);

// The fill factor f of a conductor superelement for the time stepping: one that was never
// given (0 or below, as a superelement marked by def_new_bar keeps it) counts as 1, the whole
// area conducting, as the time-harmonic solution takes every conductor.
double ts_conductor_fill(int se);

// The conductivity a conductor superelement has in the time step (S/m): its conductivity times
// its fill factor, as its conductance matrices, its bar circuit and its element current
// densities take it (its relative length scales its reluctivity, not its conductivity).
double ts_conductivity(int se);

// The mean length of a turn over superelement `se` (m): the iron length, in an r-z model 2 pi
// times the mean radius of its section (`turn_length` over its elements' areas).
double ts_mean_turn_length(int se);

// The turn length (m) at the centre of element `ele`: `turn_length` at its radius.
double ts_element_turn_length(int ele);

// The turn length of strand j (from 1: a bar element of the current formulation's set-up) of
// voltage-fed bar winding w over the mean turn length of its bar, 1 without such a strand: the
// strand's resistance is R_W S_W / A_j times it, its own section along its own length (in an
// r-z model a ring of 2 pi r, so that its strands side by side have the ring's conductance,
// the sum of sigma f A_j / (2 pi r_j)).
double ts_strand_length(int w, int j);

// The superelements of subregion `sr` that conduct in the time step (in use, `ts_conductivity`
// above 0), in the subregion's order; none for a subregion out of range.
std::vector<int> ts_conducting_ses(int sr);

// The conductance (S) of one turn of a massive conductor, subregion `sr`: its elements side by
// side, the sum of sigma f a / L of its conductor elements (a the element's area, L its turn
// length). A ring's voltage U drives sigma f U / L in each of them at rest.
double ts_massive_conductance(int sr);

// `calc_wdg_resist`: the resistance of winding `key` in ohms: subregions in series, their
// superelements in parallel, R = 1 / sum(sigma f A / (g N^2 l)), l the mean turn length. A
// subregion whose superelements lack turns, length or relative length adds nothing.
float calc_wdg_resist(int key);

// `def_wdg_groups_ts`: the groups of the model in group-table order with their windings (a
// cage in ring order along the successor keys of its windings), then one open group "dummy"
// for the windings of no group (the one a run before made, empty now, when there is one; an
// empty "dummy" takes no position of its own), and `grp_extra_eq`, into `ts_system().groups`.
// Status 1 "Error in cage definition" for a broken ring; the status of the group creation when
// "dummy" cannot be made.
[[nodiscard]] int def_wdg_groups_ts(std::string& message, int message_length);

}  // namespace quelm::ts
