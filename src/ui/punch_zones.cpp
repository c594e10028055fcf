// Stand-in until the punching zones are built: no table exists, so there is nothing to free.
#include "ui/punch_zones.h"

namespace quelm::ui {

void free_punch_zones() {}

}  // namespace quelm::ui
