// The settings the main routine makes at start and for every new model, before the defaults
// of `init_defaults`: the settings that the parameter file carries, the model file name and
// the salient-pole rotor input.
#pragma once

namespace quelm {

void init_main_settings();

}  // namespace quelm
