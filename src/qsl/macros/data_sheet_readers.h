// The readers of the `pre_models` names that set model data rather than build geometry: the FE
// control data, the iron-loss and conductor-loss sets, the conductor and the magnet data, a
// nonlinear iron at a point, and the basic machine parameters.
#pragma once

#include <string>

namespace quelm::qsl {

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
