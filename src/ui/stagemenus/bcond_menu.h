// The boundary-condition menu of the stage BCOND: a condition kind with its value on the
// boundary nodes between two picked nodes of a boundary loop (two such segments paired for the
// periodic kinds), on the nodes inside a polygon drawn with the pointer, the infinite layer,
// reset, UNDO and the display of the conditions. QUIT / RETURN reads the model file back,
// SAVE / RETURN writes it and the parameter file.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quelm::ui {

// What the menu keeps for the run: the values last entered (magnetic problems in Vs/m, r-z
// models A times r in Vs, thermal problems the temperature in the second value) and its work
// lists.
struct BcondMenuState {
  float bcond_value_re = 0.0f;
  float bcond_value_im = 0.0f;
  std::vector<std::int32_t> bcond_boundary_list;  // the boundary loop through the picked node
  std::vector<std::int32_t> bcond_segment_1;
  std::vector<std::int32_t> bcond_segment_2;
  std::vector<float> bcond_region_x;  // corners of the polygon of Internal B-C
  std::vector<float> bcond_region_y;
};

BcondMenuState& bcond_menu_state();

// The 19-character condition texts the choice fields offer, by problem type (4 mechanical,
// 5 thermal, else magnetic) and coordinate system (mechanical: 0 x-y, else r-phi); choice
// number n stands for condition kind n - 1.
std::string_view bcond_kind_list(int problem_type, int coord_system);

// `fem_bcond`: the menu until QUIT or SAVE / RETURN; also reached from the mechanical loads menu.
void fem_bcond();

}  // namespace quelm::ui
