#include "ui/turbo/sm_menu_main.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/turbo/sm_run_steps.h"
#include "grf/grf_primitives.h"
#include "grf/grf_zoom.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_main_menu.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_protocol.h"
#include "model/turbo/sm_record_reset.h"
#include "msk/mask_front.h"
#include "msk/log_answers.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/menus.h"
#include "qsl/runtime/qsl_state.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/files/file_select_menus.h"
#include "ui/stagemenus/field_calc_menu.h"
#include "ui/turbo/sm_calc_menus.h"
#include "ui/turbo/sm_curve_menus.h"
#include "ui/turbo/sm_data_menus.h"
#include "ui/turbo/sm_rotor_slot_menu.h"

namespace quelm::ui {

namespace sm_menu_main {
namespace {

using model::sm;

constexpr std::string_view kMask = "SM_MAIN";
constexpr std::string_view kItems =
    "tum1  tum2  tum3  tum4  tum5  tum6  tum7  tum8  tum9  tum10 tum11 ";
constexpr int kItemCount = 11;
enum Item {
  kSelect = 1, kBuild, kNoLoad, kLoad, kEvaluate, kRotor, kRotorSlots, kStator, kStatorSlots,
  kGeneral, kReturn
};
constexpr int kHighlightWidth = 24;
constexpr int kHighlightAttr = 5;
constexpr int kMessageRow = 24;
constexpr int kBackground = 7;
constexpr int kMaterialError = 11;

const std::string kGeometryChanged =
    "The geometry has been changed  -> new model: << Generate FE-Model >> !";

std::string line(std::string_view text) { return blank_pad(text, model::kSmMessageLength); }
void put_message(int attr, std::string_view text) { msk::mskput_text(kMessageRow, 1, attr, line(text)); }
void clear_message() { put_message(0, ""); }

// The menu state of one visit.
struct Visit {
  int item = kSelect;
  bool model_present = false;
  bool key_selected = false;
  bool data_ready = false;
  bool rebuild_needed = false;
  std::string message = line("");
  int position = 0;  // slot step of the present rotor position
};

void build(Visit& v) {
  if (!v.model_present || v.rebuild_needed) {
    int status = 0, done = 0;
    model::sm_modell_erzeugen({}, false, status, done);
    v.model_present = done == 1;
    if (!v.model_present && status == kMaterialError)
      put_message(5, " Error in materials input, Model deleted !");
  } else {
    sm_show_model();
  }
  if (v.model_present) {
    v.data_ready = true;
    clear_message();
    v.rebuild_needed = false;
    store::save_par();
    store::save_wrkbuf();
  }
}

// A data menu; the key file is read first for all but the general data.
void data_menu(Visit& v, int item) {
  int changed = 0;
  switch (item) {
    case kRotor: {
      int ok = 0;
      model::inputf(ok);
      model::sm_init_run_values();
      sm_menu_rota(changed);
      break;
    }
    case kRotorSlots: {
      int ok = 0;
      model::inputf(ok);
      bool replaced = false;
      sm_menu_rneu2(changed, &replaced);
      // A drawing replaced the model in the database: it has to be built again before a run.
      if (replaced) {
        changed = 1;
        v.data_ready = false;
      }
      break;
    }
    case kStator: {
      int ok = 0;
      model::inputf(ok);
      sm_menu_stata(changed);
      break;
    }
    case kStatorSlots: {
      int ok = 0;
      model::inputf(ok);
      sm_menu_statn(changed);
      break;
    }
    default:
      sm_menu_eleda(changed);
      break;
  }
  // The rated data change no geometry: they only ask for the model to be built again.
  if (v.model_present && changed != 0 && item != kGeneral) {
    v.message = line(kGeometryChanged);
    if (item != kRotorSlots) put_message(0, v.message);
  }
  if (changed != 0) v.rebuild_needed = true;
}

void run(Visit& v) {
  for (;;) {
    msk::open_mask(kMask, 0);
    if (!trimmed(v.message).empty()) put_message(0, v.message);
    std::vector<int> table;
    msk::mskmenu_display(kItemCount, kItems, table);
    int term = 0;
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, v.item, term);
    if (v.item == kSelect || v.item == kReturn) {
      v.message = line("");
      clear_message();
    }
    if (v.item == kReturn) return;
    if (v.item == kSelect) {
      int selected = 0, kind = 0;
      sm_select_dat_file(selected, kind);
      // A cancelled choice leaves the part without a key file; a key file that could not be
      // read keeps the one chosen before (its record stays, see sm_select_dat_file).
      if (selected == 0) v.key_selected = false;
      else if (kind != 0) v.key_selected = true;
      msk::open_mask(kMask, 0);
      if (v.model_present && kind == 1) {
        v.message = line("Model and data differ  -> Input new data and generate model");
        v.rebuild_needed = true;
        v.data_ready = false;
      }
      continue;
    }
    if (v.item < kSelect || v.item > kReturn) continue;
    if (!v.key_selected) {
      put_message(13, " Select or generate a new file *.DAT");
      v.item = kSelect;
      continue;
    }
    switch (v.item) {
      case kBuild: build(v); break;
      case kNoLoad:
      case kLoad:
      case kEvaluate:
        if (!(v.data_ready && v.model_present)) {
          v.message = line(" Generate model first");
          break;
        }
        if (v.item == kNoLoad) sm_menu_llks(v.position);
        else if (v.item == kLoad) sm_menu_berechnung(v.position);
        else sm_menu_ausw(v.position);
        break;
      default: data_menu(v, v.item); break;
    }
  }
}

}  // namespace
}  // namespace sm_menu_main


