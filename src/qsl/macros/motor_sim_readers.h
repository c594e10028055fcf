// The readers of the commutator-machine simulations that `run_models` runs by name: the
// variables of the script table m, the commutator current file m.cmmfilename, then the
// simulation. Status 0 success; otherwise the message (cut or padded to `message_len`) says why.
#pragma once

#include <string>

namespace quelm::qsl {

// "uni-motor_sim": the universal (series) motor.
void lua_uni_motor_sim_input(int& status, std::string& message, int message_len);
// "pm-motor_sim": the PM commutator (brushed DC) motor.
void lua_pm_motor_sim_input(int& status, std::string& message, int message_len);
// "com-motor_sim": the commutator motor over the positions of one period.
void lua_com_motor_sim_input(int& status, std::string& message, int message_len);

}  // namespace quelm::qsl
