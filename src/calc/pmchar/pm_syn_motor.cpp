#include "calc/pmchar/pm_syn_motor.h"

namespace quelm::calc {

PmCharCurves::PmCharCurves()
    : speed(kPmCharCurves * kPmCharPoints), angle(speed.size()), id(speed.size()),
      iq(speed.size()), torque(speed.size()), ud(speed.size()), uq(speed.size()),
      up(speed.size()), ld(kPmCharPoints), lq(kPmCharPoints), psi(kPmCharPoints) {}

void pm_syn_motor(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr,
                  PmSynMacro macro) {
  PmCharCurves curves;
  pm_syn_motor(par, gpar, ipar, ierr, macro, curves);
}

void pm_syn_motor(model::TplPar&, model::TplGpar&, model::TplIpar&, int&, PmSynMacro,
                  PmCharCurves&) {}

}  // namespace quelm::calc