SmRunScreen::SmRunScreen() {
  state().calc.sm_display->field_options = [] {
    std::vector<int> menu;
    field_calc_option(menu);
    msk::open_mask("MFFIELD", 0);
  };
}

SmRunScreen::~SmRunScreen() { state().calc.sm_display->field_options = nullptr; }

void sm_main_menu() {
  using namespace sm_menu_main;  // NOLINT(google-build-using-namespace)
  const bool script_model = qsl::qsl_state().script_model_flag != 0;
  grf::g_background_color(kBackground);
  const model::SmStartup s = model::sm_main_menu_startup(script_model);
  Visit v;
  v.model_present = s.model_present;
  v.key_selected = s.key_selected;
  v.data_ready = s.data_ready;
  v.rebuild_needed = s.rebuild_needed;
  v.message = s.message;
  v.item = s.start_item;
  if (!script_model && msk::msk_answered()) {
    // The calculation menus keep the load point they try others from in the temporary buffer
    // (`save_wrkbuf_tmp` / `rest_wrkbuf_tmp`): beside the model file, or in memory while none
    // is open (a model built by a script run from the file menu).
    const SmRunScreen screen;
    run(v);
  }
  model::sm_prot_close();
}

void sm_select_dat_file(int& selected, int& kind) {
  using namespace sm_menu_main;  // NOLINT(google-build-using-namespace)
  kind = 0;
  model::SmModelCommon& r = sm();
  std::string path(trimmed(r.dat_file_name));
  int open_mode = 0, status = 0;
  file_select_menu1(path, "DAT", "DAT", io::kKindText, 2, open_mode, 0, status);
  if (status != 0 || trimmed(path).empty()) {
    selected = 0;
    return;
  }
  selected = 1;
  if (open_mode == io::kModeOld) {
    const std::string kept_name = r.dat_file_name;
    r.dat_file_name = blank_pad(trimmed(path), model::kSmDatNameLength);
    int ok = 0;
    auto read = std::make_unique<model::SmModelCommon>(r);
    model::inputf(ok, read.get());
    if (ok == 1) {
      clear_message();
      kind = 2;
    } else {
      // The values read so far go to a file of their own for inspection; the record and the
      // key file chosen before stay those of the part.
      put_message(13, r.sm_message_line);
      r.dat_file_name = kept_name;
      std::string refused;
      if (model::sm_write_key_file("TEST_OUT.DAT", *read, refused) != 0) write_mess(trimmed(refused));
    }
    msk::mskput_text(23, 21, 4, blank_pad(" File selected: " + std::string(trimmed(path)), 80));
    return;
  }
  const FileNameParts p = file_split_name(trimmed(path));
  const std::string name = file_make_name(p.directory, p.name, "DAT", 0);
  model::sm_init_record();
  r.dat_file_name = blank_pad(name, model::kSmDatNameLength);
  r.dat_title = std::string(80, ' ');
  model::outputf();
  kind = 1;
}

void sm_show_model() {
  using namespace sm_menu_main;  // NOLINT(google-build-using-namespace)
  const model::SmModelCommon& r = sm();
  if (r.DAS < 1e-7f) return;
  model::redraw_pictures();
  const float a = 0.5f * r.DAS * 0.001f;
  int flag = 0;
  if (r.PPZ == 1)
    grf::zoom_fit_area(-a, -a / 10, a, 1.9f * a, flag);
  else
    grf::zoom_fit_area(0, -a / 10, a, 0.9f * a, flag);
  model::draw_model();
  model::draw_bcond_nodes(1);
}

}  // namespace quelm::ui
