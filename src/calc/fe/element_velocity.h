// Velocity of an element for the field solutions with motion terms.
#pragma once

namespace quelm::calc {

// Velocity of element `key` in the computing coordinate system from its superelement's velocity
// system s (negative: no motion; 0 x-y; 1 r-z; 2 rotation with the angular speed w2 in rad/s)
// and values (w1, w2): unchanged when s is the computing system (r-z counted as x-y); a rotation
// in an x-y or r-z computation gives the tangential velocity w2 r at the element centre; a linear
// velocity in another system gives the angular velocity (w2 cos phi - w1 sin phi) / r of its
// tangential part (0 at the origin). `type` receives the element's type when the centre is
// computed.
void calc_velocity_xy(int key, int& type, int s, float w1, float w2, float& u1, float& u2);

}  // namespace quelm::calc
