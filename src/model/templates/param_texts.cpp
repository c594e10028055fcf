#include "model/templates/param_texts.h"

namespace quelm::model {

void input_text(int, int, ParamLines&, std::string&, int& nlines, int, int) { nlines = 0; }

void int_param_text(int, int, CountLines&, std::span<const float>, int) {}

}  // namespace quelm::model
