// What the edit macros of the template menu and of the script commands hand to the calculation
// (calc/editmacros/edit_macros.h): the temporary model buffer of store/ and the path input of
// the graphics window.
#pragma once

#include "calc/editmacros/edit_macro_services.h"

namespace quelm::ui {

calc::EditMacroServices edit_macro_services();

}  // namespace quelm::ui
