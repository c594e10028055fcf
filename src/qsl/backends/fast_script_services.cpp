#include "qsl/backends/fast_script_services.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "base/program_state.h"
#include "calc/fastrun/fast_ident_services.h"
#include "calc/fastrun/fast_run_frame.h"
#include "calc/multi/move_paths.h"
#include "calc/multirun/multi_run.h"
#include "io/files/file_units.h"
#include "model/draw/locator.h"
#include "qsl/backends/force_path_input.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/script_file_finders.h"
#include "store/buffers/stage_entry_copy.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "store/modelfile/protocol_file.h"
#include "ui/arc_path_input.h"
#include "ui/polyline_input.h"

namespace quelm::qsl {

namespace {

constexpr int kPolylineMode = -3;
constexpr float kArcTolerancePct = 1.0f;

// The points picked with the pointer until the end key, at most xs.size().
int pointer_polyline(std::span<float> xs, std::span<float> ys) {
  std::vector<float> px(ui::kPolylineCapacity, 0.0f), py(ui::kPolylineCapacity, 0.0f);
  const int most = static_cast<int>(std::min(xs.size(), ys.size()));
  int n = 0;
  while (n < most) {
    float x = 0.0f, y = 0.0f;
    int key = ui::kKeyEnd;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(kPolylineMode, x, y, key, pick_r, pick_phi, pick_status);
    if (key == ui::kKeyEnd) break;
    ui::add_polyline_pnt(n, x, y, px, py, 1, key, 1, 1, kArcTolerancePct);
  }
  n = std::clamp(n, 0, most);
  std::copy_n(px.begin(), n, xs.begin());
  std::copy_n(py.begin(), n, ys.begin());
  return n;
}

}  // namespace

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

void input_fast_path(int npaths, int& ierr, std::string& message) {
  calc::FastPathInput input;
  input.arc = ui::input_arc_path;
  input.polyline = pointer_polyline;
  calc::input_fast_path(npaths, ierr, message, input);
}

calc::FastRunServices fast_run_services() {
  calc::FastRunServices s;
  s.protocol = fast_protocol_line;
  s.field_multi = run_fast_field_multi;
  s.warning = qsl_warning_f;
  s.input_path = input_fast_path;
  s.input_move_path = input_move_path;
  s.find_poc_file = find_poc_file;
  s.find_txt_file = find_txt_file;
  s.find_qsl_file = find_qsl_file;
  s.save_par = [] { store::save_par(); };
  s.save_work_fast = store::save_wrkbuf_fast;
  s.restore_work_fast = store::rest_wrkbuf_fast;
  s.save_work = [] { store::save_wrkbuf(); };
  auto kept = std::make_shared<std::optional<store::StageEntryCopy>>();
  s.keep_model = [kept] { kept->emplace(); };
  s.put_back_model = [kept] {
    if (kept->has_value()) (*kept)->restore();
  };
  s.save_undo = store::save_wrkbuf_tmp;
  s.save_temp = store::save_wrkbuf_tmp_new;
  return s;
}

void check_bcond_fast(int& status, std::string& text1, std::string& text2) {
  calc::check_bcond_fast(status, text1, text2, fast_run_services());
}

}  // namespace quelm::qsl
