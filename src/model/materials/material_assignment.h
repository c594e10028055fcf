// Material assignment to superelements: soft iron with or without a magnetisation curve,
// conductors with a current density, and the pick of the superelements under a point. Every
// setter writes the superelement and, in the same step, the reluctivities of its elements,
// so that a field solution can start at once. While the templates draw a contour sketch
// without mesh (`ndchn_with_nodes` 0) the setters do nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/db/point_search.h"  // kNoMeshAtPointer, kMeshDataError

namespace quelm::model {

// Pick modes of get_se_at_pos. In: -1 only the element's own superelement, 0 or above the
// subregion or winding may be taken. Out: what was returned.
inline constexpr int kPickOwnOnly = -1;
inline constexpr int kPickWinding = 0;    // the superelement of a winding region alone
inline constexpr int kPickOwn = 1;        // the element's own superelement
inline constexpr int kPickSubregion = 2;  // every superelement of the element's subregion
// The pick code that ends pointer input.
inline constexpr int kPickCodeEnd = 46;

inline constexpr std::string_view kNoSeDefined = " No superelement defined ";
inline constexpr std::string_view kNoSeAtPointer = " No superelement at pointer location ";

// The superelements under the point (m). Pick code 46 returns nothing (status 0). No element
// at the point, or a subregion without superelements: the message in a box, status 1.
// At most 4000 keys.
void get_se_at_pos(float x, float y, int pick_code, int& pick_mode, std::vector<std::int32_t>& keys,
                   int& status);

// Soft iron by superelement key: colour, curve key (0 linear; 1 or more marks the model
// nonlinear), relative permeability and relative length (fraction); the short form keeps the
// length. Key 0: " No superelement defined ".
void def_mat_se(int key, int colour, int curve_key, float mu_r, float rlength);
void def_mat_se_short(int key, int colour, int curve_key, float mu_r);

// The same for every superelement under the point (a negative colour keeps each one's
// colour); nothing there: " No superelement at pointer location ".
void lua_def_mat_fm(float x, float y, int colour, int curve_key, float mu_r, float rlength);
// lua_def_mat_fm with the relative length 1.
void def_mat_fm_full(float x, float y, int colour, int curve_key, float mu_r);
// As lua_def_mat_fm, the colour always written and the conductivity (S/m) instead of the
// length.
void set_se_mat_at(float x, float y, int colour, int curve_key, float mu_r, float conductivity);

// Makes the superelement under the point a linear conductor carrying `current` (A) spread
// over its area; a winding region refuses.
void def_cdens_at(float x, float y, float current, int colour);

}  // namespace quelm::model
