// The drawing of the identified d/q parameters of a PM synchronous machine: Ld and Lq over the
// current angle and over the current, and the magnet flux over the current, from the
// identification grid.
#pragma once

namespace quelm::calc {

// `draw_mot_ident`: pages of diagrams of `ident_grid` for its `n_beta` angle steps and `n_cur`
// current steps (at most 16 each): one diagram of Ld (red) and Lq (blue) over the angle with a
// curve pair per current step; with more than one current step, one diagram per angle of Ld
// and Lq over the current (four to a page, only Lq at an angle of 0) and one page of the
// magnet flux (RMS) over the current, titled "Up-Flux" for a rotor with an excitation winding.
// The hardcopy question follows every page. Nothing while graphics are off or with fewer than
// two angle steps; window and viewport are given back as they were.
//
// The pictures of the characteristics over speed (`characteristics`) show the grid as those
// characteristics use it: Ld and Lq times N^2 and the flux times N for the relative number of
// turns N (`turns`), both curves over the current at every angle, the angle of a generator's
// grid (|beta| > 90) as 180 - beta, the flux titled "PM-Flux RMS" and drawn only when it is
// positive somewhere, and two equal angles beyond 120 degrees on the range [beta - 40, beta].
struct MotIdentDrawing {
  float turns = 1.0f;
  bool characteristics = false;
};
void draw_mot_ident(const MotIdentDrawing& how = {});

}  // namespace quelm::calc
