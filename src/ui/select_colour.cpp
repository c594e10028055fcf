#include "ui/select_colour.h"

namespace quelm::ui {

void select_colour(int mode, int& colour) {
  (void)mode;
  (void)colour;
}

}  // namespace quelm::ui
