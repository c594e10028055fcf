// The operating-data mask of the interactive Ld-Lq identification (MFPM_ROT, or MFPM_LIN for a
// linear machine): the identification current, the current and angle grid, skew, magnet
// temperature or exciting current, parallel windings, torque radius, iron length, poles and the
// movement, then the speed; shown again until the user needs no more change, then recorded in
// the template history so that the next dialogue offers the same values.
#pragma once

#include <array>

#include "ui/identdialog/ident_current_preview.h"

namespace quelm::ui {

inline constexpr int kLdlqMaskValues = 15;
inline constexpr int kLdlqGroup = 16;
inline constexpr int kLdlqEntryPm = 3;         // "id_iq_iden"
inline constexpr int kLdlqEntryExcited = 11;   // "id_iq_cur"
inline constexpr int kLdlqHistorySlot = 14;
inline constexpr const char* kLdlqChangeQuestion =
    "Would you like to change motor data ? ( Yes/No )";
inline constexpr const char* kLdlqPeriodCorrected = "  2 X TAU_POL  from file.poc corrected ";

// What the mask leaves for the run.
struct LdlqMaskValues {
  std::array<float, kLdlqMaskValues> val{};
  float current = 1.0f;   // the identification current I (A, peak)
  float d_offset = 0.0f;  // 0 or 180 degrees
  float gennut = 0.0f;    // the speed of the mask (1/min, or m/s)
  int entry = kLdlqEntryPm;
};

// The whole step. False when the model is in r-z co-ordinates (the mask is loaded, not filled).
bool ldlq_param_mask(const IdentPreview& preview, LdlqMaskValues& v);

}  // namespace quelm::ui
