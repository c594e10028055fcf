// The model drawing is not built yet: the routines keep their places in the callers and
// return at once.
#include "ui/model_drawing.h"

namespace quelm::ui {

void draw_symbol(float, float, int, int) {}

void draw_ele_fill_se(int, int) {}

void draw_ele_fill(int, int, int, int) {}

void draw_se_fill(int, int, int, int) {}

void draw_se_hatch(int) {}

void draw_ele_arrow(int, int, int, float, float, float, float) {}

void redraw_pictures() {}

void redraw_pictures_plain() {}

}  // namespace quelm::ui
