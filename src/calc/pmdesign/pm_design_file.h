// The design file "MAKRO_AUTO.dat" of the pre-dimensioning, which the design macro MAKRO_AUTO
// reads by line position: the head with the machine data (lines 1 to 86), the stator and
// rotor template sections with their parameter lines, the material data sheets and "EOF"
// (lines 87 to 227 when both sections are written), then, for the human reader, the echo of
// the inputs, the result report and four closing lines.
#pragma once

#include <array>
#include <string>

#include "calc/pmdesign/pm_design_data.h"

namespace quelm::calc {

inline constexpr const char* kPmDesignFile = "MAKRO_AUTO.dat";
inline constexpr int kPmSetLines = 23;
using PmSetLines = std::array<std::string, kPmSetLines>;

// The records below go to `unit`, open for formatted writing.
void write_design_head(int unit, const PmDesign& d);
// `lamination` is the slotted-lamination set read back, `magnet` the magnet set (or the set
// written last when there is no outer magnet set).
void write_design_sections(int unit, const PmDesign& d, const PmSetLines& lamination,
                           const PmSetLines& magnet);
void write_design_report(int unit, const PmDesign& d);

// The (NUT_TYPE, SLOT_NR) of the magnet template of arrangement `im` (1..9).
[[nodiscard]] int pm_magnet_entry(int im);

}  // namespace quelm::calc
