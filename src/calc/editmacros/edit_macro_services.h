// What the edit macros ask of the layers above the calculation: the temporary model buffer that
// holds their undo copy, and the asking for a path through the air gap.
// ui/templates/edit_macro_hooks.h fills it for the template menu and the script commands.
#pragma once

#include <functional>
#include <string_view>

#include "calc/multi/move_paths.h"

namespace quelm::calc {

struct EditMacroServices {
  // The model into the temporary buffer, and back from it.
  std::function<void()> save_tmp, restore_tmp;
  // The points of `path` asked for by pointer input with `message` shown; `cancel` 1 when the
  // input was ended (at once in a batch run without an input log), `path` then as it was.
  std::function<void(PathSpec& path, int& cancel, std::string_view message)> input_path;
};

}  // namespace quelm::calc
