// What the salient-pole run asks of the layers above the calculation: the temporary model
// buffer, the model and parameter files, the pictures of a reactance run and whether a script
// runs. ui/templates/sp_run_hooks.h fills it for the menu and for run_models("SP_ROTOR").
#pragma once

#include <functional>

#include "model/templates/sp_rotor_common.h"

namespace quelm::calc {

struct SpRunServices {
  // The model into the temporary buffer, and back from it.
  std::function<void()> save_tmp, restore_tmp;
  // The parameter file and the model file of the current model.
  std::function<void()> save_model;
  // The pictures of reactance run `run_case` (1 .. 6); (x, y) goes to the colour gradation.
  std::function<void(const model::SpRotorCommon&, float x, float y, int run_case)> plot_fields;
  // A script runs the model: the progress goes to the progress file as well.
  bool script_run = false;
};

}  // namespace quelm::calc
