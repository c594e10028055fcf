// The input files of the two analytic design programs that take the dimensioned machine on:
// "<model>.ein" of TAVEX with a script block that rebuilds the magnet template, and
// "<model>.SDA" of VELTOR; then the winding parameter set of the machine and its script
// blocks. The files are named after the current model, in the current directory.
#pragma once

#include <string>
#include <string_view>

#include "calc/pmdesign/pm_design_data.h"
#include "calc/pmdesign/pm_design_services.h"

namespace quelm::calc {

// The name of an input file: the model name without trailing blanks (one blank for none)
// with the extension put directly behind it.
std::string pm_program_file_name(std::string_view model_name, std::string_view extension);

// The TAVEX data lines to `unit` (open for formatted writing).
void write_tavex_data(int unit, const PmDesign& d);
// The magnet script block behind the TAVEX data: the names of the magnet templates stored,
// then the chosen template's stored parameters as script lines and its `pre_models` call; the
// template taken is traced (`services.trace`).
void write_magnet_script_block(int unit, const PmDesign& d, const PmDesignServices& services);
// The VELTOR settings to `unit`.
void write_veltor_data(int unit, const PmDesign& d);
// The winding set "pm_dimens_wdg.WID" through the save dialog, stored for the winding
// generation macro, and the script blocks of the winding generation and the model join.
void write_winding_set(const PmDesign& d, std::string_view model_name,
                       const PmDesignServices& services);

// One magnet-script parameter line: the script name, the value in "( F10.3 )" (fewer decimals
// or the exponent form where it does not fit; an integer count in 10 characters), the
// description from column 41; 80 bytes.
std::string magnet_script_line(std::string_view text_line, float value, bool count);

}  // namespace quelm::calc
