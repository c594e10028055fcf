// The symbols of every superelement drawn over the model: current-direction marks and the
// arrows of the element vectors.
#pragma once

namespace quelm::model {

// Draws the symbols of every superelement in one of the modes (1 current marks, 2 element
// vectors, 3 and above both). Not built in this version: it draws nothing.
void draw_all_se(int mode);

}  // namespace quelm::model
