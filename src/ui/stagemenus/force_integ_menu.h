// The force and torque menu of the evaluation stage (mask MFFORC, C_MFFORC in an AC model with
// a frequency): the force and the torque on a part of the model by the Maxwell stress or by
// virtual work along a contour in the air round it (a picked polygon, or a circle or an arc
// picked or typed), optionally with an adaptive refinement of the mesh until the result
// settles, each calculation undoable; and the small option routines of its mask.
#pragma once

#include <string_view>
#include <vector>

namespace quelm::ui {

// The menu codes in item order (1 OPTION .. 6 EXIT).
inline constexpr std::string_view kForceMenuItems = "OPTIONFORCE TORQ  UNDO  QUIT  EXIT  ";
enum ForceMenuItem { kForceOption = 1, kForceForce, kForceTorq, kForceUndo, kForceQuit, kForceExit };
inline constexpr int kForceMenuCount = 6;

// The choice texts of the mask, 10 characters each, numbered from 1: 1 " Default", 2 " Define",
// 3 " Maxwell", 4 " V. work", 5 " No refine", 6 " Refine", 7 " no", 8 " yes", 9 " closed",
// 10 " open", 11 " old", 12 " new", 13 " arc", 14 " polyline", 15 " circle", 16 " pointer",
// 17 " keyboard". The option editor writes 1, 2, 5 and 6 in lower case.
inline constexpr int kForceChoiceWidth = 10;

// `force_integ_opts`: the options, kept for the run of the program.
struct ForceIntegOpts {
  int method = 0;        // 0 Maxwell stress, 1 virtual work
  int new_contour = 1;   // 0 the old contour, 1 a new one
  int open = 0;          // 0 closed contour, 1 open
  int path_type = 0;     // -1 arc, 0 polyline, 1 circle
  int circle_input = 0;  // 0 pointer, 1 keyboard
  int refine = 0;        // adaptive refinement
  int save_mesh = 0;     // keep the refined mesh
  int centre_choice = 0;  // torque centre: 0 the origin, 1 picked
  float centre_x = 0.0f, centre_y = 0.0f;  // m
};
ForceIntegOpts& force_integ_opts();

// What the menu keeps only while it runs.
struct ForceMenuSession {
  int loop_limit = 3;         // refinement loops
  float change_limit = 0.005f;  // relative change (shown in percent)
  int undo_redraw = 1;        // 1 " Redraw", 2 " No Redraw"
  bool undo_possible = false;
  bool contour_exists = false;
};

// The contour of the last calculation (metres, cartesian), kept by the caller between visits
// so that " old" can use it again.
struct ForceContour {
  std::vector<float> x, y;
};

// `fem_force_integ`: the menu until QUIT (the model read back from its file) or EXIT (the model
// saved to it). `journal_unit` (0 for none) is rewound on entry, takes a line per result and is
// ended on return. Returns at once in a run that nobody can answer.
void fem_force_integ(int journal_unit, ForceContour& contour);

// `force_menu`: mode 1 shows the mask and fills `menu` with the six items; any other mode runs
// the menu from `item` on and returns the chosen one there.
void force_menu(int mode, int& item, std::vector<int>& menu);
// `force_options`: the option editor of "Set Options" (method, contour, path type and input,
// refinement with its loops and change limit); `nonlin_flag` shows the curve mode.
void force_options(ForceIntegOpts& o, ForceMenuSession& s, int nonlin_flag);
// `force_options_show`: the options shown.
void force_options_show(const ForceIntegOpts& o, const ForceMenuSession& s, int nonlin_flag);
// `force_centre_choice`: the torque centre (r-z models: none, with the notice).
void force_centre_choice(int coord_system, int& choice);
// `force_contour_choice`: " old" (0) or " new" (1) contour.
void force_contour_choice(int& new_contour);
// `force_undo_redraw`: whether UNDO redraws (1) or not (2).
void force_undo_redraw(int& choice);

}  // namespace quelm::ui
