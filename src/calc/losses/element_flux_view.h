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

// The load case a point evaluation reads of the stores: the current load-case number of the
// results (a run under load keeps its fields from load case 2 on); values outside 1..3 mean 1.
[[nodiscard]] int point_load_case();

// The iron-loss density (W/m^3) of a picked element over the positions stored at (i, j), with
// the loss set of its side of the run (2 for an element of the moving part, else 1), as the
// loss engine of the regions gives it; 0 for elements that are not iron and for short runs.
float point_iron_loss_density(int element, int i, int j);

}  // namespace quelm::calc
