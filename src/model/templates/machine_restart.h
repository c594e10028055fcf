// A stator or rotor template started on a complete machine (stator and rotor both built): a
// script starts a new machine, the template's start-up clearing the old one first; at the
// menus the designer is asked whether to, and without a Yes the new part joins the model as
// before. The answer holds for the whole template call, so that a rebuild of the same call (a
// coarser mesh over the element limit) does not ask again.
#pragma once

#include <string_view>

namespace quelm::model {

inline constexpr std::string_view kNewMachineQuestion =
    " Stator and rotor built: delete the model for a new one ? ( No/Yes )";

// Whether a template that starts on a model of `elements` elements begins a new machine: the
// model holds more than two elements, both its stator and its rotor markers are set, and a
// script runs (batch mode) or the designer answers Yes (2) to kNewMachineQuestion, No (1)
// proposed. Inside a template call the question is asked once; the answer stands for the rest
// of the call.
bool starts_new_machine(int elements);

// One template call: while the outermost scope lives, the answer to the question is kept;
// when it ends, the answer is forgotten.
class TemplateCallScope {
 public:
  TemplateCallScope();
  ~TemplateCallScope();
  TemplateCallScope(const TemplateCallScope&) = delete;
  TemplateCallScope& operator=(const TemplateCallScope&) = delete;
};

}  // namespace quelm::model
