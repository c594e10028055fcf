// The template routines of the slot templates on the general slot generator.
#include "model/templates/stator_slot_templates.h"

#include <array>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/slot_generators.h"
#include "model/templates/slot_template_params.h"
#include "model/templates/stator_asyn_template.h"
#include "model/templates/template_history.h"

namespace quelm::model {

namespace stator_slot_templates_detail {

// Writes the template's messages, marks the full circle, and unless a check failed builds the
// part through the generator and records the template's own history entry. A refusal sets
// ierr 1 so that a script reader sees it; otherwise ierr is the generator's.
void run_on_slot_generator(const SlotGenArgs& a, TplPar& par, TplGpar& gpar, TplIpar& ipar,
                           int& ierr) {
  for (const std::string& text : a.messages) write_mess(text);
  if (a.full_circle) ndchn_state().tpl.tpl_full_circle = 1;
  if (a.refused) {
    ierr = 1;
    return;
  }
  for (const auto& [k, value] : a.write_back) par.at(static_cast<std::size_t>(k - 1)) = value;

  TplPar gen_par = a.par;
  TplGpar gen_gpar = a.gpar;
  TplIpar gen_ipar = a.ipar;
  nodechain_s3(gen_par, gen_gpar, gen_ipar, ierr);
  // A part rebuilt with a coarser node distance leaves that distance in the caller's record,
  // as the generator does for its own templates.
  if (a.nodedist_at > 0 && gen_par[10] != a.par[10])
    par.at(static_cast<std::size_t>(a.nodedist_at - 1)) = gen_par[10];

  control().model_part_idx = a.part_idx;
  save_cad_param_history(a.group, a.entry, par, gpar, ipar);
}

}  // namespace stator_slot_templates_detail

void nodechain_stator_ks1(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  const SlotGenArgs a = stator_ks1_slot(par, gpar, ipar);
  // The part's radii (air-gap side, yoke side; metres) and, once the radii passed, the slot
  // counts are known before the generator runs, also when a later check refuses.
  auto& tpl = ndchn_state().tpl;
  tpl.tpl_radii = {0.0005f * par[1], 0.0005f * par[0]};
  if (a.counts_stored) {
    tpl.tpl_counts[0] = ipar[0];
    tpl.tpl_counts[1] = ipar[1];
  }
  stator_slot_templates_detail::run_on_slot_generator(a, par, gpar, ipar, ierr);
}

void nodechain_stator_ks2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  control().coord_system = kCoordPolar;
  stator_slot_templates_detail::run_on_slot_generator(stator_ks2_slot(par, gpar, ipar), par,
                                                      gpar, ipar, ierr);
}

void nodechain_stator_ks3(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  control().coord_system = kCoordPolar;
  stator_slot_templates_detail::run_on_slot_generator(stator_ks3_slot(par, gpar, ipar), par,
                                                      gpar, ipar, ierr);
}

void nodechain_stator_bg(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  stator_slot_templates_detail::run_on_slot_generator(stator_bg_slot(par, gpar, ipar), par,
                                                      gpar, ipar, ierr);
}

void nodechain_stator_asyn(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  int yoke_nodes = 0;
  const std::array<float, 4> iron{};
  nodechain_stator_asyn_main(par, gpar, ipar, ierr, 1, yoke_nodes, iron);
}

}  // namespace quelm::model
