// The curve store: the magnetisation-curve file being worked on, held in memory. It is the
// working copy behind the curve menu, the curve commands, the curve lists and drawings and
// the small readers that derive values of an attached curve.
//
// One material per file: up to 10 B(H) curves of a family (an angle or a remanence as the
// curve parameter), each with up to 50 points and a reluctivity table of up to 50 entries,
// the iron-loss model and a measured loss table of up to 20 inductions and 20 frequencies.
//
// Arrays are indexed from 0: point i (1..50) of curve k (1..10) is b[k - 1][i - 1].
#pragma once

#include <array>
#include <string>
#include <vector>
#include "base/numbers.h"

namespace quelm::model {

inline constexpr int kMcFileCurves = 10;    // curves of one file
inline constexpr int kMcPoints = 50;    // points and table entries of one curve
inline constexpr int kMcLossRows = 20;  // inductions of the loss table
inline constexpr int kMcLossCols = 20;  // frequencies of the loss table
inline constexpr int kMcTextLength = 40;

// Curve kinds (`mcrtyp`).
inline constexpr int kCurveSoftIron = 1;
inline constexpr int kCurveMagnet = 2;
inline constexpr int kCurveSoftIronAngle = 3;
inline constexpr int kCurveMagnetFamily = 4;  // B(H, Br)
inline constexpr int kCurveMagnetAngle = 5;
inline constexpr int kCurveSoftIronAc = -1;  // soft iron recalculated for alternating fields

// A soft-iron curve of any kind (as read, with angle, or recalculated for AC).
inline constexpr bool is_soft_iron_curve(int kind) {
  return kind == kCurveSoftIron || kind == kCurveSoftIronAngle || kind == kCurveSoftIronAc;
}

// Forms of the curve files (`mc_file_form`): 1 binary records ("MC"), any other formatted
// text ("MCA").
inline constexpr int kMcFormBinary = 1;
inline constexpr int kMcFormText = 2;

struct McCurveData {
  using Curve = std::array<float, kMcPoints>;
  using PerCurve = std::array<float, kMcFileCurves>;
  using LossColumn = std::array<float, kMcLossRows>;

  // Header and material.
  int mc_layout = 0;  // 0 one curve, 1 or 2 a curve family
  std::string mc_title = "Magnetic Curve";
  int mcrtyp = kCurveSoftIron;
  int mc_recalc = 0;        // 1 when the points were recalculated (fill factor, AC)
  float mc_br_last = 0.0f;  // remanence, T
  float mc_param2 = 0.0f;   // coercive field strength of a magnet, A/m
  float mc_param3 = 0.0f;   // a further material value carried through the file
  float mc_fillf = 0.0f;    // iron fill factor (fraction)
  int mc_ncurv = 1;         // curves, 1..10
  std::string mc_fname;     // curve file last loaded or saved (not in the file)
  // The whole path of each curve record (by curve key) whose file name is longer than the 80
  // characters the record, and the model file, keep of it; a record uses it while its kept
  // name is the path's first 80 characters (see db_curves.h).
  std::vector<std::string> record_paths;
  std::string refusal;      // why the last file read was refused (empty: it was taken)

  // Per curve.
  std::array<int, kMcFileCurves> mc_npts{};         // points
  std::array<int, kMcFileCurves> mc_npts0{};        // points as read, before a recalculation
  std::array<int, kMcFileCurves> mc_ntab{};         // table entries
  std::array<Curve, kMcFileCurves> mc_b{}, mc_h{};  // T, A/m
  std::array<Curve, kMcFileCurves> mc_xtab{};       // table abscissa: B² (soft iron), B - Br (magnets)
  std::array<Curve, kMcFileCurves> mc_nur{};        // relative reluctivity at the table entries
  std::array<Curve, kMcFileCurves> mc_nua{}, mc_nub{};  // interval k: nu = nua + nub * x
  std::array<Curve, kMcFileCurves> mc_wint{};           // energy density at the table entries, J/m³
  PerCurve mc_dtab{};                               // table step
  PerCurve mc_par{};                                // curve parameter: angle (deg) or remanence (T)
  PerCurve mc_js{};                                 // saturation polarisation, T
  float mc_js_all = 2.15f;  // the file's saturation polarisation for the spline builder

  // Iron-loss model: P = (ch (f/bf)^fh + cw (f/bf)^fw) (B/bI)^fb.
  float mc_base_freq = 50.0f;    // bf, Hz
  float mc_base_ind = 1.5f;      // bI, T
  float mc_ch = 0.0f;            // W/kg
  float mc_cw = 0.0f;            // W/kg
  float mc_hyst_fcoef = 0.0f;    // fh
  float mc_eddy_fcoef = 0.0f;    // fw
  float mc_ind_coef = 0.0f;      // fb
  float mc_spec_weight = 7.65f;  // g/cm³

  // Measured loss table: loss of induction j at frequency f is mc_loss[f - 1][j - 1].
  int mc_nfreq = 0;
  int mc_nind = 0;
  LossColumn mc_loss_ind{};                       // T
  std::array<float, kMcLossCols> mc_loss_freq{};  // Hz
  std::array<LossColumn, kMcLossCols> mc_loss{};  // W/kg
  std::array<int, kMcLossCols> mc_loss_nval{};    // rows with a positive loss per column
  // The fitted table model P = P0 (f/f0)^ef (B/B0)^eB in file order P0, ef, eB, f0, B0.
  std::array<float, 5> mc_loss_fit{3.0f, 1.45f, 1.85f, 50.0f, 1.5f};
  bool mc_loss_ok = false;
  // log10 of every positive loss and induction of the table (0 elsewhere).
  std::array<LossColumn, kMcLossCols> mc_loss_log{};
  LossColumn mc_loss_ind_log{};
  float mc_loss_at_15 = 0.0f;  // loss at the base frequency and 1.5 T
  int mc_input_induction = 1;  // 1 the first column of typed or read values is B, 0 it is J

  // Form of every curve-file read and write: kMcFormBinary or formatted.
  int mc_file_form = kMcFormBinary;
};

// The curve store of this run.
McCurveData& mc_curve_data();

}  // namespace quelm::model
