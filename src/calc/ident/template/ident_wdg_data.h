// Winding and machine data that the identification drivers derive from the model itself: the
// winding keys, the winding currents, the slot count from the winding layout, the field
// winding, the pole pitches of the air-gap ring and the divisions of the air-gap mesh with the
// cogging order they suggest.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::calc {

// `all_wdg_keys`: the keys of all windings in winding-cursor order; returns their number.
int all_wdg_keys(std::vector<std::int32_t>& keys);

// `set_wdg_curr_rec`: winding `key` gets the current `value` (A; its second component is kept)
// and its coil sides the current densities that follow (`set_wdg_curdens`).
void set_wdg_curr_rec(float value, int key);

// `zero_wdg_currents`: every winding gets the current 0; the keys as `all_wdg_keys` gives them.
int zero_wdg_currents(std::vector<std::int32_t>& keys);

// `calc_num_slots`: the slots on the full circle from the coil-side centres of all windings:
// 2 pi over the largest angular step between neighbouring centre angles (sorted, no step round
// the end), rounded. 0 when fewer than two distinct angles give no step.
[[nodiscard]] int calc_num_slots();

// Statuses of `find_field_winding` (those of `find_radial_odd_winding`).
inline constexpr int kFieldWdgFound = 1;
inline constexpr int kFieldWdgNone = 0;
inline constexpr int kFieldWdgTooFew = -1;  // fewer than three windings with coil sides

// `find_field_winding`: the winding whose coil sides lie alone on their side of the air-gap
// circle of `airgap_radius` (m), the innermost or else the outermost winding by the mean radius
// of its coil-side centres; with the radius 0 the one that lies 1000 times farther from its
// neighbour than the other end's pair. `key` is 0 unless the status is kFieldWdgFound.
void find_field_winding(int& status, int& key, float airgap_radius);

// The pole pitches that the mesh across the circle of `radius` (m) spans, of
// `pitches_on_circle` on the whole circle: a whole ring spans them all, a sector its share
// (its angle from the widest opening between the nodes of the elements across the circle),
// at least 1. 0 when no element crosses the circle or no pitch count is given.
[[nodiscard]] int airgap_ring_pitches(float radius, int pitches_on_circle);

// `calc_airgap_divisions`: from the inner-side nodes of the elements across the force-path
// circle (`fc_radius`) over the first pole pitch, `n_el` = 2p x (divisions per pole pitch, pi
// over the largest step between electrical node angles) and `order` = gcd(2p n_el,
// lcm(Q, 2p)) with Q = `tot_num_slot`. Both 0 when fewer than two node angles remain or they
// give no step; `order` 0 without a slot count (Q < 1).
void calc_airgap_divisions(int& order, int& n_el);

}  // namespace quelm::calc
