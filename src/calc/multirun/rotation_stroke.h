// The stroke of a turning rotor, from its start to its end angle: the one rule by which every
// multi-position run reads the two angles it is given. The stroke asked for runs as asked; an
// end equal to the start gives no stroke and the run covers one period from the start; a run
// that may cover at most one period cuts a longer stroke to one; an end before the start is a
// stroke backwards, which a run refuses.
#pragma once

#include <string>
#include <string_view>

namespace quelm::calc {

struct RotationStroke {
  double start = 0.0, end = 0.0;  // degrees, as the run takes them
  bool one_period = false;        // no stroke given: one period from the start
  bool cut = false;               // beyond one period: cut to one period from the start
  bool backwards = false;         // the end lies before the start: refused
};

// `period` in degrees (360 / pole pairs); `cut_to_period`: the run covers at most one period.
RotationStroke rotation_stroke(double start, double end, double period, bool cut_to_period);

// The refusal of a backwards stroke, with the names under which the caller was given the two
// angles, within the 60 characters of a run's message: "Stroke backwards: m.range_phi 10
// before m.phi_start 30 deg".
std::string backwards_stroke_text(const RotationStroke& s, std::string_view start_name,
                                  std::string_view end_name);

// "The move range is cut to one period of the currents: -15 to 345 deg".
std::string cut_stroke_text(const RotationStroke& s);

}  // namespace quelm::calc
