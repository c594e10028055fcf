// What the design macros ask of the layers above the calculation: the temporary model buffer,
// the template choice menus, the template runs through the template front end (the parameter
// set files of the template dialog) and the current density of a superelement as the script
// command sets it. ui/makro/makro_run_hooks.h fills it for the template menu's macro rows.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "model/templates/template_args.h"

namespace quelm::calc {

// The design records of the two sides: rotor D1..D6 (D5 the rotor winding layers), stator
// D1..D5 (D4 the stator winding layers).
using MakroRotorDims = std::array<float, 6>;
using MakroStatorDims = std::array<float, 5>;

// The part of the machine a template is chosen for.
enum class MakroPart { RotorMagnet, RotorSlots, RotorWinding, StatorMagnet, Stator };

// One call of a template choice menu.
struct MakroMenuCall {
  int& item;        // in: the proposed template number; out: the last item chosen
  int group;        // 1 stators, 2 rotors, 3 magnets
  int& last_group;  // the choice before, kept by the caller across calls
  int& last_item;
  int& status;      // 0 at the start, 4 once an item is acted on afresh
  model::TplGpar& gpar;
  model::TplIpar& ipar;
  float automatic;  // exactly 1: the automatic mode
};

// What the menu of a part is given: the proposal of the side and the rotor's layer switch.
struct MakroChoice {
  MakroPart part = MakroPart::Stator;
  MakroRotorDims rotor{};
  MakroStatorDims stator{};
  float layer_switch = 0.0f;  // design line 92
};

// One template run of MAKRO_AUTO from the block file `file` (the template at group, entry).
struct MakroTemplateRun {
  int group = 0, entry = 0;
  std::string file;
  int count = 0, generate = 0;  // the proposal's counts: on the full circle, to generate
  bool build = false;           // the template is run into the model (else the set is only written)
};

// Outcomes of `MakroRunServices::run_template`.
inline constexpr int kMakroTemplateBuilt = 0;
inline constexpr int kMakroTemplateUnreadable = -1;  // the block file does not read back

struct MakroRunServices {
  // The model into the temporary buffer (the undo copy the templates fall back on): the copy
  // replaced, and a new copy.
  std::function<void()> save_tmp, save_tmp_new;
  // The choice menu of a part in the interactive mode (the automatic mode fills the record
  // without it, `makro_auto_fill_proposed`).
  std::function<void(const MakroChoice&, MakroMenuCall& call)> choose;
  // The template's parameter set read back from the block file, the chosen values and the
  // proposal's counts forced onto it, written again, and with `build` run into the model:
  // kMakroTemplateBuilt, kMakroTemplateUnreadable or the template's error status.
  std::function<int(const MakroTemplateRun&)> run_template;
  // The input set of GWStator_auto written to "./GW_STATOR_AUTO.GWA".
  std::function<void(const model::TplPar&, const model::TplIpar&)> write_gw_auto_set;
  // The current density `density` (A/mm^2) on the superelement at (x, y); a non-zero status
  // with its text when there is none.
  std::function<void(float x, float y, float density, int& status, std::string& text)> se_density;
};

}  // namespace quelm::calc
