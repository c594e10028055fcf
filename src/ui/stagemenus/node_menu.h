// The node menu of the stage NODE: single nodes picked in the graphics window are shown (in the
// mask and as a row of the text bar), given another condition kind with its potential or
// periodic partner, moved or deleted. QUIT / RETURN reads the model file back, SAVE / RETURN
// writes it and the parameter file.
#pragma once

#include <array>
#include <string>

namespace quelm::ui {

// `fem_node`: the menu on the mask MFNODE, until QUIT or SAVE / RETURN.
void fem_node();

// The twelve cells of the node info row: labels and values alternating, the unit of a value at
// the start of the label after it; by problem type (4 mechanical, 5 thermal, else potentials)
// and coordinate system (2 polar: r in mm and phi in degrees). Each cell 255 characters.
std::array<std::string, 12> node_info_cells(float coord1, float coord2, float value_re,
                                            float value_im, int choice, int key, int problem_type,
                                            int coord_system);

// `show_node_info`: draws (show flag > 0) or clears the node info row of the text bar; the
// scratch segment is the open segment afterwards.
void show_node_info(float coord1, float coord2, float value_re, float value_im, int choice,
                    int show, int key);

// The new place (x, y, cartesian metres) of a node would turn one of its elements inside out
// or flat: the key of the first such element, else 0.
int element_turned_by_move(int node, float x, float y);

}  // namespace quelm::ui
