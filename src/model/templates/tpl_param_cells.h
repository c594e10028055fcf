// The cells of the template parameter record by script variable: the reader of a macro names a
// variable ("m.yoke_diam") and finds the cell it lands in, shared by every reader of that name.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/templates/tpl_param_rec.h"

namespace quelm::model {

// One cell: a REAL or an INTEGER word of `TplParamRec` (exactly one of the two is set).
struct TplCell {
  std::string_view name;  // the variable's name in the table m, without "m."
  float TplParamRec::*real = nullptr;
  std::int32_t TplParamRec::*integer = nullptr;
};

// The cell of the variable (with or without the leading "m."); nullptr when the record has
// none. Names are compared exactly.
const TplCell* find_tpl_cell(std::string_view variable);

void set_tpl_cell(const TplCell& cell, float value);

}  // namespace quelm::model
