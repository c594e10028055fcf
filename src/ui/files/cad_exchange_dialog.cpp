/*
 * Runs the CAD exchange mask, from which a drawing is imported, the model is exported or a picked
 * area is moved to a new origin. fem_cadex loads the remembered settings, lets the user choose the
 * action and hands over to one of three routines, then brings the caller's mask back. The routines
 * share one Settings object, stored again after choices so that the next call starts from them. An
 * import also records its parameters in the CAD parameter table before the model is touched.
 */
#include "ui/files/cad_exchange_dialog.h"

#include <array>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "cmsk/builtin_masks.h"
#include "grf/view_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "model/cad/cad_export.h"
#include "model/cad/cad_import.h"
#include "model/cad/dxf_layers.h"
#include "model/cad/iges_global.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_points_lines.h"
#include "model/draw/message_boxes.h"
#include "model/templates/cad_param_table.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "ui/cad_centring.h"
#include "ui/dialogs/position_input.h"
#include "ui/dxf_layer_choice.h"
#include "ui/files/cad_export_driver.h"
#include "ui/stagemenus/mask_field_io.h"

namespace quelm::ui {

namespace cad_exchange_dialog_detail {

constexpr const char* kMask = "MFCADEX";
constexpr int kChoiceWidth = 10;
constexpr std::string_view kActions = " IMPORT   " " EXPORT   " " CENTER   ";
constexpr std::string_view kFormats = " IGES     " " DXF      ";
// The one list from which TRSDIR, CADFOR and UNIT are shown after the first edit.
constexpr std::string_view kShownList =
    " IGES     " " DXF      " " HPGL     " " IMPORT   " " EXPORT   " " inch     " " mm       "
    " m        " " cm       ";
// Offsets into the shown list, where the formats take entries 1 to 3: action 1 becomes entry 4
// (IMPORT) and unit 2 becomes entry 7 (mm).
constexpr int kActionShown = 3, kUnitShown = 5;
constexpr float kDialogPickDistance = 0.0005f;
constexpr int kPolygonPoints = 10000;
constexpr int kDxfGroup = 20, kDxfEntry = 14;
constexpr const char* kUnknownUnit = "Unknown unit flag of input data. Set to mm!!";

// The position of a text here is the value_line that dxf_values fills, for example 3 for the unit.
constexpr std::array<const char*, 6> kDxfLines = {
    "Make geometry: 1 Node chains: 2       m.dxfoutput",
    "DXF-Files: 2     IGES-Files:  1       m.Filetype",
    "Input dxf layers: 0, 1 or > 1 all     m.nlayers",
    "Geo_input: [mm]: 2, [m]: 3 [cm]: 4    m.unit",
    "Refine output: none: 0  all: 1        m.refine",
    "Delete existing lines: yes: 1 no: 0   m.delete"};

// The pick distance of the dialog, given back on every way out.
class KeepPickDistance {
 public:
  // The old distance is saved before it is overwritten. Copying is ruled out because each copy
  // would restore the distance again.
  KeepPickDistance() : kept_(grf::view().max_dist) { grf::view().max_dist = kDialogPickDistance; }
  ~KeepPickDistance() { grf::view().max_dist = kept_; }
  KeepPickDistance(const KeepPickDistance&) = delete;
  KeepPickDistance& operator=(const KeepPickDistance&) = delete;

