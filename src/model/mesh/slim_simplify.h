// The slim-element steps: a flat triangle whose apex lies close to one end of its long side ties
// the apex node to that end node, by handing over a prescribed potential (pass 1) or by coupling
// the two free nodes (pass 2: code 4 and negative partner links naming each other). No node
// moves.
#pragma once

namespace quelm::model {

// Corners of the triangle: A-B its longest side, C the apex (cartesian, metres); len_ab the
// length of A-B; keys of A, B, C. `changed` is set to 1 on a change and never cleared. Returns 1
// when a change was drawn, else 0. `element` serves the drawing only. The relative apex height
// limit is `slim_tolerance` (0.12 by default), in the r-z system as well.
int slim_simplify_lin(double xa, double ya, double xb, double yb, double xc, double yc,
                      double len_ab, int key_a, int key_b, int key_c, int& changed, int pass,
                      int element);
// The same for a second-order triangle, with the middle nodes of the sides B-C (key_m1) and
// C-A (key_m2); the relative apex height limit is 0.17.
int slim_simplify_quad(double xa, double ya, double xb, double yb, double xc, double yc,
                       double len_ab, int key_a, int key_b, int key_c, int key_m1, int key_m2,
                       int& changed, int pass, int element);

}  // namespace quelm::model
