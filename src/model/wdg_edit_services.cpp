#include "model/wdg_edit_services.h"

namespace quelm::model {

// The material words and the external-source records of the model editing are not part of
// this build yet; mode 0 gives the values that a cleared winding has.
void clear_wdg_material(int mode, int key, float& value_1, float& value_2) {
  (void)key;
  if (mode != 0) return;
  value_1 = 1.0f;
  value_2 = 1.0f;
}

void def_wdg_ext_source(int mode, int key, std::array<int, 2>& ints, std::array<float, 3>& reals) {
  (void)key;
  if (mode != 0) return;
  ints.fill(0);
  reals.fill(0.0f);
}

}  // namespace quelm::model
