#include "model/draw/cad_exchange_menu.h"

#include "grf/view_hooks.h"

namespace quelm::model {

// The contour export reads the layout the contour drawing left in the drawing work.
int fem_cadex(int mode, std::span<const std::int32_t>, std::span<const std::int32_t>, int) {
  return grf::view_hooks().cad_exchange(mode);
}

}  // namespace quelm::model
