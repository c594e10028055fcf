// The winding readers of `pre_models` beside the two generators (template_readers.h): the
// winding table and the end-winding leakage macros (also run by `post_models`).
#pragma once

#include <string>

#include "model/templates/template_args.h"

namespace quelm::qsl {

// "GEN_WID": the winding table of the model; status 1 and " This model has no windings "
// without windings.
void lua_gen_wid_input(model::TplPar& par, int& status, std::string& message, int message_len);

// "leak_tooth_wind", "leak_dist_wind", "leak_evol_wind": the leakage parameters into `par`
// (cleared first) and their routine, which leaves the end-winding length in value 12 and the
// six inductances in values 13 to 18; then the macro recorded under its entry of group 13 and
// in history slot 31. `par` is the parameter vector of the caller (the record step of
// `pre_models` records it again).
void lua_leak_tooth_wind_input(model::TplPar& par, int& status, std::string& message,
                               int message_len);
void lua_leak_dist_wind_input(model::TplPar& par, int& status, std::string& message,
                              int message_len);
void lua_leak_evol_wind_input(model::TplPar& par, int& status, std::string& message,
                              int message_len);

}  // namespace quelm::qsl
