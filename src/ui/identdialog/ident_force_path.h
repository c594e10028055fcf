// The force (torque) path of both interactive identifications: the path options of MFMULTI,
// the path kept from the last run (its points marked), the circle of the mask's radius, one or
// two circles picked in the air gaps of a rotating machine (the outer one becomes the force
// path), or a polyline picked with the pointer.
#pragma once

namespace quelm::ui {

inline constexpr const char* kIdentCirclePrompt =
    "Define circle for torque calculation  => Put pointer in airgap";
inline constexpr const char* kIdentPolylinePrompt =
    "Define polyline for the force or torque calculation";
inline constexpr const char* kIdentLinearPathPrompt =
    "Define path for the force or torque calculation";

// What a dialogue says about the second air gap: the question and the message while the
// second circle is picked.
struct IdentPathTexts {
  const char* second_question;
  const char* second_prompt;
  bool reload_mask;  // MFMULTI is loaded again before the second circle
};

inline constexpr IdentPathTexts kLdlqPathTexts{
    " Def-path in second air gap ( No/Yes )",
    "Define other circle for torq. calc.  => Put pointer in other airgap", false};
inline constexpr IdentPathTexts kPsidPsiqPathTexts{
    " Define F-path in second air gap ( No/Yes )",
    "Define Force/Move-path in second air gap with pointer", true};

// The state of the input log when the path options were shown.
struct IdentLogState {
  bool writing = false, replaying = false;
};

// The torque circle of the operating-data mask's radius about the origin drawn in `colour`
// (the background colour takes it off the screen); the force path is not changed.
void ident_mask_circle(float radius, int colour);
// The path on record is used when it has points and both radii are set; the path options are
// shown on MFMULTI (only shown during a replay with a radius).
IdentLogState ident_path_options();
// The model drawn again in a fresh picture: the current preview is still on the screen when
// the motion has been set, and the paths are marked and picked on the model.
void ident_show_model();
// The points of the kept paths marked on the screen.
void ident_mark_kept_paths();
// The polyline of the force path by pointer, until the full stop.
void ident_polyline_path(const char* prompt);
// The force path of a rotating machine: kept, the circle of the mask's radius, or one or two
// circles picked in the air gaps (the outer one becomes the force path). False when the
// dialogue ends without a path.
bool ident_rotating_path(const IdentLogState& log, const IdentPathTexts& texts);

}  // namespace quelm::ui
