// The step and the number of positions of a multi-position run, taken from the elements of the
// air-gap band along the move path or from the requested count; the periodicity of slots and
// poles; the start reluctivity of the nonlinear iron of an element list; and the test whether a
// path's first segment crosses the band.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::calc {

// Most positions of a run; the count modes that would give one more are capped here.
inline constexpr int kMaxRunPositions = 800;

// What `calc_move_steps` measured and derived.
struct MoveSteps {
  float range = 0.0f;    // in/out: rotation end angle (rad), translation travel (m, signed)
  float step = 0.0f;     // out: rotation angular step (rad); translation step along x (m)
  float step2 = 0.0f;    // out: translation step along y (m); 0 for a rotation
  float size_r = 0.0f;   // out: largest edge extent in the first co-ordinate (radius)
  float size_phi = 0.0f; // out: largest edge extent in the second co-ordinate (angle)
  int status = 0;        // out: 0, or 1 when a zero element width leaves no step
};

// `calc_move_steps`: measures the first quadrilateral among the first count - 1 traced band
// elements (edge extents in the model's co-ordinates, doubled for eight-node elements; the
// warning "Aspect ratio of elements on move path > 2.7" at row 24 for a stretched element) and
// derives the step and `num_move_pos` of `multi_ctrl` from the requested count (`mesh_steps`
// 0) or from whole element widths along the travel (otherwise; a requested step size
// `st_size_move` is rounded to whole widths). Reads the movement kind, X2/X1 (`range_phi`,
// `phi_start`), `move_start`, `st_size_move` and the movement period (a run without its own
// range takes the period as its range, in radians or metres). At most 800 positions:
// the count modes that would give 801 are capped. A rotation whose band elements have no
// angular width leaves the step and the count as they were and sets status 1; so does a list
// without a quadrilateral (with status 0), and a translation when `enabled` is 0.
void calc_move_steps(std::span<const std::int32_t> elements, int count, int enabled,
                     int mesh_steps, MoveSteps& m);

// `calc_lcm_steps`: the least common multiple of the slots and twice the pole pairs found by
// stepping both up to 400; the pole pairs when the slot stepping passes 400 without a match,
// the slots when it ends exactly at 400; the pole pairs for a count below 1.
[[nodiscard]] int calc_lcm_steps(int slots, int pole_pairs);

// `set_iron_reluct_list`: every element of the list in a superelement with a magnetisation
// curve whose relative reluctivity is below 0.2 in magnitude starts from 1/15 (the first value
// with its old sign, the second value positive).
void set_iron_reluct_list(std::span<const std::int32_t> elements);

// `check_path_cuts_elements`: 1 when the first segment of the path (more than 2 points) crosses
// an edge of an element of the list, else 0; the crossing is marked (symbol 3, colour 1).
[[nodiscard]] int check_path_cuts_elements(std::span<const std::int32_t> elements, std::span<const float> px,
                                           std::span<const float> py);

}  // namespace quelm::calc
