// The pages of the multiple calculation (masks MFMULTI, MFMULTIS of polar models, MFMULT_Z of
// r-z models, the magnet, flux and voltage variants and MFMULTSS / MFMULTS of transient
// problems): the variation of the excitation, the base value of a picked region, the additional
// flux calculations, the movement and the path options; and the motion pages of the drivers
// that run over positions. Each routine works on the mask the caller has loaded (except
// `multi_base_value`, which chooses the variant of the region) and keeps what is edited in
// `multi_ctrl`, `machine_param` and the magnet data.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

namespace quelm::calc {
struct MultiWdgTab;
}  // namespace quelm::calc

namespace quelm::ui {

// The movement modes of `multi_ctrl` `move_action`.
inline constexpr int kMoveRotate = 0;
inline constexpr int kMoveTranslate = 1;
inline constexpr int kMoveTime = 2;  // the currents of a waveform over time, nothing moves
inline constexpr int kMoveNone = 3;

// The positions a page offers: the run takes at most 800 positions, so 799 moves.
inline constexpr int kMaxMovesOffered = 799;
// The current steps a run takes, and its result columns (sources and additional fluxes).
inline constexpr int kMaxCurrentSteps = 16;
inline constexpr int kMaxResultColumns = 50;

// `motion_param`: magnet, machine and movement data of a run over positions; the number of
// moves, the action and the displacements are edited, the range of the movement follows.
void motion_param();
// `motion_param_1000`: the same without the presets of the displacements and without touching
// the range of the movement; the first displacement is edited also for a rotation. Sound
// behaviour: its number of moves is held to the same 799 (" Max. No. of moves <= 800 "), not
// to 999: the position tables of every run hold 800 positions, and a page that took 999 would
// hand the load run a count it cannot solve.
void motion_param_1000();

// `multi_variation_param`: the variation page (movement, variation mode, steps or list values,
// machine data, period). `flag` 1 edits the variation mode, 2 leaves the number of steps as
// set. False when the page ended on pole pairs below 1 (pole pairs are then 0).
bool multi_variation_param(int flag);
// `multi_base_value`: the base value of the region just picked, on the page of its subregion
// type (1 and 3 currents, 2 fluxes, 4 voltages, 6 magnets; the r-z variants in r-z models).
void multi_base_value(int subregion_type);
// `multi_flux_count`: the number of additional flux calculations, edited until the sources and
// the additional fluxes fit into the run's result columns.
void multi_flux_count(int& numflx);
// `multi_flux_region_type`: the kinds of the first and second region of a flux calculation
// (kind codes 7 winding, 6 subregion, 5 superelement, 1 element, 0 node, 11 the vector
// potential 0, 30 the induction).
void multi_flux_region_type(int& first_code, int& second_code, int numflx, int nsteps);
// The entities of one flux calculation of the kinds `first` and `second` that
// `multi_flux_region_type` returned: the entity of the first kind at a point picked with the
// pointer (the node near it, the element there, or the outermost region above it) and, for a
// pair of nodes or elements, the second one at a second point, each with the kind found.
// `point` picks the next point (false: the picking ends); `again` answers a point where nothing
// of the kind lies (false: the picking ends). False when the picking ended.
struct FluxRegionPick {
  bool pair = false;
  std::array<int, 2> kind{}, key{};
  std::array<float, 2> x{}, y{};
};
bool pick_flux_region(int first, int second,
                      const std::function<bool(float& x, float& y, int& key)>& point,
                      const std::function<bool()>& again, FluxRegionPick& picked);
// The picked region as flux region `at` of the run's winding tables: both kinds and keys and
// the two points; the second point of a single entity is its first with `repeat_single`, else
// the picked second point (0, 0).
void store_flux_region(calc::MultiWdgTab& w, std::size_t at, const FluxRegionPick& picked,
                       bool repeat_single);
// `multi_show_param` and `multi_show_variation`: the machine data, and the variation with the
// machine data, shown only.
void multi_show_param();
void multi_show_variation();
// `multi_move_param`: the movement page (number of moves, rotation angles or displacements).
void multi_move_param();
// `input_path_mode`: the options of a path: kind 0 any path, 1 or -1 a closed path, below 0
// shown only; `point_count` the points of the existing path.
void input_path_mode(int kind, int point_count);

}  // namespace quelm::ui
