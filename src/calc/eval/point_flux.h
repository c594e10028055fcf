// Flux density at picked points, the flux between regions and the mutual inductance of two
// circuits, and the choice of the flux and inductance mask.
#pragma once

#include <string_view>

namespace quelm::calc {

// Flux density at a point in the model and what the list line shows of it.
struct PointInduction {
  float b1 = 0.0f, b2 = 0.0f, b_abs = 0.0f;  // static: the two components; AC: |B_re|, |B_im|
  float mu_r = 1.0f;
  int not_found = 1;
  int element = 0;
  float rel_len = 1.0f;
  float remanence = 0.0f;  // magnitude of the element's remanence
};

// The reason every point, element and region query that reads the field gives on a model
// that holds none.
inline constexpr std::string_view kNoFieldSolution = "no field solution, solve the model first";

// Whether the model holds a field to evaluate: some node in use has a potential (real or
// imaginary) other than 0. A model never solved, or read from a file without a solution, has
// all its potentials 0 (so has one solved without any source, whose field is 0 everywhere).
// In a transient problem the caller asks it with the time-stepping buffer in place.
bool field_solution_held();

// The flux density the static solution holds at the point (x, y) (cartesian, m) of element
// `key`, in the components of `ele_induc` ((Br, Bphi) at the element's mean angle in a polar
// model): the one rule of the point evaluations, the menus' and the script's (`induc_xy`).
void ele_induc_at_xy(int key, float x, float y, float& b1, float& b2);

// Flux density and relative permeability at (x, y) (cartesian, m). A component below 1e-5 of
// the other is shown as 0. With `counter` 0 or above and a point in an element, one
// tab-separated line (x, y in mm, B1, B2, |B|, mu_r) goes to `unit`, after the header
// "Induction B in [T]:" when `counter` is 0 (the unit rewound first); the counter grows.
// Terminator 46 evaluates nothing; after a line it ends the file.
void eval_induc_muer_n(int& counter, int unit, float x, float y, int terminator,
                       PointInduction& out);

// The flux of region 1 (for nodes and elements, the difference region 1 - region 2), times
// 0.001 (Vs/mm; r-z models: times 2 pi), and the inductance against the exciting current:
// static L = psi / I; AC L = psi / I complex, or at a frequency f the induced voltage
// (-f psi_im, f psi_re) and the impedance (-f L_im, f L_re). At frequency 0 a purely real flux
// clears the imaginary current. `cur`, `turns` are those of region 1 as calc_flux_wdg gives
// them. Returns the real flux value.
struct MutualInductance {
  float flux_re = 0.0f, flux_im = 0.0f;
  float cur_re = 0.0f, cur_im = 0.0f, turns = 1.0f;
  float ind_re = 0.0f, ind_im = 0.0f;
};
float calc_mutual_ind(int kind1, int kind2, int key1, int key2, float exc_re, float& exc_im,
                      MutualInductance& out);
// The same against region 1's own current as calc_flux_wdg reports it (`cur_re`, `cur_im`; the
// imaginary current cleared with the imaginary flux of a purely real flux at frequency 0): the
// flux linkage of an entity of a multi-position run's result columns.
float calc_flux_inductance(int kind1, int kind2, int key1, int key2, MutualInductance& out);

// The mask of the flux and inductance menu: "MFFLUX" for static and transient solutions, else
// "C_MFFLAC" at a frequency and "C_MFFLUX" without one.
std::string_view flux_mask_name();
void select_flux_mask();

}  // namespace quelm::calc
