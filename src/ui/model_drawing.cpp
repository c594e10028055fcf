// The model drawing is not built yet: the routines keep their places in the callers and
// return at once.
#include "ui/model_drawing.h"

namespace quelm::ui {

void draw_symbol(float, float, int, int) {}

void draw_ele_fill_se(int, int) {}

void draw_ele_fill(int, int, int, int) {}

void draw_ele_outline(int, int, int) {}

void draw_marker_cosys(float, float, int, int, int) {}

void draw_pnt_mark(int, float, float) {}

void draw_path_arc(int, float, float) {}

}  // namespace quelm::ui
