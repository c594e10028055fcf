// The links of the sliding interface per skew slice: which two turned rotor nodes each copy
// takes its potential from, with which signs and weights. Computed once per direct time step
// before its first pass; the element assemblies and the node-potential store read them.
#pragma once

#include <vector>

namespace quelm::ts {

// `slide_links` of one skew slice; positions j = 1 .. C + 1 at index j - 1.
struct SlideLinks {
  std::vector<int> partner;     // rotor node at position j - H after the rotation
  std::vector<int> sign1;       // sign of copy j to partner(j)
  std::vector<int> sign2;       // sign of copy j to partner(j - 1) (C + 1 for j = 1)
  std::vector<int> shift_sign;  // partner sign without the negative-periodic negations
  double w1 = 1.0, w2 = 0.0;    // copy j = w1 partner(j) + w2 second partner
};

// `slide_links_ts`: the links of the m skew slices for the rotor angle and the skew angle (rad)
// into the record. Every call starts from partners 0, signs +1 and weights (1, 0), which stay
// when the interface has no intervals.
void slide_links_ts(double rotor_angle, int m, double skew);

// The slice angle of slice k (1 .. m) for a rotor angle t and skew angle, in [0, 2 pi).
double slide_slice_angle(double t, int k, int m, double skew);

}  // namespace quelm::ts
