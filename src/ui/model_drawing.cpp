// The model drawing is not built yet: the routines keep their places in the callers and
// return at once.
#include "ui/model_drawing.h"

namespace quelm::ui {

void draw_symbol(float, float, int, int) {}

void draw_ele_fill_se(int, int) {}

void draw_ele_fill(int, int, int, int) {}

}  // namespace quelm::ui
