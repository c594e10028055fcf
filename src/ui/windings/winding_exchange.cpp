/*
 * Moves windings between the model's tables and a WID file, and opens the parameter dialogs of the
 * two generators. `eximp_windings` clears status and message, then picks one branch by mode. An
 * export selects windings before it writes them. An import ends in `import_wid_file`, which can
 * also be called directly with a known path and fills the winding tables before the coil sides are
 * defined from them.
 */
#include "ui/windings/winding_exchange.h"

#include "base/messages.h"
#include "base/paths.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/windings/coil_side_definition.h"
#include "model/windings/poc_file.h"
#include "model/windings/wid_file.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"
#include "ui/files/file_dialogs.h"
#include "ui/files/file_select_menus.h"
#include "ui/templates/fem_slot_param.h"

namespace quelm::ui {

namespace winding_exchange_detail {

constexpr int kWidFileKind = 0;


void export_windings(int mode, int& machine_type, int count, int& status, std::string& message) {
  if (count <= 0) {
    message = " This model has no windings ";
    write_mess_at(23, 1, 0, message);
    status = 1;
    return;
  }
  // The second argument is 1 for `kWidExport` alone; `kWidExportAll` passes 0, which leaves out
  // the question.
  model::select_windings(machine_type, mode == kWidExport ? 1 : 0, 1);
  std::string name = std::string(kCurrentDir) +
                     io::output_stem() + ".WID";
  file_save_dialog2(name, "WID", status);
  if (status != 0) return;
  int unit = -1;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  if (unit < 0) {
    message = " WID-file cannot be opened ";
    status = 1;
    return;
  }
  if (model::write_wid_file(unit, name, machine_type) != 0) {
    message = " WID-file cannot be written ";
    status = 1;
  }
  // Reached after a failed write as well, so the unit is closed either way and status 1 is kept.
  io::file_close_keep(unit);
}

void import_windings(int& machine_type, int& status, std::string& message) {
  std::string path;
  int open_mode = kMenuExistingOnly;
  file_select_menu1(path, "WID", "WID", kWidFileKind, 2, open_mode, 0, status);
  // A dialog that ends with status 0 but a blank path becomes status 1, so the caller does not
  // take it for a finished import.
  if (status != 0 || trimmed(path).empty()) {
    if (status == 0) status = 1;
    return;
  }
  status = import_wid_file(path, machine_type, message);
}

}  // namespace winding_exchange_detail

using namespace winding_exchange_detail;  // NOLINT(google-build-using-namespace)

void eximp_windings(int mode, int& machine_type, int count, std::span<const float> values, int& status,
                    std::string& message) {
  model::KeepModelName keep;
  // Cleared first, so a mode that matches no branch returns status 0 with an empty message.
  status = 0;
  message.clear();
  if (mode == kWidExport || mode == kWidExportAll) {
    export_windings(mode, machine_type, count, status, message);
  } else if (mode == kWidImport) {
    import_windings(machine_type, status, message);
  } else if (mode == kWidGenerate || mode == kWidGenerateCmm) {
    // The parameter dialog of the winding generation or of the commutator winding.
    int group = 13, entry = mode == kWidGenerate ? 1 : 3, dialog_mode = 3;
    // The caller's values (the CAD model menu hands the winding word in par(12)) start the
    // dialog.
    model::TplPar par{};
    // Copies up to the shorter of the two lengths; entries the caller does not supply stay 0 from
    // `par{}`, and an empty span leaves them all 0.
    for (std::size_t k = 0; k < par.size() && k < values.size(); ++k) par[k] = values[k];
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    fem_slot_param(group, entry, status, dialog_mode, par, gpar, ipar);
  }
}

// For callers without a machine type: it starts at 0 and the value that comes back is dropped.
void eximp_windings(int mode, int count, std::span<const float> par, int& status,
                    std::string& message) {
  int machine_type = 0;
  eximp_windings(mode, machine_type, count, par, status, message);
}

int import_wid_file(const std::string& path, int& machine_type, std::string& message) {
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  if (unit < 0) {
    message = " WID-file cannot be opened ";
    return 1;
  }
  std::string reason;
  if (model::read_wid_file(unit, machine_type, &reason) != 0) {
    message = std::string(model::kWidReadError) + ": " + reason;
    write_mess(message);
    io::file_close_keep(unit);
    return 1;
  }
  // Drawn before the coil-side definition, which needs the picture for its pick.
  model::redraw_pictures();
  model::draw_model();
  model::CoilRefPoints& refs = model::windings().coil_ref_points;
  // Zeroed so that no reference point of an earlier definition is left in the shared tables when
  // `def_coil_sides` starts.
  refs.x.fill(0.0f);
  refs.y.fill(0.0f);
  int layers = 0, sections = 0, status = 0;
  model::def_coil_sides(machine_type, layers, sections, status);
  io::file_close_keep(unit);
  // The tables have already been read at this point, so a failure here does not bring the earlier
  // windings back.
  if (status != 0) message = " No Mesh at Pointer location  ! Try again:";
  return status;
}

}  // namespace quelm::ui
