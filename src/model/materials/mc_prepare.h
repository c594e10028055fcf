// Curve preparation: the raw B(H) points of every curve of the curve store become
// equidistant tables of the relative reluctivity with linear interpolation coefficients and
// a saturation line beyond the last point. Soft-iron curves (kinds 1, 3 and -1) are
// tabulated over B², magnet curves over B - Br. Run after every change of the points.
#pragma once

#include "model/materials/mc_curve_data.h"

namespace quelm::model {

// Tables of the soft-iron curves 1..mc_ncurv of the store; a curve that is not saturated at
// its last point is fitted (Fröhlich's law) or extended, and a last segment flatter than µ0
// is corrected with the message " dB/dH < mueo in saturation range ".
void calc_mc_nu_tab();
// Tables of the magnet curves of the store, after `mc_normalise_curves`; the curve is
// extended into the third quadrant for the tables only.
void calc_mc_nu_tab_pm();
// Orders the curves of a family by their parameter (angle or remanence), ascending.
void sort_mc_curves();
// The preparation that fits the store's curve kind: soft iron (|kind| 1 or 3) or magnet.
void prepare_mc_curves();

// The magnetic energy density ∫H dB (J/m³) from B = 0 of the soft-iron curve of n points (b in
// T, h in A/m, H linear in B between them and from the origin to a first point above it) at
// the samples B² = (m - 1) s, s the step of the table the preparation builds for it with
// `table_size` entries, up to the last sample within that table (which starts at the first
// point's B²); the entries above it are 0. Returns the number of samples (0 when the curve
// gives no table, `w` then 0); `step` receives s.
int soft_iron_energy_samples(const McCurveData::Curve& b, const McCurveData::Curve& h, int n,
                             int table_size, float& step, McCurveData::Curve& w);

}  // namespace quelm::model
