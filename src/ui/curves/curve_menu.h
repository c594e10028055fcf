// The magnetisation-curve menu (main-menu item MAGCRV): one curve file at a time on the mask
// MFCURV or one of its siblings, with the file selection, the saves, the average curve of a
// family and the plot tables the curve plots and the recalculation read.
#pragma once

#include <array>
#include <string>

#include "model/materials/mc_curve_data.h"
#include "model/templates/template_args.h"

namespace quelm::ui {

inline constexpr float kCurveMenuMu0 = 1.2566371e-6f;

// The state of one run of the curve menu.
struct CurveMenuState {
  using Table = std::array<model::McCurveData::Curve, model::kMcFileCurves>;
  std::string path;       // the selected curve file
  int selected = 0;       // 1 when a file is selected
  int file_kind = 0;      // 1 existing file, 2 new file
  int modified = 0;       // 1 when the record differs from the file
  int input_b = 1;        // 1 induction B typed, 0 polarisation J
  int curve_type = model::kCurveSoftIron;
  int recalc_code = 0;    // 0 no, 1 fill factor, 3 AC with sinusoidal B, 4 with sinusoidal H
  float fill = 1.0f;      // fraction
  float br = 0.0f;        // T
  std::string name;       // curve name (the record keeps its first 40 characters)
  std::string title;
  std::array<int, model::kMcFileCurves> npts{};
  Table h{}, b{};                                    // working tables
  Table b_meas{}, h_meas{}, b_iron{}, h_iron{};      // plot tables
  std::string legend = std::string(80, ' ');
  int recalculated = 0;   // 1 after a recalculation in this run
  int ac_mode = 0;        // 0 none, 1 B sinusoidal, 2 H sinusoidal
  int item = 1, curve = 1, point = 0;
  // The analytic curves' template dialog: its argument record, kept between the calls of one
  // run, the template group and entry of the last call and the selection-changed value (3 for
  // the first analytic curve of a run, 1 after it).
  model::TplPar tpl_par{};
  model::TplGpar tpl_gpar{};
  model::TplIpar tpl_ipar{};
  int tpl_group = 0, tpl_entry = 0, tpl_changed = 0;
};

// Item labels of the menu, 1..15 (index 0 empty).
extern const std::array<const char*, 16> kCurveMenuLabels;

// The menu of the main-menu item MAGCRV; returns on RETURN after the model is redrawn.
void fem_magcurv();

// The legend of a loaded curve: "Line - red + black +: ", the fill factor in per cent rounded
// and right-aligned in three places, "%", blank to 80 characters.
std::string curve_fill_legend(float fill);
// The legend of a curve recalculated for a time-harmonic solution (`sine_b` the induction was
// taken sinusoidal, else the field strength); 80 characters.
std::string curve_ac_legend(float fill, bool sine_b);
// The plot tables and saved point counts from the record: iron B = (B - mu0 (1 - f) H) / f with
// the state's fill factor f. A fill factor of 0 leaves the iron tables equal to the measured
// ones (there is no iron to convert to).
void rebuild_curve_plot_tables(CurveMenuState& s);
// Replaces a family of soft-iron curves by their average: 21 points (0, 0), B = 0.1 .. 2.0 T
// with H = B * mean nu_r / mu0; one curve of type 1. False (nothing changed) for fewer than two
// curves.
bool average_curve_family();
// The record on the mask: MFCURV, or MFCURV3 / MFCURV4 for a family.
void show_curve_record(CurveMenuState& s);

}  // namespace quelm::ui
