// The drawing window of a template: the sector that its generated pitches cover, and the box of
// a cell and its shifted copies along a line (linear-motor templates).
#pragma once

namespace quelm::model {

// `set_window_sector`: frames the ring sector of `generated` pitches (of `total` on the full
// circle) from `start` (rad) between the radii r1 and r2 (m), together with the ends of every
// node chain, with room below the drawing; the window status is dropped.
void set_window_sector(int total, int generated, float start, float r1, float r2);

// `set_window_shifted`: the window of the n key points and their copies shifted `count` - 1
// times by the step from the first point to the second.
void set_window_shifted(int n, const float* x, const float* y, int count);

}  // namespace quelm::model
