// Bar spectra of a Fourier analysis: one bar per harmonic order over a linear order axis, the
// amplitudes on three decades ending at the decade above the largest one, with the largest
// amplitude ("100% Value:"), the distortion figure KWB1 and a list of the strongest orders in
// per cent of it. The variants: two spectra of the same orders side by side, and a small linear
// spectrum in one cell of the grid beside a curve plot. Also the spreading of coefficients to
// their true orders before a spectrum is drawn.
//
// Amplitude arrays hold order k at index k (index 0 the mean). The spectra do not test whether
// graphics are on: they always ask and draw. Their questions go through `choice_dialog`, so an
// unattended run answers No: with `ask` set nothing is written or drawn there.
//
// Position codes: 0 draws a spectrum picture of its own (segment "FOURPLOT", window cleared)
// that ends with the documentation block and a hardcopy question, after which the window and
// viewport are as before and "FOURPLOT" is hidden; a negative code draws such a picture into
// the viewport of its absolute value and leaves it on the screen (window -1 .. F, viewport
// -1 .. 1) for further spectra; a positive code draws into that viewport of the current picture.
#pragma once

#include <span>
#include <string_view>

namespace quelm::model {

// The segment of a spectrum drawn as a picture of its own.
inline constexpr std::string_view kSpectrumSegment = "FOURPLOT";

// The x axis of a spectrum by the highest order with a bar: axis end and interval count.
struct SpectrumAxis {
  int end, intervals;
};
SpectrumAxis spectrum_axis(int highest_order);
// The same for the two spectra side by side.
SpectrumAxis spectrum_axis_2(int highest_order);

// The spectrum of the orders 0 .. n (orders up to 997 when n + 1 reaches 1000). With `ask` not
// 0 it first asks " Write Amplitude Spectrum to file ? ( No/Yes )" (Yes writes the spectrum
// file of orders 0 .. n with the title of the evaluation plot shown, grf::FieldEvalPlot) and
// " Draw Amplitude Spectrum ? ( No/Yes )" (anything but Yes draws nothing). An amplitude gets a
// bar when it exceeds the bottom decade; KWB1 = sum over the bars of orders 1 and up of
// (order + 1)^2 amplitude^2, over the largest amplitude squared, is shown when it lies in
// (0.01, 100]; the list shows at most 15 orders above 0.6 %. Nothing is asked or drawn for
// n <= 0; nothing is drawn when the largest amplitude is below 1e-20 or no amplitude is
// positive. `order_factor` is accepted for the callers and not used.
void draw_spec(std::span<const float> amplitudes, int n, std::string_view title,
               std::string_view unit, int ask, std::string_view docu, int position,
               int order_factor);

// Two spectra of the same orders 0 .. n side by side: the decades, the bars, KWB1 (weights the
// order squared) and the list (at most 17 orders above 0.2 %) come from p, taken by magnitude;
// the bars of q stand beside those of p in colour 4. Orders beyond the 1000 of the working
// arrays, or beyond the arrays given, are not used. Questions and pictures as `draw_spec`, the
// file written from p.
void draw_spec_2(std::span<const float> p, std::span<const float> q, int n, std::string_view title,
                 std::string_view unit, int ask, std::string_view docu, int position);

// A small spectrum with a linear amplitude axis in one cell of the grid beside a curve plot
// (position code 11 .. 15, 21 .. 25, 31 .. 33, 41, 42, 50; any other the whole window): bars in
// colour 4 for every positive amplitude, "100% Value:" and at most 8 orders above 0.6 %. It
// asks nothing, makes no picture and writes no file; window and viewport are restored.
void draw_spec_induc(std::span<const float> amplitudes, int n, std::string_view title,
                     std::string_view unit, int ask, std::string_view docu, int position,
                     int order_factor);

// Spreads coefficients analysed over 1/k of a period to the orders of the whole period: for
// o = n down to 1 the values of order o move to order k o when k o is below the limit, and
// order o is cleared (a[o - 1], b[o - 1], c[o]). Nothing for k < 2; the mean c[0] stays; orders
// beyond the arrays are dropped like those at the limit.
void four_scale_order(std::span<float> a, std::span<float> b, std::span<float> c, int n,
                      int limit, int k);

}  // namespace quelm::model
