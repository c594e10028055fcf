#include "ui/model_drawing.h"

namespace quelm::ui {

// The graphics are never on in this build: nothing to draw.
void draw_ele_fill(int, int, int, int) {}

void draw_symbol(float, float, int, int) {}

}  // namespace quelm::ui