 private:
  float kept_;
};

// load and store differ only in the first argument, 1 to fetch and 2 to keep, and always move all
// four settings together.
struct Settings {
  int action = 1, format = 2, unit = 2;
  std::string layer;
  void load() { cad_keep_menu_state(1, action, format, layer, unit, 40); }
  void store() { cad_keep_menu_state(2, action, format, layer, unit, 40); }
};

void dxf_values(int value_line, float value) {
  model::CadParamTable& t = *state().model.cad_params;
  t.value[static_cast<std::size_t>(value_line)][model::CadParamTable::cell(kDxfGroup, kDxfEntry)] =
      value;
}

void dxf_lines() {
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(kDxfGroup, kDxfEntry);
  for (std::size_t k = 0; k < kDxfLines.size(); ++k) t.param_line[k][cell] = kDxfLines[k];
}

void show_shown(const char* name, int entry) { show_choice_field(name, entry, kShownList, kChoiceWidth); }

// The caller's mask again (while the program has it).
void caller_mask(int mode) {
  // Any mode other than geometry and node chains gives an empty name, and no mask is opened.
  const char* mask = mode == kCadexGeometry ? "MFGEOM" : mode == kCadexNodeChains ? "MFNDCHN" : "";
  if (*mask != '\0' && cmsk::builtin_mask_exists(mask)) msk::open_mask(mask, 0);
}

// Whether the drawing is to replace the model's node chains and geometry lines: always in a
// batch run, else as the user answers (without a question for a model of 2 or fewer). The
// import deletes them once the drawing is known to come in.
bool ask_replace(int mode) {
  int answer = kAnswerYes;
  if (control().batch_mode != 0) return true;
  // Only the kind about to be imported is counted: with 3 node chains the question comes, with 2
  // the answer stays yes.
  if (mode == kCadexNodeChains) {
    if (model::get_numnc() > 2)
      choice_dialog(" Node-chains exists, delete ? ( Yes/No )", kChoiceNoYes, answer);
  } else if (model::get_numln() > 2) {
    choice_dialog(" Geometry lines exists, delete ? ( Yes/No )", kChoiceNoYes, answer);
  }
  return answer == kAnswerYes;
}

void run_import(int mode, Settings& s, int& status, int& refine, std::string& file_name) {
  const bool replace = ask_replace(mode);
  show_choice_field("CADFOR", s.format, kFormats, kChoiceWidth);
  s.format = edit_choice_field("CADFOR", s.format, kFormats, kChoiceWidth);
  // Stored before the file is opened, so the chosen format is remembered even if opening fails.
  s.store();
  int unit = -1;
  open_cad_file(file_name, 0, unit, status);
  if (status != 0) return;
  caller_mask(mode);
  dxf_values(0, static_cast<float>(mode));
  dxf_values(1, static_cast<float>(s.format));
  dxf_values(2, 0.0f);
  // The delete line of the table stays 0; the user's answer travels in import.replace_model
  // instead.
  dxf_values(5, 0.0f);
  model::CadImport import;
  import.kind = mode == kCadexGeometry ? model::kCadGeometry : model::kCadNodeChains;
  import.format = s.format;
  model::DxfFile file;
  int iges_flag = 0;
  if (s.format == model::kCadDxf) {
    // DxfFile opens the drawing by its name, so the unit from open_cad_file is closed first.
    io::file_close_keep(unit);
    if (!file.open(std::string(trimmed(file_name)))) {
      if (!file.fault().empty()) write_mess(file.fault());
      status = 1;
      return;
    }
    int count = 0, code = 0, error_flag = 0;
    std::string line;
    model::extract_dxf_layers(file, count, import.layers.names, 51, line, code);
    dxf_values(2, static_cast<float>(import.layers.names.size()));
    model::dxf_layer_errors(line, error_flag, code);
    select_dxf_layers(import.layers, error_flag, status);
    if (status != 0) return;
    // Finding the layers has read through the file, and the import must start again from its
    // beginning.
    file.rewind();
    msk::open_mask(kMask, 0);
    show_shown("TRSDIR", 1 + kActionShown);
    show_shown("CADFOR", s.format);
    show_shown("UNIT", model::kCadMillimetre + kUnitShown);
    // For DXF the unit is set to millimetres without asking; only the IGES branch lets the user
    // change it.
    s.unit = model::kCadMillimetre;
  } else {
    int flag = 0, code = 0;
    float scale = 0.0f;
    char pd = ',', rd = ';';
    std::string record, reason;
    // A file that fails the format check gets an error code and a record of at most 80 characters,
    // so both kinds of failure are reported by the same block below.
    if (!model::check_iges_format(unit, std::string(trimmed(file_name)), reason)) {
      code = model::kIgesBadParameter;
      record = std::string(first_chars(reason, 80));
    } else {
      model::read_iges_global_par(unit, flag, scale, pd, rd, record, code, reason, file_name);
    }
    if (code != 0) {
      model::fem_cad_errors(code, record, 0);
      write_mess(reason);
      status = code;
      return;
    }
    // Kept outside this branch because the refusal message further down needs it.
    iges_flag = flag;
    if (unit > 0) io::file_close_keep(unit);
    msk::open_mask(kMask, 0);
    std::string blank(40, ' ');
    int term = 0, st = 0;
    msk::mskchar("DXFLAY", msk::kEditShow, blank, 0, term, st);
    show_shown("TRSDIR", 1 + kActionShown);
    show_shown("CADFOR", s.format);
    bool known = true;
    s.unit = iges_unit_choice(flag, known);
    if (!known) write_mess(kUnknownUnit);
    show_shown("UNIT", s.unit + kUnitShown);
    // The offset is added for the list and taken off again: entry 7 comes back as 2. Picking a
    // format or action entry, say 4, gives -1 and falls back to millimetres.
    s.unit = edit_choice_field("UNIT", s.unit + kUnitShown, kShownList, kChoiceWidth) - kUnitShown;
    if (s.unit < 1 || s.unit > 4) s.unit = model::kCadMillimetre;
  }
  s.store();
  dxf_values(3, static_cast<float>(s.unit));
  int level = 0;
  if (mode == kCadexNodeChains) {
    // The caller's last choice is offered if it lies in 1 to 3, otherwise 1. The table takes the
    // answer less one, so 1 is recorded as level 0.
    int answer = refine >= 1 && refine <= 3 ? refine : 1;
    model::message_n("Original dxf-data or refine lines ?", 5, answer);
    refine = answer;
    level = answer - 1;
  }
  dxf_values(4, static_cast<float>(level));
  dxf_lines();
  // By now the IGES settings are stored and the table is filled, but cad_to_fem has not run.
  if (s.format != model::kCadDxf) {
    // An IGES file gives its unit, no entities: refused, the model as it was.
    write_mess(model::iges_import_refusal(iges_flag));
    status = kCadexIgesNotImported;
    return;
  }
  import.unit_flag = s.unit;
  import.refine = level + 1;
  import.replace_model = replace;
  // The import says its own messages; the code's text is added where it tells more.
  model::cad_to_fem(file, import, status);
  model::cad_import_errors(status, import);
  // A drawing taken ends with 0, also one of geometry lines whose lines could not set the
  // window; a refused one keeps its status, so that the callers record no import.
  if (model::cad_import_taken(status, import)) status = 0;
}

void run_export(int mode, Settings& s, int& status, std::string& file_name) {
  show_choice_field("CADFOR", s.format, kFormats, kChoiceWidth);
  s.format = edit_choice_field("CADFOR", s.format, kFormats, kChoiceWidth);
  std::string extension = "dxf";
  // Only IGES asks for a unit; a DXF export passes on the remembered one.
  if (s.format == model::kCadIges) {
    show_shown("UNIT", s.unit + kUnitShown);
    s.unit = edit_choice_field("UNIT", s.unit + kUnitShown, kShownList, kChoiceWidth) - kUnitShown;
    if (s.unit < 1 || s.unit > 4) s.unit = model::kCadMillimetre;
    extension = "igs";
  }
  // Replaces whatever name the caller passed in, so the caller learns which file was written.
  file_name = io::file_name_curdir(extension);
  s.store();
  fem_to_cad(file_name, mode, s.format, s.unit, status);
}

void run_centre(int mode) {
  write_mess_at(24, 1, 0, " Enclose area to be centered:");
  std::vector<float> xs(kPolygonPoints), ys(kPolygonPoints);
  int n = 0;
  input_region_poly(n, xs, ys);
  write_mess_at(24, 1, -80, " ");
  int count = 0, found = 0;
  std::vector<std::int32_t> keys;
  float cx = 0.0f, cy = 0.0f;
  const int which = mode == kCadexGeometry ? 1 : 2;
  centre_of_area(which, n, xs, ys, count, keys, cx, cy, found);
  // With nothing found in the polygon the model is left alone, and the status stays 0.
  if (found == 0) return;
  int device = 0, system = 0;
  // This call and the one with mode 2 after the input form a pair that shares `device` and
  // `system`; leaving between them would skip the second half.
  cad_swap_coord_state(1, device, system);
  write_mess_at(24, 1, 0, " Input reference point beeing transformed to the origin of co-system:");
  int key = 0, pick = 0;
  float r = 0.0f, phi = 0.0f;
  // cx and cy go in as the centre of the area, and what they hold afterwards is used for the
  // shift.
  input_position(10, cx, cy, key, r, phi, pick);
  cad_swap_coord_state(2, device, system);
  write_mess_at(24, 1, -80, " ");
  shift_listed_points(which, count, keys, cx, cy);
}

}  // namespace cad_exchange_dialog_detail

int iges_unit_choice(int iges_unit_flag, bool& known) {
  // The choice starts at 0, outside the valid range, so a flag that sets no choice is reported as
  // unknown and gives millimetres.
  int choice = 0, flag = iges_unit_flag;
  model::map_iges_unit(1, choice, flag);
  known = choice >= 1 && choice <= 4;
  return known ? choice : model::kCadMillimetre;
}

void fem_cadex(int mode, int& status, int& refine, std::string& file_name) {
  using namespace cad_exchange_dialog_detail;
  status = 0;
  // Created before anything else, so its destructor restores the pick distance however the
  // routines below end.
  KeepPickDistance keep;
  Settings s;
  s.load();
  // A contour can only be exported, so the action is fixed here, shown in the mask and not offered
  // for editing.
  if (mode == kCadexContour) s.action = 2;
  msk::open_mask(kMask, 0);
  show_choice_field("TRSDIR", s.action, kActions, kChoiceWidth);
  if (mode != kCadexContour) {
    s.action = edit_choice_field("TRSDIR", s.action, kActions, kChoiceWidth);
    // An entry outside the list is taken as import.
    if (s.action < 1 || s.action > 3) s.action = 1;
  }
  s.store();
  if (s.action == 1) run_import(mode, s, status, refine, file_name);
  else if (s.action == 2) run_export(mode, s, status, file_name);
  else run_centre(mode);
  // Reached after early returns in the routines too, so the caller's mask also comes back when an
  // import is refused.
  caller_mask(mode);
}

}  // namespace quelm::ui
