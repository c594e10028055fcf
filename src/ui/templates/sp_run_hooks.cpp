/*
 * Bundles the buffer, model file and plot routines into one set of callbacks, so the calculation
 * can use them without calling store or ui itself.
 */
#include "ui/templates/sp_run_hooks.h"

#include "qsl/runtime/qsl_state.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/templates/sp_field_plots.h"

namespace quelm::ui {

calc::SpRunServices sp_run_services() {
  calc::SpRunServices io;
  io.save_tmp = [] { store::save_wrkbuf_tmp_new(); };
  io.restore_tmp = [] { store::rest_wrkbuf_tmp_new(); };
  io.save_model = [] {
    store::save_par();
    store::save_wrkbuf();
  };
  io.plot_fields = plot_fields_sp_rotor;
  // Read once here, so a set built earlier does not follow a later change of the flag.
  io.script_run = qsl::qsl_state().script_model_flag != 0;
  return io;
}

}  // namespace quelm::ui
