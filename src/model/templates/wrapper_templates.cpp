#include "model/templates/wrapper_templates.h"

namespace quelm::model {

void nodechain_stator_1(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_stator_2(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_rotor_2(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_rotor_3(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_rotor_4(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_rot_motor_1(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_stat_motor_2(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_rot_motor_2(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_stat_motor_3(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_rot_motor_3(TplPar&, TplGpar&, TplIpar&, int&) {}

}  // namespace quelm::model
