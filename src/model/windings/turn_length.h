// The length of one turn of a conductor: in a plane model (cartesian or polar) it runs along
// the iron length, in an axisymmetric (r-z) model round the axis, a ring of 2 pi r. Every
// resistance, driving field and flux linkage of a winding or bar takes its length here.
#pragma once

namespace quelm::model {

// The length (m) of a turn at radius r (m, the first coordinate): the iron length
// (`arm_length`, mm) in a plane model, 2 pi r in an r-z model.
double turn_length(double r);

// The length of a turn over the weight of the model's area integrals (1 in a plane model, r in
// an r-z model, whose integrals of the potential carry r): the iron length in metres, or 2 pi.
// A flux linkage is it times the weighted integral of the potential.
double turn_length_per_weight();

}  // namespace quelm::model
