/*
 * Answers the displacement and ellipse macros with error status 1, while the remaining calls
 * return at once and leave their arguments untouched.
 */
#include "ui/templates/edit_macros.h"

namespace quelm::ui {

void makro_displace(TplPar&, int& ierr, std::string&) { ierr = 1; }
void makro_ellipse(TplPar&, int& ierr, std::string&) { ierr = 1; }
void makro_undo_disp() {}
void makro_rotate_angle(TplPar&, TplGpar&, TplIpar&, int&, std::string&) {}
void makro_db_rotor(TplPar&, TplGpar&, TplIpar&, int&) {}
void makro_mot_sym_fast(TplPar&, int&, std::string&, std::string&) {}

}  // namespace quelm::ui
