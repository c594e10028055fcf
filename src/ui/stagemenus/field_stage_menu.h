// The field stage of the main menu (FIELD): the model prepared for a calculation (undo copy,
// magnetisation curves, iteration limits, the mesh quality in the protocol), then the menu of
// the field mask of the problem type: options and the element whose flux density is watched,
// a single calculation, a multiple calculation, the remanence left by a magnetising field,
// flux lines, the diagrams of a multiple calculation, and QUIT (the model as on entry) or SAVE
// (the model file written). The mechanical and thermal problems run their own field menus.
#pragma once

#include <string>

namespace quelm::ui {

// The words of the field menu that the main routine keeps between its visits: the item
// proposed at the next entry (CALONE at first), and the two words handed on to the
// multiple calculation.
struct FieldStageWords {
  int item = 2;
  int words = 1;
  int word2 = 2;
};

// `fem_field`: the stage until QUIT or SAVE. On return the item is CALONE after a single
// calculation, CALMAG after a remanence calculation, else as on entry; `calc_flag` is 2 when a
// multiple calculation was started, else 0.
void fem_field(FieldStageWords& words, int& calc_flag);

// The protocol line of the mesh test: "Mesh quality [%]= (Element Ri/Ra < 0.15)", two blanks
// and 100 x `quality` as F7.3, 70 characters wide.
std::string mesh_quality_line(float quality);

}  // namespace quelm::ui
