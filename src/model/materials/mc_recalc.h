// Recalculations of the curves of the curve store: the fill factor of a laminated core, the
// equivalent curve of a time-harmonic (AC) field solution, and the saturation extension with
// the reluctivity table of a curve imported from a steel supplier's loss table.
#pragma once

#include <array>

#include "model/materials/mc_curve_data.h"

namespace quelm::model {

// The points of every curve of a file: [curve][point], 10 x 50.
using McPointSet = std::array<McCurveData::Curve, kMcFileCurves>;

// AC kinds of `recalc_bh_curve`.
inline constexpr int kAcNone = 0;
inline constexpr int kAcSinusInduction = 1;  // "Magnetic Induction B"
inline constexpr int kAcSinusField = 2;      // "Magnetic Field Strength H"

// For every curve: the point count as read (`mc_npts0`), B = f B_read + (1 - f) mu0 H_read
// and H = H_read (into the store and into b_out and h_out); for a time-harmonic problem and an AC
// kind, points 3 to n - 1 of a curve of at least 4 points become those of the equivalent curve
// (kind 1: H for a sinusoidal B, else B for a sinusoidal H) and the curve kind becomes -1.
// Then the recalculated flag is set and the soft-iron tables are rebuilt.
void recalc_bh_curve(int ac_kind, float fill_factor, const McPointSet& b_read,
                     const McPointSet& h_read, McPointSet& b_out, McPointSet& h_out);
// The field strength equivalent to a sinusoidal induction of amplitude b0 on the curve of n
// points: b0 times the mean of H/B over 80 samples of a quarter period.
float ac_h_for_b_sinus(int n, const McCurveData::Curve& b_col, const McCurveData::Curve& h_col,
                       float b0);
// The amplitude of the fundamental of the induction for a sinusoidal field strength of
// amplitude h0, by the trapezoid rule over 20 steps of a quarter period.
float ac_b_for_h_sinus(int n, const McCurveData::Curve& b_col, const McCurveData::Curve& h_col,
                       float h0);
// Extends every curve into saturation while its last slope lies above 1.01 mu0 and B/H above
// 1.5 mu0 (a last slope below mu0 is raised to it with " dB/dH < mueo in saturation range ")
// and builds its reluctivity table over B². Stops at the first curve without points, with a
// last field step below 1e-5 A/m or without a non-zero B.
void extend_bh_saturation();

}  // namespace quelm::model
