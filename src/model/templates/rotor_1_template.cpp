#include "model/templates/rotor_1_template.h"

namespace quelm::model {

void nodechain_rotor_1(TplPar&, TplGpar&, TplIpar&, int& ierr) { ierr = 0; }

}  // namespace quelm::model
