// The back end of the script command `pre_models("<name>")`: one of the 83 model-building
// macros (templates, holes, edit macros, winding generators, current-file writers, data
// sheets, the join of stator and rotor, the CAD import) run by its reader, and recorded in the
// macro tables and the template history.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "qsl/macros/reader_frame.h"

namespace quelm::qsl {

// Length of the message of `pre_models`: a refusal keeps the template's own words and adds the
// field, its value and the bound it breaks after them, which an 80-character line cuts off.
inline constexpr int kPreModelsMessageLength = 200;

// How a name runs: its reader with the frame's arguments (an adapter for the readers that take
// fewer), or nothing yet (`run` null: the reader comes with a later release).
using MacroRun = void (*)(ReaderCall& call);

// History slot after the reader: as the reader or template left it, or set by the back end.
inline constexpr int kSlotKept = -1;

struct PreModelsEntry {
  std::string_view name;
  MacroRun run = nullptr;
  int slot_after = kSlotKept;
};

// The names in the order they are compared, and the 50 names of the template reset.
std::span<const PreModelsEntry> pre_models_table();
std::span<const std::string_view> pre_models_reset_names();

// `lua_pre_models`: runs the macro of the name (its first 15 characters count, compared
// blank-padded and case-sensitive). Status 0 success, positive an error whose text is in
// `message` (kPreModelsMessageLength characters, blank-padded), negative a warning (-3: a DXF
// capture ended by the join). The macro is recorded in the macro tables and its history slot only when its reader
// succeeded and set a slot during this call.
void lua_pre_models(std::string_view name, int& status, std::string& message);

}  // namespace quelm::qsl
