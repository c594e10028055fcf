// The open stator slot with wedge on the two-layer slot generator.
#include "model/templates/stator_s41_template.h"

#include <algorithm>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/slot_generators.h"
#include "model/templates/template_history.h"

namespace quelm::model {

namespace stator_s41_template_detail {

// The catalogue place of the template.
constexpr int kS41Group = 1;
constexpr int kS41Entry = 5;

}  // namespace stator_s41_template_detail

SlotGenArgs stator_s41_slot(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar) {
  namespace d = stator_s41_template_detail;
  SlotGenArgs a;
  a.group = d::kS41Group;
  a.entry = d::kS41Entry;
  a.part_idx = 1;
  // The node distance stays the caller's: a coarser one chosen by the generator is not
  // written back.
  a.nodedist_at = 0;
  const float outer = slot_par(par, 1), inner = slot_par(par, 2);
  const float h = slot_par(par, 3), h1 = slot_par(par, 4), h2 = slot_par(par, 5);
  const float r2 = slot_par(par, 6), dk = slot_par(par, 7), overhang = slot_par(par, 8);
  const float bs = slot_par(par, 9), bn = slot_par(par, 10);

  if (inner > outer) {
    a.refuse(kSlotMsgInnerAboveOuter);
    return a;
  }
  if (0.5f * inner + h + 0.5f * dk > 0.5f * outer) {
    a.refuse(kS41MsgTooHigh);
    return a;
  }
  a.counts_stored = true;
  a.full_circle = ipar[0] == ipar[1];
  if (ipar[0] <= 0) {
    a.refuse(kSlotMsgNoSlots);
    return a;
  }

  // Depth of the end of the wedge section: the section is at least the wedge circle high.
  const float w = std::max(2.0f * r2, h2) + h1;
  slot_par(a.par, 1) = outer;
  slot_par(a.par, 2) = h + 0.5f * dk + h1 + h2;
  slot_par(a.par, 3) = h1;
  slot_par(a.par, 4) = w - r2;
  slot_par(a.par, 5) = w;
  slot_par(a.par, 6) = w;
  slot_par(a.par, 7) = inner;
  slot_par(a.par, 8) = 0.5f * dk;
  slot_par(a.par, 9) = bs;
  slot_par(a.par, 10) = bn - 2.0f * overhang;
  slot_par(a.par, 11) = bn;
  // A round bottom has no flat part; a flat one has the full body width.
  slot_par(a.par, 12) = dk < 1e-6f ? bn : 0.0f;
  slot_par(a.par, 13) = slot_par(par, 11);
  slot_par(a.par, 14) = slot_par(par, 12);
  slot_par(a.par, 15) = slot_par(par, 13);
  // The counts and angles go to the generator as the caller gave them.
  a.gpar = gpar;
  a.ipar = ipar;
  return a;
}

void nodechain_stator_s41(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  const SlotGenArgs a = stator_s41_slot(par, gpar, ipar);
  for (const std::string& text : a.messages) write_mess(text);
  auto& tpl = ndchn_state().tpl;
  // The slot counts are known once the diameters passed, also when the count check refuses.
  if (a.counts_stored) {
    tpl.tpl_counts[0] = ipar[0];
    tpl.tpl_counts[1] = ipar[1];
    if (a.full_circle) tpl.tpl_full_circle = 1;
  }
  if (a.refused) {
    ierr = 1;
    return;
  }

  // The generator works on a record of its own: a coarser node distance it settles on stays
  // there. gpar and ipar are the caller's.
  TplPar gen_par = a.par;
  nodechain_s4(gen_par, gpar, ipar, ierr);

  control().model_part_idx = a.part_idx;
  save_cad_param_history(a.group, a.entry, par, gpar, ipar);
}

}  // namespace quelm::model
