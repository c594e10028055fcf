#include "model/templates/fe_loss_sheets.h"

#include <cstddef>

#include "base/program_state.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mech_therm_data.h"
#include "model/templates/template_state.h"

namespace quelm::model {

namespace fe_loss_sheets_detail {

// The sheet lines of the modulus of elasticity (kN/mm2 on the sheet) and of the heat capacity
// (Ws/(g K) on the sheet).
constexpr std::size_t kModulusLine = 10;
constexpr std::size_t kHeatCapacityLine = 14;

// A value outside [low, high] is replaced in the model (not a number stays).
void repair(float& v, float low, float high, float replacement) {
  if (v > high || v < low) v = replacement;
}

// Loss set 1 (stator) or 2 (rotor): its loss coefficients, its mechanical and thermal material
// entry (3 or 4) and its relative iron length.
void exchange(int set, TplPar& par, int direction) {
  ProgramState& s = state();
  FeLossCoeffs& fe = *s.model.fe_loss;
  float& ffactor = s.model.mc_key_curves->mck_fillf[static_cast<std::size_t>(set)];
  MechMaterialSets& mech = *s.model.mech_materials;
  const auto c = static_cast<std::size_t>(set + 1);  // material entry 3 or 4
  TemplateState& t = *s.model.templates;
  float& rel_length = set == 1 ? t.rel_length_stator : t.rel_length_rotor;
  float* const words[15] = {&fe.basfreq[set], &fe.basind[set],  &fe.ch[set],
                            &fe.cw[set],      &fe.hyscoef[set], &fe.edycoef[set],
                            &fe.indcoef[set], &ffactor,         &fe.spweight[set],
                            &fe.fillfact[set], &mech.emodul[c],  &mech.poison[c],
                            &mech.dampfact[c], &mech.thcond[c],  &mech.thcap[c]};
  if (direction != 0) {
    for (std::size_t k = 0; k < 15; ++k) *words[k] = par[k];
    mech.emodul[c] = modulus_from_sheet(par[kModulusLine]);
    mech.thcap[c] = heat_capacity_from_sheet(par[kHeatCapacityLine]);
    rel_length = par[15] / 100.0f;
    return;
  }
  repair(fe.basfreq[set], 0.1f, 50000.0f, 50000.0f);
  repair(fe.basind[set], 0.1f, 5.0f, 1.5f);
  repair(fe.hyscoef[set], 0.1f, 5.0f, 1.0f);
  repair(fe.edycoef[set], 0.1f, 5.0f, 2.0f);
  repair(fe.indcoef[set], 0.1f, 5.0f, 2.0f);
  if (fe.spweight[set] < 0.1f) fe.spweight[set] = 7.6f;
  for (std::size_t k = 0; k < 15; ++k) par[k] = *words[k];
  par[kModulusLine] = modulus_to_sheet(mech.emodul[c]);
  par[kHeatCapacityLine] = heat_capacity_to_sheet(mech.thcap[c]);
  par[15] = rel_length * 100.0f;
}

}  // namespace fe_loss_sheets_detail

void fe_loss_sheet_1(TplPar& par, TplGpar&, TplIpar&, int direction) {
  fe_loss_sheets_detail::exchange(1, par, direction);
}

void fe_loss_sheet_2(TplPar& par, TplGpar&, TplIpar&, int direction) {
  fe_loss_sheets_detail::exchange(2, par, direction);
}

}  // namespace quelm::model
