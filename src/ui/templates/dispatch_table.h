// The dispatch table of the template mask front end: which routine each macro name runs, in the
// order the names are compared, with the guard on the first two parameters, the actions before
// and after the routine (stator and rotor markers, fixed parameter values, the history slot)
// and whether the name belongs to the calculation set (stored and recorded without the template
// path). Used by makro_dispatch (template_dispatch.cpp) only.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/fixed_text.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::ui {

// One macro run as the rows see it: the arguments of makro_dispatch, the macro's name and the
// front end's two message buffers.
struct DispatchCall {
  int& group;
  int& entry;
  TplPar& par;
  TplGpar& gpar;
  TplIpar& ipar;
  int& ierr;
  MaskTexts& texts;
  const FixedText<15>& name;
  std::string msg60 = std::string(60, ' ');
  std::string msg80 = std::string(80, ' ');
  // The place of the macro at the call; a routine that names another place (the placeholders
  // of the time-step and no-load drivers) leaves nothing stored or recorded under either.
  int group_at_call = 0;
  int entry_at_call = 0;
  bool place_kept() const { return group == group_at_call && entry == entry_at_call; }
};

// Where a row is compared: among the calculation names before the template path, or among the
// template, edit, design and fast-calculation names after the data-sheet step.
enum class DispatchStep { Calculation, Template };

enum class RowGuard {
  None,
  P1AboveP2,            // the routine runs only when par(1) > par(2)
  P1AboveP2ElseReturn,  // otherwise the front end returns at once (first store only)
};

// What happens to the argument record before the routine.
enum class RowPrep {
  None,
  ZeroPar16And17,       // par(16) := par(17) := 0
  LinmotGapIfNoRotor,   // linmot_airgap := 0 when no rotor has been built
  LinmotGapIfNoStator,  // linmot_airgap := 0 when no stator has been built
  AutoPreset,           // par(1) := 1, ipar(1..3) := 6, 6, 1
  FileRefresh,          // the file-name argument := the current-shape file found last
  PmSymFast,            // ipar(3) := 1, then the file refresh
  ClearErr,             // ierr := 0
  HistoryPreRecord,     // values, labels and texts into the open history slot
};

// The stator or rotor marker the row sets, before or after the routine.
enum class RowMark {
  None,
  Stator,         // stator marker := group
  Rotor,          // rotor marker := group
  ByRadius,       // par(1) > par(2) stator, par(2) > par(1) rotor, equal neither
  ByMagnetSide,   // par(10) > par(1) rotor, par(1) > par(10) stator
  ByMagnetIronV,  // par(1) > par(2) rotor, otherwise stator
};

using RowRoutine = void (*)(DispatchCall&);

struct DispatchRow {
  std::array<std::string_view, 3> names{};  // the names the row serves (empty: none)
  DispatchStep step = DispatchStep::Template;
  bool group_60 = false;   // the row of group 60 (the 3D calculation), matched by its group
  bool calc_set = false;   // a calculation name: second store and record without template path
  RowGuard guard = RowGuard::None;
  RowPrep prep = RowPrep::None;
  RowMark mark_before = RowMark::None;
  RowMark mark_after = RowMark::None;
  int slot_before = 0;        // history slot set before the routine (0: none)
  int slot_after = 0;         // history slot set after the routine (0: none)
  bool winding_record = false;  // slot record of the winding and leakage macros
  RowRoutine run = nullptr;
  RowRoutine run_after_record = nullptr;  // a further routine after the slot record
  // The routine of a later version: the row writes "<missing> is not available in this
  // version" and sets ierr 1 in place of running it.
  const char* missing = nullptr;
};

// The first row of the step that serves the name (or, among the calculation rows, group 60); a
// template's name without a row of its own is served by the row of the template's own name
// (template_records.h); nullptr when none does.
const DispatchRow* find_dispatch_row(DispatchStep step, const FixedText<15>& name, int group);

// Runs a row: guard, actions before, routine, actions after. False when the row ends the call
// (a guard's return); the front end then neither stores again nor records.
bool run_dispatch_row(const DispatchRow& row, DispatchCall& call);

// The message of a routine that this version does not have, and ierr 1.
void routine_not_available(const char* name, int& ierr);

// Whether (group, entry) is a place of the macro tables (1..30 each).
bool is_macro_place(int group, int entry);

// The file-name argument := the current-shape file found last (its first min(length, 1023)
// characters, blanks after), when its length is positive.
void refresh_file_name(MaskTexts& texts);

// The history pre-record of "pm_motor_d" into the open slot `model_part_idx` (none when 0).
void pre_record_history(DispatchCall& call);

}  // namespace quelm::ui
