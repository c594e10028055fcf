#include "model/templates/template_window.h"

namespace quelm::model {

void set_window_sector(int, int, float, float, float) {}

void set_window_shifted(int, const float*, const float*, int) {}

}  // namespace quelm::model
