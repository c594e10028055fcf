// The template routines of the rotor slot templates on the general slot generator.
#include "model/templates/rotor_slot_templates.h"

#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/rotor_slot_params.h"
#include "model/templates/slot_generators.h"
#include "model/templates/template_history.h"

namespace quelm::model {

namespace rotor_slot_templates_detail {

// Writes the template's messages, marks the full circle, and unless a check failed builds the
// rotor through the generator. A refusal sets ierr 1. The template's own entry replaces the
// generator's when the rotor was built; a failed build leaves the history as the generator
// left it (as before the call, or with the entry recorded `before` the generator).
void run_rotor_on_slot_generator(const SlotGenArgs& a, bool record_before, TplPar& par,
                                 TplGpar& gpar, TplIpar& ipar, int& ierr) {
  for (const std::string& text : a.messages) write_mess(text);
  auto& tpl = ndchn_state().tpl;
  if (a.full_circle) tpl.tpl_full_circle = 1;
  if (a.counts_stored) {
    tpl.tpl_counts[0] = ipar[0];
    tpl.tpl_counts[1] = ipar[1];
  }
  if (a.refused) {
    ierr = 1;
    return;
  }
  if (record_before) {
    control().model_part_idx = a.part_idx;
    save_cad_param_history(a.group, a.entry, par, gpar, ipar);
  }

  TplPar gen_par = a.par;
  TplGpar gen_gpar = a.gpar;
  TplIpar gen_ipar = a.ipar;
  nodechain_s3(gen_par, gen_gpar, gen_ipar, ierr);
  if (ierr != 0) return;
  // A rotor rebuilt with a coarser node distance leaves that distance in the caller's record.
  if (a.nodedist_at > 0 && gen_par[10] != a.par[10])
    par.at(static_cast<std::size_t>(a.nodedist_at - 1)) = gen_par[10];

  control().model_part_idx = a.part_idx;
  save_cad_param_history(a.group, a.entry, par, gpar, ipar);
}

}  // namespace rotor_slot_templates_detail

void nodechain_rotor_8(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  // The part's radii (air-gap side, yoke side; metres) are known before any check.
  ndchn_state().tpl.tpl_radii = {0.0005f * par[0], 0.0005f * par[1]};
  rotor_slot_templates_detail::run_rotor_on_slot_generator(rotor_8_slot(par, gpar, ipar), false,
                                                           par, gpar, ipar, ierr);
}

void nodechain_rotor_ks2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  control().coord_system = kCoordPolar;
  rotor_slot_templates_detail::run_rotor_on_slot_generator(rotor_ks2_slot(par, gpar, ipar), true,
                                                           par, gpar, ipar, ierr);
}

void nodechain_rotor_ks3(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr) {
  control().coord_system = kCoordPolar;
  rotor_slot_templates_detail::run_rotor_on_slot_generator(rotor_ks3_slot(par, gpar, ipar), false,
                                                           par, gpar, ipar, ierr);
}

}  // namespace quelm::model
