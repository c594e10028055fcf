/*
 * Moves conductor values between a sheet's parameter list and the model, in the direction the
 * caller names. Both loss sheets run through one routine that pairs list places with model fields
 * through a table of pointers, so loading and storing share one order. Loading first repairs
 * implausible values in the model and then copies them out, which means that merely loading a
 * sheet can change the model.
 */
#include "model/templates/cu_loss_sheets.h"

#include <cstddef>
#include <cstdint>

#include "base/program_state.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mech_therm_data.h"

namespace quelm::model {

namespace cu_loss_sheets_detail {

// The sheet lines of the modulus of elasticity (kN/mm2 on the sheet) and of the heat capacity
// (Ws/(g K) on the sheet).
constexpr std::size_t kModulusLine = 6;
// Counted from 0, so 10 is par(11) in the numbering of the header.
constexpr std::size_t kHeatCapacityLine = 10;

void exchange(int set, TplPar& par, int direction) {
  ProgramState& s = state();
  CuLossParams& cu = *s.model.cu_loss;
  MechMaterialSets& mech = *s.model.mech_materials;
  ThermMaterialTable& therm = *s.model.therm_materials;
  const auto c = static_cast<std::size_t>(set - 1);  // material entry 1 or 2
  // Place k belongs to par[k], so reordering this table reorders the sheet. The conductor fields
  // are indexed by the set itself, the material fields by set - 1: set 2 uses cufilfact[2] but
  // emodul[1].
  float* const words[13] = {&cu.cufilfact[set], &cu.culength[set],  &cu.cuconduct[set],
                            &cu.numlayers[set], &cu.conheight[set], &cu.contemp[set],
                            &mech.emodul[c],    &mech.poison[c],    &mech.dampfact[c],
                            &mech.thcond[c],    &mech.thcap[c],     &therm.slot_insul[c],
                            &cu.dia_wire[set]};
  std::int32_t& wires = cu.conductor_words[c];
  if (direction != 0) {
    // The plain copy leaves modulus and heat capacity in sheet units; the two conversions must
    // follow it to overwrite them with model units.
    for (std::size_t k = 0; k < 13; ++k) *words[k] = par[k];
    mech.emodul[c] = modulus_from_sheet(par[kModulusLine]);
    mech.thcap[c] = heat_capacity_from_sheet(par[kHeatCapacityLine]);
    // Index 2 lies beyond the entries 0 and 1 of the two sets, so this shared copy does not
    // disturb either of them.
    therm.slot_insul[kSlotInsulLastStored] = par[11];
    wires = static_cast<std::int32_t>(par[13]);
    return;
  }
  // The limits themselves pass where the test is strict: a fill factor of 1 and a length of 21
  // stay, while a length of 20.9 becomes 100.
  if (cu.cufilfact[set] > 1.0f || cu.cufilfact[set] <= 0.0f) cu.cufilfact[set] = 0.5f;
  if (cu.culength[set] < 21.0f) cu.culength[set] = 100.0f;
  if (cu.cuconduct[set] < 1.0f) cu.cuconduct[set] = set == 1 ? 5.6e7f : 4.54e7f;
  if (cu.numlayers[set] <= 1.0f) cu.numlayers[set] = 1.0f;
  if (cu.numlayers[set] > 90.0f) cu.numlayers[set] = 90.0f;
  for (std::size_t k = 0; k < 13; ++k) par[k] = *words[k];
  par[kModulusLine] = modulus_to_sheet(mech.emodul[c]);
  par[kHeatCapacityLine] = heat_capacity_to_sheet(mech.thcap[c]);
  par[13] = static_cast<float>(wires);
}

}  // namespace cu_loss_sheets_detail

void set_cu_losses_1(TplPar& par, TplGpar&, TplIpar&, int direction) {
  cu_loss_sheets_detail::exchange(1, par, direction);
}

void set_cu_losses_2(TplPar& par, TplGpar&, TplIpar&, int direction) {
  cu_loss_sheets_detail::exchange(2, par, direction);
}

void set_conduct_data(TplPar& par, TplGpar&, TplIpar&, int direction) {
  MagnetDefaults& m = *state().model.magnet;
  float* const words[6] = {&m.conduct,   &m.conrelperm,  &m.contemp,
                           &m.contecoef, &m.spconweight, &m.relconlength};
  if (direction != 0) {
    for (std::size_t k = 0; k < 6; ++k) *words[k] = par[k];
    return;
  }
  // The repair is made in the model before the copy, so sheet and model agree after loading;
  // storing takes any weight as given.
  if (m.spconweight < 1.0f || m.spconweight > 10.0f) m.spconweight = 7.6f;
  for (std::size_t k = 0; k < 6; ++k) par[k] = *words[k];
}

}  // namespace quelm::model
