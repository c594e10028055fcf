/*
 * Runs one macro's dialog as a menu loop over a Dialog object bound to the caller's variables.
 * start() must come first: it fetches the values, resolves the macro's name and shows the mask;
 * run() then passes each menu choice to local(), from_file(), save_as() or export_dxf(). The first
 * two reach make() when the user asks for the model, and dispatch() hands the values to the macro.
 * While MAKRO_AUTO is active, make() forces its values before the dispatch and, for groups 1 to 3,
 * has update_makro_auto_file() rewrite the input file afterwards.
 */
#include "ui/templates/fem_slot_param.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/control_state.h"
#include "base/fixed_text.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "io/files/checked_file.h"
#include "io/files/dir_file_names.h"
#include "io/files/model_file_state.h"
#include "io/files/text_lines.h"
#include "model/draw/dxf_capture.h"
#include "model/draw/dxf_entities.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/magnet_defaults.h"
#include "model/previews/template_previews.h"
#include "model/regions/slot_search.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/windings/machine_data.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"
#include "msk/mask_screens.h"
#include "msk/menus.h"
#include "msk/message_line.h"
#include "ui/dialogs/info_panels.h"
#include "ui/files/param_file_export.h"
#include "calc/makro/makro_auto_state.h"
#include "ui/templates/cad_param_edit.h"
#include "ui/templates/cad_param_fetch.h"
#include "ui/templates/slot_param_dialog.h"
#include "ui/templates/template_dispatch.h"
#include "ui/templates/template_param_display.h"

