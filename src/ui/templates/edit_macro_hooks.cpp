/*
 * Fills the service record of the edit macros with small lambdas that forward to the temporary
 * model buffer in store/ and to the path input.
 */
#include "ui/templates/edit_macro_hooks.h"

#include "store/buffers/work_buffers.h"
#include "ui/arc_path_input.h"

namespace quelm::ui {

calc::EditMacroServices edit_macro_services() {
  calc::EditMacroServices io;
  io.save_tmp = [] { store::save_wrkbuf_tmp_new(); };
  io.restore_tmp = [] { store::rest_wrkbuf_tmp_new(); };
  io.input_path = [](calc::PathSpec& path, int& cancel, std::string_view message) {
    input_arc_path(path, cancel, message);
  };
  return io;
}

}  // namespace quelm::ui
