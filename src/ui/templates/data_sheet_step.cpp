// The data-sheet step: the data sheet's own routine, then the macro's table entry from the
// catalogue texts and the argument record.
#include "ui/templates/data_sheet_step.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "base/fixed_text.h"
#include "base/program_state.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/cu_loss_sheets.h"
#include "model/templates/fe_loss_sheets.h"
#include "model/templates/param_texts.h"
#include "ui/templates/data_sheet_loads.h"
#include "ui/templates/data_sheet_stores.h"
#include "ui/templates/dispatch_table.h"

namespace quelm::ui {

namespace {

using SheetRoutine = void (*)(model::TplPar&, model::TplGpar&, model::TplIpar&, int);
using SheetLoad = void (*)(model::TplPar&);

struct DataSheet {
  std::string_view name;
  const char* routine;
  SheetRoutine exchange;  // both directions, when the sheet has its routine
  SheetLoad load;         // the model's values only
};

// The data sheets and the routines that exchange their values with the program's data. A sheet
// without a routine in one direction answers a request to take values over with the message
// and leaves par as it is on a request for values.
constexpr DataSheet kDataSheets[] = {
    {"FE-Losses-1", "set_fe_losses_1_data", model::fe_loss_sheet_1, nullptr},
    {"FE-Losses-2", "set_fe_losses_2_data", model::fe_loss_sheet_2, nullptr},
    {"CU-Losses-1", "set_cu_losses_1", model::set_cu_losses_1, nullptr},
    {"CU-Losses-2", "set_cu_losses_2", model::set_cu_losses_2, nullptr},
    {"Magnet-data", "set_magnet_data", set_magnet_data, load_magnet_data},
    {"conduct-data", "set_conduct_data", model::set_conduct_data, nullptr},
    {"FE-contr-data", "set_fe_contr_data", set_fe_contr_data, load_fe_contr_data},
};

}  // namespace

void makro_data_sheet(int group, int entry, model::TplPar& par, model::TplGpar& gpar,
                      model::TplIpar& ipar, int mode) {
  if (!is_macro_place(group, entry)) return;
  model::CadParamTable& t = *state().model.cad_params;
  const FixedText<15> name = t.name(group, entry);
  for (const DataSheet& sheet : kDataSheets) {
    if (!(name == sheet.name)) continue;
    if (sheet.exchange != nullptr) {
      sheet.exchange(par, gpar, ipar, mode);
    } else if (mode == 0) {
      if (sheet.load != nullptr) sheet.load(par);
    } else {
      int status = 0;
      routine_not_available(sheet.routine, status);
    }
    break;
  }

  model::ParamLines lines;
  std::string heading;
  int word = 0;
  model::input_text(group, entry, lines, heading, word, 53, 40);
  const std::size_t cell = model::CadParamTable::cell(group, entry);
  for (std::size_t p = 0; p < par.size(); ++p) {
    t.value[p][cell] = par[p];
    t.param_line[p][cell] = lines[p];
    t.param_label[p][cell] = lines[p];
  }
  for (std::size_t i = 0; i < gpar.size(); ++i) {
    t.gvalue[i][cell] = gpar[i];
    t.ivalue[i][cell] = ipar[i];
  }
}

}  // namespace quelm::ui
