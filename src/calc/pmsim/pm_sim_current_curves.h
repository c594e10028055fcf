// The currents of the PM motor simulation's current check, over one movement period: the
// rated current of a loaded machine data sheet, one common amplitude for all windings, the
// currents at 30 positions of the period and their sum, the title of the drawing and the
// factor of each curve. The menu (ui/pmmotor/pm_sim_current_check) draws them.
#pragma once

#include <string>
#include <vector>

#include "calc/pmsim/pm_sim_dialog_run.h"

namespace quelm::calc {

inline constexpr int kPmSimPlotPositions = 30;

// The y title and sum of a current check, the positions (degrees or mm) and the currents of
// every winding as drawn, with their factors.
struct PmSimCurrentPlot {
  std::string y_title;
  float largest = 0.0f, largest_sum = 0.0f;
  std::vector<float> x;
  std::vector<std::vector<float>> curves;
};

// The currents of the `windings` run windings of the current file read: the rated current of
// the data sheet "RZV-Daten" on a model of a stator and a rotor template (a rated current not
// 0 in the sheet's record is the sheet loaded), the amplitudes kept in `f.saved_amplitudes` and
// replaced by the largest (1 for a per-unit set), the currents over one period of the
// machine's movement (`shape`, the shape code of the file, sets the curve factors). The
// windings' currents are left at the last position.
PmSimCurrentPlot pm_sim_current_curves(PmSimFlags& f, int windings, int shape);

}  // namespace quelm::calc
