// The current-direction symbol of the model drawing: a circle about a point with a cross for a
// current in the positive direction, a filled dot for the negative one. The winding drawing
// and the current marks of single superelements draw it.
#pragma once

namespace quelm::model {

// The direction symbol at (x, y) (model coordinates, metres) in the colour of the colour-table
// entry: a circle of radius 0.0033 x (0.8 x width + height) of the model view window; direction
// 1 adds a cross of that half-length (a horizontal and a vertical stroke), -1 a filled circle of
// 0.4 of the radius, any other direction leaves the circle alone. Drawn thick (line width
// 18000), the width set back to 0 and the picture flushed. Nothing while graphics are off.
void draw_dir_symbol(float x, float y, int direction, int colour);

}  // namespace quelm::model
