// The flux density of one element over the positions of a multi-position run, as the induction
// display shows it after a pick: both components over the position with their Fourier series,
// the locus of the vector, the vector potential of a conducting element; and the values a loss
// estimate of the element needs.
#pragma once

namespace quelm::calc {

struct ElementFluxView {
  float result = 0.0f;
  float bx = 0.0f, by = 0.0f;  // in: the element's components; out: those of the first sample
  float bmax = 0.0f;           // largest |B| over the positions (T)
  float sigma = 0.0f;          // conductivity of the element (S/m)
  float order = 0.0f;          // dominant harmonic order, 0 when none exceeds 0.004 T
  float ratio = 1.0f;          // frequency factor of the period window
};

// `calc_fe_loss_el_pos`: nothing when `active` is 0; for an element key below 1 only the model
// is drawn. With fewer than three move steps or j below 1 the element's present flux density
// gives bmax. The dominant order's frequency is frq x order x ratio / period_count.
void calc_fe_loss_el_pos(int element, int active, int i, int j, ElementFluxView& view);

}  // namespace quelm::calc
