// The free thermal expansion of an element's nodes about the plain mean of its node
// coordinates, for the thermal loads and the stress evaluation of the mechanical analysis.
#pragma once

namespace quelm::model {

// With e = alpha (t - 20) (t in deg C) and (xm, ym) the mean of the n node coordinates:
// u_i = e (x_i - xm), v_i = e (y_i - ym). Nothing for n <= 0.
void ele_free_expansion(int n, const float* x, const float* y, double alpha, double t, double* u,
                        double* v);

}  // namespace quelm::model
