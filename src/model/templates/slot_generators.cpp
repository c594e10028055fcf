#include "model/templates/slot_generators.h"

namespace quelm::model {

void nodechain_s3(TplPar&, TplGpar&, TplIpar&, int& ierr) { ierr = 1; }
void nodechain_s4(TplPar&, TplGpar&, TplIpar&, int& ierr) { ierr = 1; }

}  // namespace quelm::model
