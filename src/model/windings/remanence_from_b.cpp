/*
 * Maps the remanence dialog's values onto a rule record and leaves the whole computation to
 * pm_remanence_from_b.
 */
#include "model/windings/remanence_from_b.h"

#include "model/materials/mc_eval.h"

namespace quelm::model {

void ele_remanence_from_b(const RemanenceDialog& dialog, int element, int curve, float bx,
                          float by, float& mx, float& my) {
  RemanenceRule rule;
  rule.angle_deg = dialog.angle;
  rule.k = dialog.recoil_mu_r;
  // Any non-zero direction mode becomes 1, so 2 selects the angle too.
  rule.mode = dialog.direction_mode != 0 ? 1 : 0;
  rule.bk = dialog.limit1;
  rule.c = dialog.limit2;
  rule.rmax = dialog.br;
  rule.polar = dialog.coord_form;
  pm_remanence_from_b(element, curve, rule, bx, by, mx, my);
}

}  // namespace quelm::model
