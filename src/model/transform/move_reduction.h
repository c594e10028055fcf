// The move of one position brought within the period of the model, and the field sources that
// follow it: a sector model only ever turns or shifts by less than one period, and every
// antiperiodic period dropped reverses the magnets and current densities.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// A turn by `angle` (rad) reduced to the period (rad) of a model of `period_kind` (3:
// antiperiodic sides) with `boundary_cuts` cuts at its outer boundary. A model without boundary
// cuts and period 0 is a full ring: the period becomes 2 pi and the angle stays. Otherwise, for
// 0 < period < 2 pi, an angle reaching 0.98 period raises `pitch_counter` and loses whole
// periods until it is below 0.98 period; `polarity` ends -1 when an odd number of antiperiodic
// periods went, else +1. Angles below 0.001 degree are 0. Returns the angle to turn by.
float reduce_rotation(float angle, float& period, int period_kind, int boundary_cuts,
                      int& polarity, int& pitch_counter);

// A shift (dx, dy) reduced to the period (m): the larger component (dy when equal) loses whole
// periods while it exceeds the period less 0.35 `step`; a move backwards (a negative `angle`,
// whose component is the smaller of the two, or with `angle` 0 a negative component) gains whole
// periods while it lies further back than that. Each antiperiodic period negates `polarity`.
// The reduced value replaces dy when dx is 0, or dx when dy is 0; a shift with both components
// keeps them. Period 0: unchanged.
void reduce_shift(float& dx, float& dy, float angle, float period, int period_kind, float step,
                  int& polarity);

// Negates, once per superelement, the current density of the superelements of the listed
// elements whose density exceeds 1e-5 in magnitude.
void negate_current_densities(std::span<const std::int32_t> elements);
// Negates the magnetisation of the listed elements that have one (a component above 1e-5).
void negate_magnets(std::span<const std::int32_t> elements);
// Turns the magnetisation of the listed magnet elements by the angle, reversed for a negative
// sign.
void turn_magnets(std::span<const std::int32_t> elements, float angle, int sign);

// What the sides of the move path hold (the flags of `move_region_sets`).
struct MoveSides {
  std::span<const std::int32_t> inside, outside;
  int inside_magnets = 0, outside_magnets = 0;
  int inside_fewer_windings = 0, outside_fewer_windings = 0;
};

// The sources after a turn by `angle` with the polarity sign: the magnets of the moving side
// turn with it (and reverse for a negative sign), those of the standing side reverse for a
// negative sign, and the current densities of the side with the fewer windings reverse for a
// negative sign (outside ones only while the outer region moves).
void turn_move_sources(const MoveSides& sides, bool outer_moves, float angle, int polarity);
// The magnet part of `turn_move_sources` alone. Called with -angle and the same polarity it
// turns the magnets of a moved model back to the frame of its start position.
void turn_move_magnets(const MoveSides& sides, bool outer_moves, float angle, int polarity);

}  // namespace quelm::model
