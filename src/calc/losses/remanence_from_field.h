// Superelements magnetised by the field of the present solution: every element takes a
// remanence from its own flux density.
#pragma once

#include <cstdint>
#include <span>

#include "model/windings/remanence_from_b.h"

namespace quelm::calc {

inline constexpr int kNoRemanenceSet = 1004;
inline constexpr const char* kRemanenceWindingText = "Windings here! - Changes only in \"Windings\"";
inline constexpr const char* kRemanenceLinearText = "Region is linear, can not be magnetized !!";
inline constexpr const char* kRemanenceMissText = " No remanence at pointer location, try next ";

// `rem_dialog_defaults`: direction 0, the angle form 2 in a polar model (else 1), angle 0.
void rem_dialog_defaults(int& direction_mode, int& coord_form, float& angle);

// `set_remanence_from_field`: the superelements `keys` become magnets of relative permeability
// `rel_perm` whose elements take their remanence from their flux density
// (`ele_remanence_from_b`). A superelement of a winding is left as it is (a message box says so,
// its answer goes into the status), and so is one without a curve while limit1 is positive.
// The model's coordinate system is cartesian meanwhile. Status 1004 when no element was
// magnetised.
void set_remanence_from_field(std::span<const std::int32_t> keys, float rel_perm,
                              const model::RemanenceDialog& dialog, int& status);

}  // namespace quelm::calc
