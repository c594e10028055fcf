/*
 * Runs the windings pop-up as a loop: each cycle rebuilds the masks, waits for an item and carries
 * it out. Items that read, write or generate windings go through `run_exchange`, which passes the
 * caller's `WdgMenuArgs` on to `eximp_windings`; the others call the model or script routines
 * directly. The argument block outlives the cycles, so a machine type set by one item is there for
 * the next.
 */
#include "ui/windings/windings_menu.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/phase_axes.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_factors.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "qsl/backends/lua_shift_windings.h"
#include "ui/windings/cmm_file.h"
#include "ui/windings/winding_exchange.h"

namespace quelm::ui {

namespace windings_menu_detail {

// Each name fills six characters, blanks included: 10 items make 60. A new item needs its six
// characters here, a higher `kItemCount` and a case in the switch.
constexpr std::string_view kItems = "MG1   MG2   MG3   MG4   MG5   MG6   MG7   MG8   MG9   MG10  ";
constexpr int kItemCount = 10;
constexpr int kItemWidth = 23;
constexpr int kItemAttr = 5;
constexpr int kPopUp = 20;

// The result file of the winding factors: the output-file dialog with <model>.WFA, the file
// opened and its title line written. -1 when no file was opened.
int open_factor_file() {
  // A dialog left with a non-zero status and a file that does not open both give -1, so the caller
  // cannot tell them apart.
  std::string name = std::string(kCurrentDir) +
                     io::output_stem() + ".WFA";
  int status = 0;
  ask_output_file(name, "WFA", status);
  if (status != 0) return -1;
  int unit = -1;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  if (unit < 0) return -1;
  io::write_fmt(unit, "(A)", "*****   Windings-Factors   ***");
  return unit;
}

void run_exchange(int mode, WdgMenuArgs& a) {
  // Stored before the call, so it names the last mode tried even when that failed; status and
  // message end here and do not reach the caller.
  a.exchange_mode = mode;
  int status = 0;
  std::string message;
  eximp_windings(mode, a.machine_type, a.num_windings, a.par, status, message);
}

}  // namespace windings_menu_detail

namespace wm = windings_menu_detail;

void wdg_functions_menu(WdgMenuArgs& a) {
  for (;;) {
    a.field_index = 3;
    // Read anew in each cycle because the item just run may have changed the number of windings.
    a.num_windings = model::get_numwb();
    const int problem = control().problem_type;
    // Problem types 0 and 3 get MFCOIL, any other, such as 1, gets MFCOILAC.
    msk::open_mask(problem != 0 && problem != 3 ? "MFCOILAC" : "MFCOIL", 0);
    msk::open_mask("MF_WDGPA", wm::kPopUp);
    std::vector<int> table;
    msk::mskmenu_display(wm::kItemCount, wm::kItems, table);
    write_mess_at(23, 1, -80, "");
    write_mess_at(24, 1, -80, "");
    int item = 1, term = 0;
    msk::mskmenu(wm::kItemCount, wm::kItems, table, wm::kItemWidth, wm::kItemAttr, item, term);
    switch (item) {
      case kWdgMenuWrite: wm::run_exchange(kWidExport, a); break;
      case kWdgMenuRead: wm::run_exchange(kWidImport, a); break;
      case kWdgMenuGenerate:
        wm::run_exchange(kWidGenerate, a);
        // Set whatever the outcome of the dialog, since `run_exchange` returns no status.
        a.last_generation = kWidGenerate;
        break;
      case kWdgMenuPoc: model::create_poc_file(a.num_windings); break;
      case kWdgMenuCmm: create_cmm_file(a.num_windings); break;
      case kWdgMenuVoltages: {
        std::vector<int> keys;
        std::vector<float> angles;
        // The keys and angles handed back are not used here.
        model::calc_phase_axes(1, 1, keys, angles);
        break;
      }
      case kWdgMenuFactors: {
        int unit = wm::open_factor_file();
        // Leaves the whole menu, not just this item.
        if (unit < 0) return;
        model::calc_windings_factors(unit);
        if (unit > 0) io::file_close_keep(unit);
        break;
      }
      case kWdgMenuCommutator:
        wm::run_exchange(kWidGenerateCmm, a);
        a.last_generation = kWidGenerateCmm;
        break;
      case kWdgMenuShift: {
        float radius = state().model.templates->wdg_shift_radius;
        std::string message;
        if (qsl::lua_shift_windings(radius, message) != 0) write_mess(message);
        break;
      }
      // Takes RETURN (10) and any number without a case; `term` plays no part in the choice.
      default: return;
    }
  }
}

}  // namespace quelm::ui
