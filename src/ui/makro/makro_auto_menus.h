// The template choice menus of MAKRO_AUTO: for each side of the machine they turn the proposed
// template and the main dimensions the macro derived into the 30 parameter values of the
// template (`makro_auto_choice`), or refuse a template the design data cannot drive. In the
// automatic mode (indicator exactly 1) the proposed item is filled at once, without a screen;
// the interactive mode lists the templates of the group and opens the template parameter
// dialog for the choice.
#pragma once

#include <array>

#include "model/templates/template_args.h"

namespace quelm::ui {

// The design records of the two sides: rotor D1..D6 (D5 the rotor winding layers), stator
// D1..D5 (D4 the stator winding layers).
using MakroRotorDims = std::array<float, 6>;
using MakroStatorDims = std::array<float, 5>;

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

// "MFCADPRR", items 1..14 templates, 15 a separator, 16 UNDO, 17 RETURN.
void makro_auto_rotor_wdg_menu(MakroMenuCall c, const MakroRotorDims& d);
void makro_auto_rotor_menu(MakroMenuCall c, const MakroRotorDims& d, float s);
// "MFCADPMM", items 1..19, 20 UNDO, 21 RETURN.
void makro_auto_magnet_menu(MakroMenuCall c, const MakroRotorDims& d, float s);
void makro_auto_stator_magnet_menu(MakroMenuCall c, const MakroStatorDims& d);
// "MFCADPAS", items 1..17, 18 UNDO, 19 RETURN.
void makro_auto_stator_menu(MakroMenuCall c, const MakroStatorDims& d);

}  // namespace quelm::ui
