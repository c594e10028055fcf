// Iron losses of one element from the flux densities a multi-position run stored for it at
// every position: the samples cut to whole movement periods, both components expanded in
// Fourier series, and the hysteresis and eddy-current losses of every harmonic added, by the
// coefficient model, a curve's measured loss table or the script's loss function `pfe`.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace quelm::calc {

inline constexpr int kLossOrders = 100;

struct ElementIronLoss {
  float p = 0.0f;                     // loss density, W/m^3 (both parts, all orders)
  std::array<float, kLossOrders> ph{};  // hysteresis loss density of order k at ph[k - 1]
  std::array<float, kLossOrders> pw{};  // eddy-current loss density of order k at pw[k - 1]
  float fr = 1.0f;                    // frequency factor of the window / period_count
  float khy = 1.0f;                   // rotation and bias factor of the fundamental
};

// The coefficients the engine applies to an element (the override, the element's curve or the
// set), as `fe_loss_coeffs` describes them; `curve` is the key whose own data were used.
struct IronLossCoeffs {
  float f0 = 50.0f, b0 = 1.5f, ch = 4.0f, cw = 2.0f;
  float alpha_h = 1.0f, alpha_w = 2.0f, beta = 2.0f, kf = 1.0f;
  int curve = 0;
  bool table = false;  // the curve's measured loss table is used
};

// The coefficients for an element of a superelement with the (signed) curve word, loss set
// `set` (1 or 2). The curve's data count while the curves are loaded and its ch or cw lies
// above 1e-6; then its loss table counts when the loss-table flag is set.
IronLossCoeffs iron_loss_coeffs(int set, int curve_word);

// The Fourier series of both flux-density components of an element over the window of whole
// periods, with the windowed samples they were made from (the window's own count of samples
// and of orders asked for) and the orders the series hold.
struct ElementSpectra {
  int m = 0, orders = 0, orders_held = 0;
  std::vector<float> x, c1, c2;  // the first m samples of the window
  std::array<float, kLossOrders> a1{}, b1{}, a2{}, b2{};
  std::array<float, kLossOrders + 1> amp1{}, amp2{};
  float mean1 = 0.0f, mean2 = 0.0f;
  // Made from these very samples.
  bool made_from(int m_, int orders_, std::span<const float> x_, std::span<const float> c1_,
                 std::span<const float> c2_) const;
};

// The spectra of element `element` at the operating point (i, j) as
// `calc_fe_loss_el_pos_l_com` makes them, ahead of it and writing nothing of the program state
// (several elements at once on threads); false when the element has none.
bool element_spectra(int element, int i, int j, ElementSpectra& out);

// `calc_fe_loss_el_pos_l_com`: the iron losses of element `element` over the positions stored
// at the operating point (i, j) of the flux-density stores. A set outside 1..2 becomes 1 in the
// caller's variable; the exponents of the set are brought into range in the record. Elements
// that are not iron (|nu_r| above 0.85, or a conducting superelement), runs of at most one
// move step and runs shorter than 45 % of a movement period give nothing. `ahead`: the
// element's spectra made before, taken where they were made from the samples of its window.
void calc_fe_loss_el_pos_l_com(int element, int& set, int i, int j, ElementIronLoss& out,
                               const ElementSpectra* ahead = nullptr);

// What the evaluation of an element leaves in the program state besides its loss: the loss
// state's counts of periods and of harmonics (-1: left as they were) and the loss-table flag
// cleared (an element without a curve's coefficients).
struct ElementLossEffects {
  int period_count = -1, harmonic_count = -1;
  bool table_flag_cleared = false;
};

// The iron losses of an element as `calc_fe_loss_el_pos_l_com` gives them at that point of the
// program state, writing nothing of it (several elements at once on threads), and what the call
// would leave in it; false, with nothing evaluated, where the call would first change what it
// reads (exponents of the set out of their range, a run in time before its first element, a
// loss function of the script).
bool element_iron_loss_ahead(int element, int set, int i, int j, ElementIronLoss& out,
                             ElementLossEffects& effects);
// Leaves in the program state what the call would have left (`element_iron_loss_ahead`).
void apply_element_loss_effects(const ElementLossEffects& effects);

// The range the stored positions of the run cover and the movement period, in the unit of the
// period window (degrees, millimetres, seconds); `too_short` when the range is below 45 % of
// the period, too little for the iron losses (the element engine gives none).
struct IronLossRange {
  float covered = 0.0f, period = 0.0f;
  bool too_short = false;
};
IronLossRange iron_loss_range();

}  // namespace quelm::calc
