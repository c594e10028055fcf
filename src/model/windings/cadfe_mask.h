// The generic mask MFCADFe on which the excitation-file writers and the voltage drawing ask
// their numbers: a title, legend lines in rows 4 to 14 beside the values VAL_1 .. VAL_11.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quelm::model {

// Whether the mask can ask: an interactive run with the mask screen shown. Otherwise the
// callers keep their start values.
bool cadfe_attended();

// Shows MFBLANK, then MFCADFe with the title and the legend lines from row `first_row` on
// (row r is TEXT<r - 3>).
void cadfe_open(std::string_view title, std::span<const std::string> legend, int first_row = 5);

// VAL_k shown (display), or shown, edited and shown again (input); an empty answer keeps the
// value.
void cadfe_show(int k, float value);
void cadfe_read(int k, float& value);

}  // namespace quelm::model
