#include "model/templates/hole_templates.h"

namespace quelm::model {

void nodechain_hole_multi(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_hole_teeth(TplPar&, TplGpar&, TplIpar&, int&) {}
void nodechain_hole_general(TplPar&, TplGpar&, TplIpar&, int&) {}

}  // namespace quelm::model
