// A rectangle of the model picked with the pointer.
#pragma once

namespace quelm::model {

// `locate_window`: two pointer picks (`locate_rph`) give the rectangle xmin .. xmax,
// ymin .. ymax, whose outline is drawn at once. `key` is the key that ended the picks; the
// full stop (46) after either pick ends without a rectangle, the outputs keeping their values.
void locate_window(float& xmin, float& ymin, float& xmax, float& ymax, int& key);

}  // namespace quelm::model
