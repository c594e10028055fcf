#include "qsl/backends/fast_script_services.h"

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fastrun/fast_frame_services.h"
#include "calc/fastrun/fast_run_frame.h"
#include "calc/multirun/multi_run.h"
#include "io/files/file_units.h"
#include "qsl/backends/fast_path_setup.h"
#include "qsl/backends/force_path_input.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/script_file_finders.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "store/modelfile/protocol_file.h"

namespace quelm::qsl {

void fast_protocol_line(std::string_view text) {
  io::FileUnits& u = *state().io.file_units;
  store::write_protocol(u.protocol_unit, u.protocol_name, text);
}

void run_fast_field_multi(calc::MultiRunArgs& args) {
  calc::MultiRunServices services;
  services.save_undo = store::save_wrkbuf_tmp;
  services.save_temp = store::save_wrkbuf_tmp_new;
  services.protocol = fast_protocol_line;
  calc::calc_field_multi(args, services);
}

calc::FastRunServices fast_run_services() {
  calc::FastRunServices s;
  s.protocol = fast_protocol_line;
  s.field_multi = run_fast_field_multi;
  s.warning = qsl_warning_f;
  s.input_path = input_fast_path;
  s.input_move_path = input_move_path;
  s.find_poc_file = find_poc_file;
  s.find_qsl_file = find_qsl_file;
  s.save_par = [] { store::save_par(); };
  s.save_work_fast = [] { store::save_wrkbuf_fast(); };
  s.restore_work_fast = [] { store::rest_wrkbuf_fast(); };
  s.save_work = [] { store::save_wrkbuf(); };
  return s;
}

void check_bcond_fast(int& status, std::string& text1, std::string& text2) {
  status = 0;
  const std::string fault = calc::fast_bcond_fault(text1, text2);
  if (fault.empty()) return;
  // A script run goes on; it is told why the field may be wrong.
  if (control().batch_mode != 0) {
    qsl_warning_f(fault);
    return;
  }
  status = 3;
}

}  // namespace quelm::qsl
