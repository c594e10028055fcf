// The salient-pole rotor run `sp_rotor_main`: from the values in `sp_rotor_common` (read from
// the "*.ein" and "*.FEM" files, or given as script variables) it decides between adapting the
// model of an earlier run (its changed curves, its outer ring to a changed R_AUS) and building a
// new one, checks and corrects the values (E1 to E49), attaches the six magnetisation curves and
// lays the node chains of one rotor pole pitch with a seed point in every region. The completion of the model (sp_rotor_model.h) and the
// reactance runs follow in the run of the layers above (calc/sprotor/sp_rotor_run.h).
#pragma once

#include <string>
#include <string_view>

#include "model/templates/sp_rotor_points.h"

namespace quelm::model {

// What the run hands on to the completion: a new model or an adapted one, the key points of
// the pole pitch of a new model and whether the shaft is modelled.
struct SpBuildResult {
  bool new_model = false;
  bool shaft = false;
  SpPitchPoints points;
};

// Status 0 when the chains of a new model stand or an earlier model was adapted; 1 for every
// end, with its message (the E-text) in `message` and on the message line. An end leaves the
// model, the model set and `sp_model_built` as they were; the pick distance is restored on
// every way out.
void sp_rotor_main(int& status, std::string& message, SpBuildResult* out = nullptr);

}  // namespace quelm::model
