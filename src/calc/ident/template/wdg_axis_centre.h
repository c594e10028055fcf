// Where a winding sits electrically: the magnetic axis of one winding, and the centre of the
// slot opening that holds the first coil side of a set of windings. Both read the model only.
// Angles are radians in single precision; electrical angle = pole pairs x mechanical angle.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::calc {

// Direction code (`sr_attributes`) of a coil side of negative direction.
inline constexpr int kSrDirNegative = 6;

// `calc_wdg_axis`: the electrical angle of the magnetic axis of winding `key`, in [0, 2 pi):
// the polar angle of the sum of the unit phasors at p x (centre angle of each coil side),
// turned by pi for a coil side of direction code 6, plus pi / 2. A winding without coil sides
// has the axis pi / 2. Returned and stored in `axis`.
float calc_wdg_axis(int key, float& axis);

// `calc_wdg_centre_angles`: the electrical angle of the middle of the slot opening of the first
// coil side (windings in list order, their coil sides in list order) that lies between two
// iron elements of the elements across the circle through its centre: p x the mean of the last
// angle of the non-iron run above the element nearest the centre and the first angle of the
// non-iron run below it. When no coil side lies in such a slot (a slotless stator), the
// mechanical polar angle of the last coil-side centre examined, in (-pi, pi]; 0 without coil
// sides. An element is iron when 1 / (relative reluctivity) > 50.
float calc_wdg_centre_angles(std::span<const std::int32_t> wdg_keys);

}  // namespace quelm::calc
