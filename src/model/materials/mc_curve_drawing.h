// The drawings of the curve store's curves in the graphics window: B(H), the relative
// permeability over B, the derivative of the relative reluctivity over B and the magnetic
// energy density over B. Every sub-curve of a family in its own colour with a legend of its
// parameter, the points as entered marked beside the computed curve.
//
// The drawing is planned first (`plan_mag_curve`: the point sets, colours, axis ranges and
// texts), then drawn through the diagram routines (`draw_mag_curve_new`).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/materials/mc_recalc.h"

namespace quelm::model {

// Drawing modes.
inline constexpr int kDrawBH = 1;
inline constexpr int kDrawPermeability = 2;
inline constexpr int kDrawDerivative = 4;
inline constexpr int kDrawEnergy = 9;
// Scales of the field strength in mode 1.
inline constexpr int kScaleLog = 1;
inline constexpr int kScaleLinear = 2;

inline constexpr const char* kEnergyTitle = "Blue Line: Air,  Red Line: Iron ";

struct McPlotSeries {
  std::vector<float> x, y;
  int colour = 1;
};

struct McCurvePlan {
  // Empty when the drawing can be made; else its message (the drawing ends there). `silent`
  // ends it without a message (a derivative of 0 everywhere, a curve without a table).
  std::string message;
  bool silent = false;
  bool log_scale = false;  // the field strength on decades (mode 1, soft iron)
  std::string x_title, y_title, plot_title, second_title;  // titles of 25 characters
  float x_low = 0, x_high = 0, y_low = 0, y_high = 0;
  int x_divisions = 0, y_divisions = 0;
  int decade_low = 0, decade_high = 0;  // the log scale
  std::vector<McPlotSeries> curves;     // computed, one per sub-curve
  int line_width = 0;
  std::string legend_title;  // a family: "Remanence Brem:[T]" or "Orientation-Angle:[Degree]"
  std::vector<std::string> legend;  // "( F6.2 )" of each sub-curve's parameter, in its colour
  std::vector<McPlotSeries> marks;  // the points as entered (and as read after a recalculation)
  bool air_line = false;            // mode 9: (0, 0) to (air_x, air_y) in colour 4
  float air_x = 0, air_y = 0;
};

bool drawable(const McCurvePlan& plan);

// The plan of a drawing of the store's curves: mode and scale as above; b_cur and h_cur the
// caller's current points, b_read and h_read the points as read, `recalculated` non-zero after
// a fill-factor or AC recalculation; `text` the caller's second title (its first 60
// characters). Magnet curves are normalised in the store first.
McCurvePlan plan_mag_curve(int mode, int scale, const McPointSet& b_cur, const McPointSet& h_cur,
                           int recalculated, std::string_view text, const McPointSet& b_read,
                           const McPointSet& h_read);

// Draws the plan into the picture segment "MAGPLOT" (made anew) after clearing the graphics
// window; its message goes to the message line instead when it cannot be drawn. Nothing while
// graphics are off. `scale` becomes 2 when a linear axis was drawn; in mode 9 `text` holds
// kEnergyTitle during the drawing and the caller's text afterwards.
void draw_mag_curve_new(int mode, int& scale, const McPointSet& b_cur, const McPointSet& h_cur,
                        int recalculated, std::string& text, const McPointSet& b_read,
                        const McPointSet& h_read);

}  // namespace quelm::model