namespace quelm::ui {

namespace fem_slot_param_dialog {
namespace {

using Name = FixedText<15>;

constexpr int kItemLocal = 1, kItemFile = 2, kItemSave = 3, kItemExport = 4, kItemReturn = 5;
// Each menu name fills exactly six characters, hence the blank after LOCAL: five items make 30
// characters, the four of the next constant 24. A new name has to keep that width.
constexpr std::string_view kItems = "LOCAL FILDATSAVEASEXPORTRETURN";
constexpr std::string_view kItemsNoExport = "LOCAL FILDATSAVEASRETURN";
constexpr int kMenuWidth = 10, kMenuAttr = 5;
constexpr int kAnswerMake = 1, kAnswerYes = 2;
constexpr int kAttrBold = 4, kAttrReverseBold = 5, kAttrReverseBlink = 9;
constexpr int kDxfCreated = 32;
constexpr std::string_view kQuestion =
    " Correct data (Yes), produce model (make) or goto Menu (escape) ?";
constexpr std::string_view kForcedLocal =
    "SOME INPUT VALUES WERE MODIFIED AUOTMATICALLY DUE TO MAKRO_AUTO.dat INPUT! ";
constexpr std::string_view kForcedFile =
    " SOME INPUT VALUES WERE MODIFIED AUOTMATICALLY DUE TO MAKRO_AUTO.dat INPUT! ";
constexpr int kForcedCount = 15;
constexpr int kBlockLines = 23, kInputLines = 285, kLineWidth = 190, kBlockWidth = 300;
// Neither 0 nor 1, the two selectors update_makro_auto_file() accepts, so storing it marks the
// input file as already updated.
constexpr int kUpdatedSelector = 5;

bool one_of(const Name& name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

void clear_row(int row, int width = 80) { msk::mskput_text(row, 1, 0, std::string(width, ' ')); }

// The whole state of one dialog run.
struct Dialog {
  Dialog(int& g, int& e, int& s, int& m, model::TplPar& p, model::TplGpar& gp, model::TplIpar& ip)
      : group(g), entry(e), status(s), mode(m), par(p), gpar(gp), ipar(ip) {}
  // The references are the caller's own variables: a change of group or entry in multi_switch(),
  // or of a value in an edit, is seen by the caller without any copying back.
  int& group;
  int& entry;
  int& status;
  int& mode;
  model::TplPar& par;
  model::TplGpar& gpar;
  model::TplIpar& ipar;
  Name name;
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  CadLabels labels;
  std::string heading;
  std::string file_name;
  model::TplIpar ipar_copy{};
  // Filled by start() in MAKRO_AUTO mode only; otherwise it stays zero and correct_forced()
  // changes no parameter.
  std::array<float, 30> forced{};  // the MAKRO_AUTO list
  int choice = kItemLocal;
  int items = 4;
  int ierr = 0;
  int made = 0;  // the status of the last make: a refused one is what the dialog returns

  model::CadParamTable& table() const { return *state().model.cad_params; }
  model::TemplateState& tpl() const { return *state().model.templates; }
  std::string mask_name() const { return macro_mask_name(group, entry); }
  std::string extension() const { return table().code(group, entry).str(); }
  void load_mask() const { msk::open_mask(mask_name(), 0); }
  int item_return() const { return items == 5 ? kItemExport : kItemReturn; }
  void texts() { model::input_text(group, entry, lines, title, nlines, 53, 40); }
  void show() { show_slot_param(group, entry, par, gpar, ipar, lines, title, nlines); }

  // A snapshot for the file dialogs, with the texts padded to fixed widths. Later edits do not
  // reach it, so it is built anew before each use.
  SlotParamSet set() const {
    SlotParamSet s;
    s.pair = {group, entry};
    s.dims = par;
    s.count_values = gpar;
    s.counts = ipar;
    for (std::size_t i = 0; i < s.dim_labels.size(); ++i) s.dim_labels[i] = blank_pad(lines[i], 53);
    for (std::string& l : s.count_labels) l = std::string(53, ' ');
    s.heading = blank_pad(heading, 40);
    s.title = blank_pad(title, 255);
    s.note = std::string(40, ' ');
    return s;
  }
  // Only the three value arrays come back from a set; labels, heading and title of the dialog stay
  // as they are.
  void take(const SlotParamSet& s) {
    par = s.dims;
    gpar = s.count_values;
    ipar = s.counts;
  }

  void preview() const {
    if (name == "calc_losses") return;
    // Drawing is switched on just for the preview, and the former setting is put back because the
    // flag belongs to the shared view state.
    int& on = grf::view().graphics_on;
    const int kept = on;
    on = 1;
    model::redraw_pictures();
    model::previews::draw_template_preview(name.text());
    on = kept;
  }

  void file_line() const {
    // The prefix takes 13 characters, so cutting the name at 47 fills the 60 of the field exactly.
    msk::mskput_text(24, 6, kAttrReverseBold,
                     blank_pad("  CAD-File:  " + file_name.substr(0, std::min<std::size_t>(47, file_name.size())), 60));
  }

  // Returns 1 for make and 2 for another round of corrections; the callers treat any other answer
  // as going back to the menu.
  int ask(int preset) const {
    int answer = preset;
    make_choice(blank_pad(kQuestion, 80), answer);
    return answer;
  }

  void geometry() {
    std::vector<std::int32_t> keys(200, 0);
    int num = 0, num_out = 0, exc = 0, nothing = 0, magnets = 0, regions = 0, st = 0;
    float exc_current = 0.0f, radius = 0.0f;
    model::winding_geometry(keys, num, num_out, exc, exc_current, nothing, magnets, regions,
                            radius, st);
    // The one result kept from the winding geometry; multi_switch() needs it to choose the
    // current-fed variant.
    tpl().wdg_geom_flag = exc != 0 ? 1 : 0;
  }

  void dispatch() {
    MaskTexts mt;
    mt.lines = lines;
    mt.line_len = 53;
    mt.history_text = blank_pad(title, 40);
    mt.heading = blank_pad(heading, 40);
    mt.script_name = blank_pad(state().io.model_file->model_name, 255);
    makro_dispatch(group, entry, par, gpar, ipar, ierr, mt);
  }
  void back_to_menu();
  void correct_forced(std::string_view text);
  void update_file();
  void multi_switch();
  void make(bool from_file);
  void local();
  void from_file();
  void save_as();
  void export_dxf();
  bool start();
  void run();
};

// The MAKRO_AUTO values forced onto the first parameters; one message for all.
void Dialog::correct_forced(std::string_view text) {
  ipar = ipar_copy;
  // Only positive forced values count, and only where they differ. With 12.5 forced on a parameter
  // of 12.0 the parameter becomes 12.5 and the message appears; a forced 0 leaves it alone.
  gpar.fill(0.0f);
  bool changed = false;
  for (int i = 0; i < kForcedCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (forced[k] > 0.0f && forced[k] != par[k]) {
      par[k] = forced[k];
      changed = true;
    }
  }
  if (changed) model::message_ok(text);
}

// The template chosen under MAKRO_AUTO written back into its input file.
void Dialog::update_file() {
  calc::MakroAutoState& st = calc::makro_auto_state();
  std::string data = blank_pad("MAKRO1", 255);
  SlotParamSet s = set();
  int file_status = 0;
  // The same call serves SAVEAS. The name held in `data` afterwards is the file whose lines
  // update_makro_auto_file() copies, so a failed status must end the update here.
  read_coord_file(data, group, entry, s, file_status);
  if (file_status != 0) return;
  std::string message;
  if (!update_makro_auto_file(st.input_file, std::string(trimmed(data)), group, entry,
                              st.choice.rotor_side, message)) {
    write_mess(message);
    return;
  }
  // Set after a successful rewrite only: a failed one can be tried again at the next make, while a
  // further make after success gets the "already updated" message.
  st.choice.rotor_side = kUpdatedSelector;
}

// The multiple calculation turns to its current-fed or its plain variant by its first value.
void Dialog::multi_switch() {
  // A first value of 0.5 with the winding flag set leads to 16/14, and 2.0 leads to 11/1. Exactly
  // 1, or less than 1 without the flag, keeps the present variant.
  if (par[0] < 1.0f && tpl().wdg_geom_flag != 0) {
    group = 16, entry = 14;
  } else if (par[0] > 1.0f) {
    group = 11, entry = 1;
  } else {
    return;
  }
  // Name, mask and texts all derive from group and entry, so they are fetched again after the
  // switch; a stale name would mislead the preview and the name tests.
  name = table().name(group, entry);
  load_mask();
  texts();
  show();
}

// The end of LOCAL, of FILDAT with a file and of a make: the mask and values shown again (the
// run may have put masks of its own on the screen), back to the menu.
void Dialog::back_to_menu() {
  load_mask();
  texts();
  show();
}

void Dialog::make(bool file) {
  if (!file) model::redraw_pictures();
  const calc::MakroAutoState& st = calc::makro_auto_state();
  // Forcing comes before the dispatch, so the macro is built with the MAKRO_AUTO values even if
  // the user has just edited them.
  if (st.active == 1) correct_forced(file ? kForcedFile : kForcedLocal);
  dispatch();
  // Each make overwrites the last result, so a successful make clears an earlier refusal before
  // run() reports it.
  made = ierr;
  if (file) file_line();
  if (st.active == 1 && group >= 1 && group <= 3) update_file();
  choice = file ? item_return() : choice;
}

void Dialog::local() {
  mode = kSlotParamLocal;
  if (name == "STATOR_5") {
    write_mess_at(20, 4, kAttrBold, "Total number of poles");
    write_mess_at(21, 4, kAttrBold, "Reference angle to x-axis [grad] = ");
  }
  const model::TplPar& saved = tpl().cad_param_saved;
  if (one_of(name, {"PM-Syn1S", "PM-Syn2S", "PM-Syn3S"})) {
    // These five values come from the copy made at start or at the last FILDAT, not from later
    // edits.
    for (std::size_t k : {3u, 4u, 5u, 9u, 14u}) par[k] = saved[k];
    // A derived quotient: 0.3 in par[9] and 150 in par[4] give 0.002. A divisor below 1.0e-10,
    // zero and negative values included, gives 0 instead of a division.
    par[13] = par[4] >= 1.0e-10f ? par[9] / par[4] : 0.0f;
  }
  clear_row(23);
  clear_row(24);
  int answer = ask(kAnswerYes);
  // Clears what an earlier file dialog left behind, since a nonzero status would otherwise be
  // returned at the end and hide the result of a make.
  status = 0;
  ierr = 0;
  geometry();
  while (answer == kAnswerYes) {
    preview();
    load_mask();
    // The first value is tested before the edit, so a value typed in one round selects the variant
    // when the user asks for another round.
    if (one_of(name, {"mult_cal_fast", "mult_cal_f_cur"})) multi_switch();
    edit_cad_param(group, entry, par, gpar, ipar, lines, nlines, ierr);
    answer = ask(kAnswerYes);
  }
  if (answer == kAnswerMake) make(false);
  back_to_menu();
}

void Dialog::from_file() {
  load_mask();
  SlotParamSet s = set();
  open_slot_param_file(file_name, group, entry, s, status);
  clear_row(24);
  // A failed or abandoned load leaves the values in the dialog as they were; its status stays set
  // until LOCAL or another file dialog replaces it.
  if (status == 0) take(s);
  // Runs after the loaded values are taken, which would otherwise overwrite the forced ones, and
  // before the copy below, which thus holds the forced values too.
  if (calc::makro_auto_state().active == 1) correct_forced(kForcedFile);
  if (status != 0) {
    texts();
    load_mask();
    show();
    load_mask();
    return;
  }
  load_mask();
  tpl().cad_param_saved = par;
  file_line();
  texts();
  load_mask();
  show();
  clear_row(23);
  clear_row(24);
  // The file line stands in row 24, which has just been cleared, so it is written a second time.
  file_line();
  if (one_of(name, {"PM-Syn1S", "PM-Syn2S", "PM-Syn3S"})) {
    write_mess_at(23, 1, kAttrReverseBlink, " Ra and  Le and are defined for N = 1 pu ");
    write_mess_at(24, 1, kAttrReverseBlink, " Ld, Lq and Psim are from FE-calc. for N = 1 pu ");
    par = tpl().cad_param_saved;
  }
  int answer = ask(kAnswerYes);
  ierr = 0;
  while (answer == kAnswerYes) {
    load_mask();
    edit_cad_param(group, entry, par, gpar, ipar, lines, nlines, ierr);
    answer = ask(kAnswerYes);
  }
  file_line();
  // make() sets the next menu item itself; without a make it is set here.
  if (answer == kAnswerMake)
    make(true);
  else
    choice = item_return();
  back_to_menu();
}

void Dialog::save_as() {
  // The proposed name is formed anew from the macro's extension, so SAVEAS does not offer the name
  // of a file loaded before.
  file_name = io::file_name_curdir(extension());
  SlotParamSet s = set();
  read_coord_file(file_name, group, entry, s, status);
  choice = item_return();
}

void Dialog::export_dxf() {
  // The capture has to be open before the first dispatch and closed before the second, so that the
  // DXF file holds the contour once.
  model::dxfconv(name.text());
  dispatch();
  // A drawing that could not be created or written whole has been reported where it failed.
  const bool written = model::dxfconv_close();
  // The second dispatch runs with this switch off. It is shared state, so it is set back to 1
  // directly afterwards, and run() sets it again before each menu.
  control().ndchn_with_nodes = 0;
  dispatch();
  control().ndchn_with_nodes = 1;
  if (written) msk::mskerror(kDxfCreated, "DXF File: " + std::string(name.view()) + "created");
  preview();
  choice = kItemReturn;
}

// Start: the macro's set, its mask, the model's windings and the display with its preview.
// False when the macro is refused.
bool Dialog::start() {
  // Under MAKRO_AUTO the caller's counts are kept as they come in: the stored set fetched next
  // overwrites the argument record.
  if (mode == kSlotParamMakroAuto) ipar_copy = ipar;
  model::init_cad_param();
  get_cad_param(group, entry, par, gpar, ipar, labels, 53, heading, 40);
  const bool in_tables =
      group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries;
  // The table is looked up only for a pair inside its bounds. A pair such as 0/1 gets a blank name
  // and is refused below with status 99.
  name = in_tables ? table().name(group, entry) : Name();
  status = kSlotParamRefused;
  if (name.is_blank() || one_of(name, {"GWStator_auto", "ROTOR_ID", "pm_motor_d"})) {
    return false;
  }
  clear_row(24);
  clear_row(23);
  choice = kItemLocal;
  status = 0;
  load_mask();
  model::MagnetDefaults& mag = *state().model.magnet;
  // Changes the shared magnet default itself, so the positive sign remains after the dialog ends.
  mag.remanence = std::fabs(mag.remanence);
  const MachineParam& m = *state().base.machine;
  if (name == "pm_sym_loss") par[1] = m.arm_length;
  model::TplPar& saved = tpl().cad_param_saved;
  // `saved` refers to the shared template state. It first receives the fetched set; the MAKRO_AUTO
  // and prepare modes then replace it with their own values.
  saved = par;
  calc::MakroAutoState& st = calc::makro_auto_state();
  if (mode == kSlotParamMakroAuto) saved = st.choice.p;
  if (mode == kSlotParamPrepare) {
    SlotParamSet s = set();
    assemble_dialog_set(group, entry, s);
    take(s);
    saved = par;
  }
  if (mode == kSlotParamMakroAuto) {
    SlotParamSet s = set();
    store::slot_param_labels(group, entry, s);
    saved = st.choice.p;
    // The values are only noted here; par keeps the stored set until correct_forced() runs, so the
    // first display shows the stored values.
    forced = st.choice.p;
  }
  // For the short-circuit macro the windings are not selected and the winding flag keeps its
  // former value until LOCAL works it out.
  if (!(name == "shortcircuit")) {
    int machine_type = 0;
    model::select_windings(machine_type, 0, 0);
    model::WdgExtent extent;
    model::get_wdg_extent(machine_type, extent);
    geometry();
  }
  const int pole_pairs2 = 2 * m.num_pol_pair;
  if (name == "Gen_winding") {
    par[0] = static_cast<float>(m.tot_num_slot);
    // Four pole pairs give 8 poles; a machine without any yet gets 2, so this field never starts
    // at zero.
    par[1] = static_cast<float>(pole_pairs2 != 0 ? pole_pairs2 : 2);
    par[6] = static_cast<float>(model::windings().gen.coil_span);
    par[7] = static_cast<float>(m.num_slots_gen);
    par[14] = static_cast<float>(m.npols_gen);
  } else if (name == "GEN_CMM_WDG") {
    par[4] = static_cast<float>(pole_pairs2);
    par[5] = static_cast<float>(m.tot_num_slot);
    par[6] = static_cast<float>(m.num_slots_gen);
  }
  file_name = io::file_name_curdir(extension());
  texts();
  show();
  preview();
  par[29] = 1.0f;
  // EXPORT is offered for CAD masks only; the item count also decides which name string the menu
  // uses.
  items = model::is_cad_mask(group, entry) ? 5 : 4;
  return true;
}

void Dialog::run() {
  if (!start()) return;
  for (;;) {
    // Reset before each menu, so a make that follows an export does not draw into a capture.
    model::dxf_capture().dxf_capture_on = 0;
    control().ndchn_with_nodes = 1;
    // In batch mode the loop ends before the first menu: the set is fetched and shown, but no
    // macro is dispatched.
    if (control().batch_mode != 0) break;
    const std::string_view names = items == 5 ? kItems : kItemsNoExport;
    std::vector<int> menu;
    msk::mskmenu_display(items, names, menu);
    int item = choice >= 1 && choice <= items ? choice : kItemLocal;
    int term = 0;
    msk::mskmenu(items, names, menu, kMenuWidth, kMenuAttr, item, term);
    // In the short menu RETURN is the fourth item, the number EXPORT has in the long one; it is
    // translated so that the tests below fit both.
    if (items == 4 && item == 4) item = kItemReturn;
    choice = item;
    if (item == kItemReturn) break;
    if (item == kItemFile) {
      from_file();
    } else if (item == kItemSave) {
      save_as();
    } else if (item == kItemExport) {
      export_dxf();
    } else {
      local();
    }
  }
  if (tpl().tpl_recorded_flag < 0) tpl().tpl_recorded_flag = 1;
  // The message lines go with the dialog (the file line of FILDAT, the notes of the PM sheets).
  clear_row(23);
  clear_row(24);
  // A make the macro refused leaves the model without what it was to build: the caller must
  // not take the dialog as done (record its block, go on as after windings made).
  if (status == 0 && made != 0) status = made;
}

// Up to `count` lines cut or padded to `width`; false when the file cannot be opened, and when
// a line is too long to take (io::TextLines), which `fault` then names.
bool read_lines(const std::string& path, int count, int width, std::vector<std::string>& out,
                std::string& fault) {
  // An empty fault together with false means the file could not be opened. `out` is appended to
  // and its size counts towards the limit, so callers pass an empty vector.
  fault.clear();
  std::ifstream in(path);
  if (!in) return false;
  io::TextLines text(in, path);
  std::string line;
  while (static_cast<int>(out.size()) < count && text.next(line)) {
    // A carriage return is dropped before padding; it would otherwise stand between the text and
    // the blanks.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(blank_pad(line.substr(0, std::min<std::size_t>(line.size(), static_cast<std::size_t>(width))), static_cast<std::size_t>(width)));
  }
  fault = text.fault();
  return fault.empty();
}

// A record "(A25,F20.3,A45)".
std::string number_record(std::string_view head, int value, std::string_view tail) {
  char number[32];
  // The number is right-aligned in 20 places: 7 becomes 15 blanks and "7.000". The record is 90
  // characters long, and even the largest int fits the buffer.
  std::snprintf(number, sizeof number, "%20.3f", static_cast<double>(value));
  return blank_pad(head, 25) + number + blank_pad(tail, 45);
}

}  // namespace
}  // namespace fem_slot_param_dialog

bool update_makro_auto_file(const std::string& input_file, const std::string& data_file,
                            int group, int entry, int selector, std::string& message) {
  using namespace fem_slot_param_dialog;  // NOLINT(google-build-using-namespace)
  // 0 selects the stator and 1 the rotor. The value update_file() stores after a success is turned
  // away here, so the same choice is not written twice.
  if (selector != 0 && selector != 1) {
    message = " MAKRO_AUTO input already updated: " + input_file;
    return false;
  }
  std::vector<std::string> block;
  std::string fault;
  // A file that cannot be opened leaves the fault empty and passes this test; the count check then
  // reports it as holding 0 of 23 lines.
  if (!read_lines(data_file, kBlockLines, kLineWidth, block, fault) && !fault.empty()) {
    message = " " + fault;
    return false;
  }
  if (static_cast<int>(block.size()) < kBlockLines) {
    message = " File " + data_file + " holds " + std::to_string(block.size()) + " of " +
              std::to_string(kBlockLines) + " lines";
    return false;
  }
  std::vector<std::string> lines;
  // At most 285 lines are read, and these are what is written back. Both files are checked in full
  // before the first line is replaced.
  if (!read_lines(input_file, kInputLines, kLineWidth, lines, fault) && !fault.empty()) {
    message = " " + fault;
    return false;
  }
  if (static_cast<int>(lines.size()) < kInputLines) {
    message = " File " + input_file + " holds " + std::to_string(lines.size()) + " of " +
              std::to_string(kInputLines) + " lines";
    return false;
  }
  calc::MakroAutoState& st = calc::makro_auto_state();
  // The chosen block is also kept in the MAKRO_AUTO state, padded from 190 to 300 characters. The
  // array has 23 places, so kBlockLines must not exceed that.
  std::array<std::string, 23>& kept = selector == 1 ? st.rotor_block : st.stator_block;
  for (int i = 0; i < kBlockLines; ++i)
    kept[static_cast<std::size_t>(i)] = blank_pad(block[static_cast<std::size_t>(i)], kBlockWidth);
  const bool rotor = selector == 1;
  const int type_line = rotor ? 120 : 90, first = rotor ? 124 : 94, skipped = rotor ? 127 : 97;
  const std::string part = rotor ? "ROTOR" : "STATOR";
  // Takes line numbers counted from 1. The highest one used is 146, which the check for 285 lines
  // covers.
  auto at = [&](int l) -> std::string& { return lines[static_cast<std::size_t>(l - 1)]; };
  // The record names grown in place: GCC 12 sees a false overlap in "Z" + std::to_string(...).
  std::string z1(1, 'Z'), z2(1, 'Z');
  z1 += std::to_string(type_line);
  z2 += std::to_string(type_line + 1);
  // Seven characters for the record name and eighteen for the key fill the 25 of the head, so the
  // number always begins in column 26.
  at(type_line) = blank_pad(number_record(blank_pad(z1, 7) + "NUT_TYP        =  ", group, "! NUT_TYP " + part), kLineWidth);
  at(type_line + 1) = blank_pad(number_record(blank_pad(z2, 7) + "SLOT_NR         = ", entry, "! SLOT_NR " + part), kLineWidth);
  for (int l = first; l < first + kBlockLines; ++l)
    if (l != skipped) at(l) = block[static_cast<std::size_t>(l - first)];
  // The file takes the place of the old one only when written whole.
  if (const std::string failure = io::write_text_file(input_file, lines, io::CheckedFile::Failures::OwnerTells);
      !failure.empty()) {
    message = " MAKRO_AUTO input cannot be written: " + failure;
    return false;
  }
  return true;
}

void fem_slot_param(int& group, int& entry, int& status, int& mode, model::TplPar& par,
                    model::TplGpar& gpar, model::TplIpar& ipar) {
  // The dialog object lives for this one call; nothing of it is carried over to the next, apart
  // from what it wrote into the shared state.
  fem_slot_param_dialog::Dialog d(group, entry, status, mode, par, gpar, ipar);
  d.run();
}

namespace fem_slot_param_dialog {
namespace {

void preset(int group, int entry, int& status) {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  CadLabels labels;
  std::string title;
  get_cad_param(group, entry, par, gpar, ipar, labels, 53, title, 40);
  // Mode 0 is neither the prepare nor the MAKRO_AUTO mode, so start() shows the stored set
  // unchanged. The arrays are local, and only the status goes back to the caller.
  int mode = 0;
  fem_slot_param(group, entry, status, mode, par, gpar, ipar);
}

}  // namespace
}  // namespace fem_slot_param_dialog

void preset_shortcircuit(int& status) { fem_slot_param_dialog::preset(16, 10, status); }

}  // namespace quelm::ui
