// The commutator-machine current file (extension cmm): the armature windings of a commutator
// machine for the commutator-motor simulation. Formatted text, one value per line, in free form:
//
//   N                          number of armature windings
//   key(1) .. key(N)           winding keys
//   [angle(1) .. angle(N)]     360 minus the phase angle of each winding (script writer only)
//   period                     two pole pitches: degrees (rotating) or mm (linear)
//   skew                       skew angle (degrees) or displacement (mm)
//   nskew                      skew steps, 0 = infinitely fine skew
//
// The file is named after the chosen name with "_", the number of poles 2p and "p.cmm".
#pragma once

#include <string>

namespace quelm::ui {

// `create_cmm_file`: the interactive writer. Asks poles, linear period, skew and skew steps
// (and the current shape, for the history only) on the mask MFCADFe, records the call in
// history slot 18 and writes the short layout of the windings chosen in the winding selection.
// `num_windings` receives the number of windings of the model. No file without windings, with
// a pole number below 1, without saved windings or when the dialog is cancelled.
void create_cmm_file(int& num_windings);

// `lua_cmm_generation` (template name "GEN_CMM"): the long layout with the phase angles of the
// windings, period 360 / pole pairs. Status 1 with the message (" This model has no windings ",
// no pole pairs, a file that cannot be opened), or the non-zero status of the file dialog.
void lua_cmm_generation(int& status, std::string& message);

}  // namespace quelm::ui
