// `fem_ld_lq_ident`: the interactive Ld-Lq identification of the motor calculation menu (item
// "Ld-Lq-Identification"). It either hands the identification table already held to the
// PM-motor characteristics dialog ("from File Sym"), or runs a new identification over the move
// path: the current-shape file and its preview, the operating-data mask, the motion, the torque
// path, `calc_ldlq` and the hand-over. The result file gets its header in any case and is
// closed at the end; the demagnetisation switch of the FE control data is the same afterwards.
#pragma once

#include "calc/ident/dialog/ldlq_dialog_run.h"
#include "ui/identdialog/ldlq_motion_run.h"

namespace quelm::ui {

inline constexpr const char* kLdlqFirstQuestion =
    " Simulation  FE ? ( Yes ) from File Sym ? ( No )";
using calc::kLdlqProtocolEnd;
using calc::kLdlqProtocolStart;
using calc::kLdlqResultHeading;

void fem_ld_lq_ident();
// The same with stand-ins for the identification, the hand-over or the file selection.
void fem_ld_lq_ident_with(const LdlqDialogHooks& hooks);

}  // namespace quelm::ui
