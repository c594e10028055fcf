#include "model/draw/se_symbols_drawing.h"

namespace quelm::model {

void draw_all_se(int) {}

}  // namespace quelm::model
