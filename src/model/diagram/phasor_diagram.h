// The phasor diagram of a synchronous machine's operating point: arrows given by their start and
// end points in the phasor plane, each with a label and a colour, scaled to the window, centred,
// and labelled near their tips. It fills the graphics window on its own.
#pragma once

#include <span>
#include <string>

namespace quelm::model {

// Draws the n vectors (start (xs, ys), end (xe, ye)) after a fresh start of the pictures, in
// the window -1 .. 1.5 by -1 .. 1; the four arrays come back scaled (without the centring
// shift). The range takes in at least the first three vectors. Vectors shorter than 0.01 after
// scaling get neither arrow nor label; colours are taken by their absolute value. Nothing is
// drawn when all vectors lie on one height (y extent 1e-6 or less). The caller's window and
// viewport are restored. Nothing while graphics are off.
void draw_phasor_diagram(std::span<float> xs, std::span<float> xe, std::span<float> ys,
                         std::span<float> ye, int n, std::span<const std::string> labels,
                         std::span<const int> colours);

}  // namespace quelm::model
