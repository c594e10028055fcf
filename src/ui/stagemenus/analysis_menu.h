// The evaluation stage of the main menu (ANALYS, mask MFEVAL): force and torque, flux and
// inductances, the magnetic voltage along a path, the flux density at points, losses, the
// magnetic energy of regions, 2-D and 3-D plots, colour gradation and the area of regions. The
// results stand in the mask and go, line by line, into a temporary list file of the model
// ("<output dir><model>.LTP"), which the comment step appends to the journal of evaluations
// and EXIT deletes. The mechanical and thermal problems run their own result menus.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "ui/stagemenus/force_integ_menu.h"

namespace quelm::ui {

// The menu codes of MFEVAL in item order (1 FORTOR .. 13 EXIT).
inline constexpr std::string_view kEvalMenuItems =
    "FORTORFLUXLIMAGVOLINDUC LOSS  VOLTGEPLOT2DPLOT3DPAINT CAREA CUT   PRINT EXIT  ";
inline constexpr int kEvalMenuCount = 13;
enum EvalMenuItem {
  kEvalForce = 1,
  kEvalFlux,
  kEvalMagVoltage,
  kEvalInduction,
  kEvalLosses,
  kEvalEnergy,
  kEvalPlot2d,
  kEvalPlot3d,
  kEvalPaint,
  kEvalArea,
  kEvalCut,
  kEvalPrint,
  kEvalExit
};

// The region types of the energy and area items (entries of 15 characters, from 1): Winding,
// Subregion, Superelement, Range, Element, Total, Total; the path kinds of the magnetic
// voltage use entries 6 " closed" and 7 " open" of the second table.
inline constexpr int kEvalChoiceWidth = 15;
inline constexpr int kRegionWinding = 1, kRegionSubregion = 2, kRegionSuperelement = 3,
                     kRegionRange = 4, kRegionElement = 5, kRegionTotal = 6;

// The polyline of the path and range inputs (at most 10000 points, metres).
inline constexpr int kEvalPolyCapacity = 10000;

// What the evaluation stage keeps between its visits: `eval_settings` (path kind 0 closed or
// 1 open, region type 1 .. 7, the constant of the area item), `flux_settings` of the flux menu,
// the load case chosen last, the polyline buffer, the force contour and the 2-D plot path.
struct EvalMenuState {
  int path_kind = 0;
  int region_type = kRegionWinding;
  float constant = 1.0f;
  // `flux_settings`: the kind codes of region 1 and 2, the turns of regions i and j, and the
  // kind code preselecting region i of the mutual item.
  int flux_kind1 = 7, flux_kind2 = 11;
  float turns_i = 1.0f, turns_j = 1.0f;
  int mutual_kind = 7;
  int loadcase_choice = 0;
  int poly_count = 0;
  std::vector<float> xs = std::vector<float>(kEvalPolyCapacity);
  std::vector<float> ys = std::vector<float>(kEvalPolyCapacity);
  ForceContour contour;
  std::vector<float> plot_x = std::vector<float>(kEvalPolyCapacity);
  std::vector<float> plot_y = std::vector<float>(kEvalPolyCapacity);
  int plot_count = 0;
  int plot_work = 0;
  int plot3d_quantity = 1;
};
EvalMenuState& eval_menu_state();

// `fem_analys`: the stage until EXIT. `choice` in: the item proposed first (0 is 1); out: the
// last evaluation item run, which the next visit proposes. Returns at once when the node chains
// are not closed (the check says why).
void fem_analys(int& choice);

// `restore_nod_vp_column`: the node potentials saved for load case `column` (1 .. 3) copied
// back into the node table; nothing for another column or an empty one.
void restore_nod_vp_column(int column);

// The load-case text of the induction item: " No load situation " for a current below 1e-6,
// " CURRENT BETA = 0  " for an angle below 1e-6, else " CURRENT BETA > 0  ".
std::string_view load_case_text(float current, float beta);

}  // namespace quelm::ui
