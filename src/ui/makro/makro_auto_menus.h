// The template choice menus of MAKRO_AUTO: for each side of the machine the templates of the
// group listed, UNDO and RETURN taken, the chosen row filled (calc/makro/makro_auto_fills turns
// the proposed template and the main dimensions into the template's 30 parameter values, or
// refuses it) and the template parameter dialog opened for it. In the automatic mode (indicator
// exactly 1) the proposed item is filled at once by the same fill, without a screen.
#pragma once

#include <array>

#include "calc/makro/makro_run_services.h"

namespace quelm::ui {

using calc::MakroMenuCall;
using calc::MakroRotorDims;
using calc::MakroStatorDims;

// "MFCADPRR", items 1..14 templates, 15 a separator, 16 UNDO, 17 RETURN.
void makro_auto_rotor_wdg_menu(MakroMenuCall c, const MakroRotorDims& d);
void makro_auto_rotor_menu(MakroMenuCall c, const MakroRotorDims& d, float s);
// "MFCADPMM", items 1..19, 20 UNDO, 21 RETURN.
void makro_auto_magnet_menu(MakroMenuCall c, const MakroRotorDims& d, float s);
void makro_auto_stator_magnet_menu(MakroMenuCall c, const MakroStatorDims& d);
// "MFCADPAS", items 1..17, 18 UNDO, 19 RETURN.
void makro_auto_stator_menu(MakroMenuCall c, const MakroStatorDims& d);

}  // namespace quelm::ui
