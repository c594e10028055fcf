// Arrows of element vector quantities in the model picture: the magnetisation arrows of a
// superelement (one per element where the vectors differ, else one at its centre), the arrow
// of one element at its centre, and an arrow for a vector given at a point. Nothing while
// graphics are off.
#pragma once

namespace quelm::model {

// `draw_ele_vectors`: the remanence arrows of superelement `se`, all scaled alike: the
// reference is the largest remanence of the model's magnets (at least the superelement's own
// largest), drawn max(window width, height) / 30 long. A negative scale_sign forces the single
// arrow, kind above 4 one arrow per element (every second one for radial magnets with kind 5
// and above); `avoid` is a colour the arrows do not take; (x, y), when not (0, 0), a point
// whose element gives the single arrow where the centre's element has none to show. True when
// the superelement has vectors to show (and graphics are on).
bool draw_ele_vectors(int se, float scale_sign, int avoid, float x, float y, int kind);
// The same with scale sign 1, no colour to avoid, no point and kind 0.
void draw_ele_vectors(int se);

// Co-system code of draw_ele_arrow: (e1, e2) radial and tangential.
inline constexpr int kArrowPolar = 2;

// `draw_ele_arrow`: the arrow of (e1, e2) at the centre of element `key`, |v| S / R long, its
// head 0.25 S long (the whole arrow when shorter) and 0.3 of the head length wide. A reference
// R below 1e-5 becomes this arrow's |v|; a colour other than the background is stepped away
// from `avoid`. Vectors below 1e-5 draw nothing.
void draw_ele_arrow(int key, int type, float e1, float e2, float& reference, float scale,
                    int& colour, int avoid, int cosys);
// The arrow of an element's magnetisation (m1, m2) with reference `reference` and length
// `length`, in the element-vector colour.
void draw_ele_arrow(int element_key, int type, int se, float m1, float m2, float reference,
                    float length);

// `draw_point_arrow`: an arrow of length |v| s at (x, y); its head 0.15 L long and 0.06 L
// wide on each side up to L = 1, fixed at 0.15 and 0.06 beyond. Leaves the line width at
// 18000.
void draw_point_arrow(float x, float y, float vx, float vy, float s, int colour);

}  // namespace quelm::model
