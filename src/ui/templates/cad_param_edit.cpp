#include "ui/templates/cad_param_edit.h"

#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/templates/cad_param_table.h"
#include "msk/forms.h"
#include "msk/input_log.h"
#include "msk/menus.h"
#include "ui/templates/template_param_display.h"

namespace quelm::ui {

namespace cad_param_edit {
namespace {

// One field of the form and where its value lives.
struct Field {
  std::string name;
  float* real = nullptr;
  std::int32_t* integer = nullptr;
};

std::vector<Field> fields_of(int group, int entry, model::TplPar& par, model::TplGpar& gpar,
                             model::TplIpar& ipar, int& nlines) {
  const SlotParamLayout l = slot_param_layout(group, entry, nlines);
  std::vector<Field> f;
  auto val = [&](int k) { f.push_back({"VAL_" + std::to_string(k), &par.at(static_cast<std::size_t>(k - 1)), nullptr}); };
  for (int k = 1; k <= l.values; ++k) val(k);
  if (l.extra_from > 0)
    for (int k = l.extra_from; k <= l.extra_to; ++k) val(k);
  if (l.rzv) {
    f.push_back({"SPEED", nullptr, &ipar[0]});
    f.push_back({"TOTNUT", nullptr, &ipar[1]});
    f.push_back({"GENNUT", nullptr, &ipar[2]});
  }
  if (l.pm_syn) {
    f.push_back({"minsp", &gpar[0], nullptr});
    f.push_back({"maxsp", &gpar[1], nullptr});
    f.push_back({"ALPHA", &gpar[2], nullptr});
    f.push_back({"ALPHA1", &gpar[3], nullptr});
  }
  if (short_count_form(group, entry)) {
    f.push_back({"TOTNUT", nullptr, &ipar[0]});
    f.push_back({"ALPHA", &gpar[1], nullptr});
  } else if (l.full_counts) {
    f.push_back({"TOTNUT", nullptr, &ipar[0]});
    f.push_back({"GENNUT", nullptr, &ipar[1]});
    f.push_back({"ALPHA", &gpar[2], nullptr});
  }
  if (l.step_counts) {
    f.push_back({"TOTNUT", nullptr, &ipar[0]});
    f.push_back({"totang", &gpar[0], nullptr});
    f.push_back({"starta", &gpar[1], nullptr});
  }
  return f;
}

}  // namespace
}  // namespace cad_param_edit

void edit_cad_param(int group, int entry, model::TplPar& par, model::TplGpar& gpar,
                    model::TplIpar& ipar, const model::ParamLines&, int& nlines, int& ierr) {
  using namespace cad_param_edit;  // NOLINT(google-build-using-namespace)
  ierr = 0;
  std::vector<Field> fields = fields_of(group, entry, par, gpar, ipar, nlines);
  // A count field named twice (the step form after the full form) is edited once.
  std::vector<Field> unique;
  for (const Field& f : fields) {
    bool seen = false;
    for (Field& u : unique)
      if (u.name == f.name) u = f, seen = true;
    if (!seen) unique.push_back(f);
  }
  std::string names;
  for (const Field& f : unique) names += blank_pad(f.name, 6);
  const int n = static_cast<int>(unique.size());
  msk::FormValues v;
  v.ints.assign(unique.size(), 0);
  v.reals.assign(unique.size(), 0.0f);
  v.texts.assign(unique.size(), std::string());
  v.chars.assign(unique.size(), ' ');
  for (std::size_t i = 0; i < unique.size(); ++i) {
    if (unique[i].real) v.reals[i] = *unique[i].real;
    if (unique[i].integer) v.ints[i] = *unique[i].integer;
  }
  std::vector<int> table;
  msk::mskmenu_display(n, names, table);
  int term = 0;
  msk::mskmut(n, names, table, 0, 0, v, term);
  for (std::size_t i = 0; i < unique.size(); ++i) {
    if (unique[i].real) *unique[i].real = v.reals[i];
    if (unique[i].integer) *unique[i].integer = v.ints[i];
  }
  if (group < 1 || group > model::kCadGroups || entry < 1 || entry > model::kCadEntries) return;
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(group, entry);
  for (std::size_t k = 0; k < par.size(); ++k) t.value[k][cell] = par[k];
  for (std::size_t k = 0; k < gpar.size(); ++k) t.gvalue[k][cell] = gpar[k];
  for (std::size_t k = 0; k < ipar.size(); ++k) t.ivalue[k][cell] = ipar[k];
}

}  // namespace quelm::ui
