// The readers of the `pre_models` names that set model data rather than build geometry: the FE
// control data, the iron-loss and conductor-loss sets, the conductor and the magnet data, a
// nonlinear iron at a point, and the basic machine parameters.
#pragma once

#include <string>

namespace quelm::qsl {

// The FE control data of the model established once since the program defaults: the first call
// fetches "FE-contr-data", which lays the FE control defaults over a model that has none in its
// table, and sets `fe_contr_flag`; later calls do nothing, nor does a call on a model read from
// its model file, whose values are the file's. Every road that sets FE control values from a
// script (the data sheet, `set_parameters`, the templates that set one, as STATOR_4 its air-gap
// order) calls it before it writes them, and `run_models` before its calculation, so the
// defaults fill only what the script did not set and never overwrite what it did.
void establish_fe_contr_data();
// "FE-contr-data": the control words of the solution, drawing and output parts.
void lua_fe_contr_data_input(int& status, std::string& message, int message_len);
// "FE-Losses-1", "FE-Losses-2": iron-loss coefficients of set 1 or 2 and material class 3 or 4.
void lua_fe_losses_1_input(int& status);
void lua_fe_losses_2_input(int& status);
// "CU-Losses-1", "CU-Losses-2": conductor-loss parameters of set and material class 1 or 2.
void lua_cu_losses_1_input(int& status);
void lua_cu_losses_2_input(int& status);
// "conduct-data": the conductor data set.
void lua_conduct_data_input(int& status);
// "Magnet-data": every value soft; the magnets of the model follow changed properties.
void lua_ma_param_input(int& status, std::string& message, int message_len);
// "input_nl_fe": the curve file m.mcvfile on the superelement at (m.xpos_fe, m.ypos_fe) mm.
void lua_input_nl_fe_input(int& status, std::string& message, int message_len);
// "basic_modpar" and its older form "polzahl": pole pairs, poles and slots, lengths, skew.
void lua_basic_modpar_input();
void lua_polzahl_input();

}  // namespace quelm::qsl
