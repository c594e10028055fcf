// The geometry of the surface-magnet template "MAGNET" as pure single-precision functions of
// its parameters: rectangular magnets on the rotor iron and/or on the stator bore, the pole
// boundaries, the inner and the outer circle and the two mesh layers in the air gap. Every
// node position is computed here, pole by pole and magnet by magnet, and handed on as polar
// point lists (or straight chains) in the order the template lays them. Nothing here touches
// the model.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kSmDrrTooSmall =
    " Drr  too smal, should be larger 0.7*(D4r +2*hmr)";
inline constexpr std::string_view kSmDasTooSmall =
    " Das  too smal, should be larger 1.3*(Drs +2*hms)";
inline constexpr std::string_view kSmBmrCorrected = " bmr  too large, corrected ";
inline constexpr std::string_view kSmBmsCorrected = " bms  too large, corrected ";
inline constexpr std::string_view kSmNoPoles = " Number of poles not defined ";
inline constexpr std::string_view kSmNoMagnets =
    " No magnets: give magnets per rotor or stator pole ";
inline constexpr std::string_view kSmListFull =
    " Too many nodes on one node chain, give a larger m.nodedist ";
// Entries of one point list.
inline constexpr int kSmListSize = 800;

// What the model holds at the call and the template reads for the air-gap step.
struct SmModelWords {
  bool band_built = false;   // an earlier part built the air-gap layers
  float stored_step = 0.0f;  // the angular step an earlier part left (rad), 0 = none
};

// The parameters in metres and radians, as converted and corrected.
struct SmDims {
  // Stator side.
  float r_as = 0, h_ms = 0, b_ms = 0, r_4s = 0, r_si = 0;
  int n_s = 0;
  // Rotor side.
  float h_mr = 0, b = 0, r_4r = 0, r_rr = 0, r_i = 0;
  int n_r = 0;
  float f_nd = 0, h_ag = 0;
  int total = 0, generated = 0;
  float theta0 = 0, tau = 0, r_out = 0, eps = 0, r_ag = 0;
};

// The air-gap step as settled for the run.
struct SmStep {
  float width = 0.0f;        // the working step before the table (rad)
  float step = 0.0f;         // the table step (rad)
  float step_deg = 0.0f;     // the table step in degrees
  std::string text;          // "( F7.3 )" of step_deg
  int n_ag = 0;              // steps per pole for the layers (after the cap)
  float stored_step = 0.0f;  // pole pitch over the uncapped step count
  bool build_band = false;   // this part builds the air-gap layers (h_ag > 0)
  float h = 0.0f;            // node spacing
};

enum class SmOpKind {
  points,         // the list by `def_nc_points` (mode as given)
  points_mirror,  // the list by `def_nc_points_mirror` about `axis`
  line,           // a straight chain from (x1, y1) to (x2, y2) of `nodes` nodes
};

// One chain call; r and phi are polar (m, rad).
struct SmOp {
  SmOpKind kind = SmOpKind::points;
  int mode = -2;
  std::vector<float> r, phi;
  float axis = 0.0f;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int nodes = 0;
  bool fine_pick = false;  // laid with the pick distance lowered to a tenth (air-gap layers)
};

struct SmCorner {
  bool set = false;
  float x = 0.0f, y = 0.0f;
};

struct SmPlan {
  std::string refusal;             // non-empty: the message; nothing is built
  std::vector<std::string> notes;  // corrections with their message
  SmDims d;
  SmStep step;
  std::vector<SmOp> ops;
  // Air-gap corners 1 to 4 (index 0..3) as the run leaves them.
  std::array<SmCorner, 4> corners{};
  float window_inner = 0.0f;  // inner radius of the drawing window
  bool layers = false;        // the air-gap layer step ran (the working word takes its step)
  // The sides the run lays: magnets on the rotor iron, magnets on the stator bore.
  bool rotor_side = false, stator_side = false;
};

// par (mm) into metres with the defaults of the missing radii; ipar[0] poles Q, ipar[1] poles
// to generate G (at most Q), gpar[2] the angle of the first pole boundary (degrees).
SmDims sm_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// The tabled step (degrees) for a step of d degrees.
float sm_step_table(float d);

// The air-gap step and node spacing for the dimensions and the model words; h_ag in d is
// cleared when this part builds no layers.
SmStep sm_airgap_step(SmDims& d, const SmModelWords& words);

// The whole run: checks, corrections, step, every chain and the corners.
SmPlan sm_plan(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar,
               const SmModelWords& words);

}  // namespace quelm::model
