// The steps of one `pre_models` call and its record step.
#include "qsl/macros/pre_models.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/fixed_text.h"
#include "base/last_message.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/magnets/magnet_bg_template.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/templates/template_undo.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "store/buffers/work_buffers.h"

namespace quelm::qsl {

namespace pre_models_steps {

using Name = FixedText<15>;

const PreModelsEntry* find_entry(const Name& name) {
  for (const PreModelsEntry& e : pre_models_table())
    if (name == e.name) return &e;
  return nullptr;
}

bool in_reset_list(const Name& name) {
  const auto names = pre_models_reset_names();
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return name == n; });
}

// The macro (group, entry) and its texts into the macro tables and history slot s.
void record_macro(int s, const Name& name, const ReaderCall& c) {
  if (s < 1 || s > model::kHistorySlots || c.group < 1 || c.group > model::kCadGroups ||
      c.entry < 1 || c.entry > model::kCadEntries)
    return;
  model::CadParamTable& t = *state().model.cad_params;
  model::CadParamHistory::Slot& h = state().model.cad_history->slot(s);
  h.group = c.group;
  h.entry = c.entry;
  h.text = name.view();  // the first 15 characters of the name, blanks after
  h.name = t.name(c.group, c.entry).view();
  model::ParamLines lines;
  std::string heading;
  int nlines = 0;
  model::input_text(c.group, c.entry, lines, heading, nlines, 53, 40);
  h.text_1 = heading;
  model::CountLines count_lines;
  for (std::string& l : count_lines) l.assign(53, ' ');
  model::int_param_text(c.group, c.entry, count_lines, c.par, 53);

  const std::size_t cell = model::CadParamTable::cell(c.group, c.entry);
  for (std::size_t p = 0; p < lines.size(); ++p) {
    t.value[p][cell] = c.par[p];
    t.param_label[p][cell] = first_chars(lines[p], 40);
    t.param_line[p][cell] = lines[p];
  }
  const bool winding = t.name(c.group, c.entry) == "Gen_winding";
  for (std::size_t i = 0; i < c.gpar.size(); ++i) {
    t.gvalue[i][cell] = winding ? 0.0f : c.gpar[i];
    t.ivalue[i][cell] = winding ? 0 : c.ipar[i];
  }
  for (std::size_t i = 0; i < t.further_lines.size(); ++i) {
    if (winding) {
      t.further_lines[i][cell].blank();
    } else {
      t.further_lines[i][cell] = count_lines[i];
    }
  }
}

// Magnet_BG at a reference angle above 0 continues the rotor it builds pole by pole: the
// machine it joins is not complete yet, whatever else the model holds.
bool continues_magnet_bg(const Name& name) {
  if (!(name == model::kMagnetBgName)) return false;
  float theta0 = 0.0f;
  int status = 0;
  qsl_getfloat_soft("m.zeroangl", theta0, status);
  return status == 0 && model::magnet_bg_continues(theta0);
}

// What a template that starts a new machine removes of the complete one, said on the message
// line and in the script's log.
void say_new_machine(const Name& name) {
  std::string text(1, ' ');
  text += name.text();
  text += " starts a new machine: the stator and rotor built (";
  text += std::to_string(model::get_numel()) + " elements, ";
  text += std::to_string(model::get_numsr()) + " regions, ";
  text += std::to_string(model::get_numwb()) + " windings) removed ";
  write_mess(text);
  qsl_warning_f("pre_models()," + text);
}

// The model as it was at the call, put back when a template or an edit macro fails: by its
// status, or by a script error that leaves the call (a missing variable), also after the
// template reset. Other macros (windings, data sheets, calculations) keep what they set.
class RestoreOnFailure {
 public:
  RestoreOnFailure() = default;
  ~RestoreOnFailure() {
    if (!settled_ && builds_) restore();
  }
  RestoreOnFailure(const RestoreOnFailure&) = delete;
  RestoreOnFailure& operator=(const RestoreOnFailure&) = delete;
  // Whether the macro builds the model (the template and edit groups 1 to 4, and every name
  // of the template reset).
  void for_macro(int group, bool resets) { builds_ = resets || (group >= 1 && group <= 4); }
  void settle(int status) {
    if (status > 0 && builds_) restore();
    settled_ = true;
  }

 private:
  // The air-gap step that the script asked for (m.delta_angle_ndchn) stays, as the reader set
  // it before its checks.
  void restore() const {
    const float step = model::ndchn_state().tpl.airgap_angle_step;
    copy_.restore();
    model::ndchn_state().tpl.airgap_angle_step = step;
  }

  model::TemplateUndoCopy copy_;
  bool builds_ = true;
  bool settled_ = false;
};

}  // namespace pre_models_steps

void lua_pre_models(std::string_view name_arg, int& status, std::string& message) {
  using namespace pre_models_steps;  // NOLINT(google-build-using-namespace)
  const Name name(name_arg);
  model::init_cad_param();
  status = 0;
  message = blank_pad("", kPreModelsMessageLength);
  BatchModeScope batch;

  // The model as it was at the call: the templates and the edit macros go back to it, when
  // they ask for it and when they fail.
  store::save_wrkbuf_tmp_new();
  RestoreOnFailure at_call;

  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int group = 0, entry = 0;
  if (!(name == "connect_models"))
    model::find_cad_param_name(name.view(), group, entry, status, message, 20);
  at_call.for_macro(group, in_reset_list(name));

  // A new stator or rotor after a complete model starts a new machine: the old meshes,
  // regions, windings and node chains go first, so that nothing stays where the old parts
  // were (a new bore leaves no node at the old one), as the menus' Yes to the question does;
  // the run says what went. Every other template keeps the machine: its part joins the model
  // (or is refused where it would overlap it).
  const auto& present = model::ndchn_state().tpl.stator_rotor_present;
  if (present[0] != 0 && present[1] != 0) {
    if (in_reset_list(name) && !continues_magnet_bg(name)) {
      if (model::get_numel() > 0) say_new_machine(name);
      model::clear_model_mesh();
    } else {
      state().model.templates->new_machine_answer = kAnswerNo;
    }
  }
  if (status != 0) {
    message = blank_pad(message, kPreModelsMessageLength);
    at_call.settle(status);
    return;
  }

  const PreModelsEntry* e = find_entry(name);
  if (e == nullptr) {
    status = 1;
    message = blank_pad(" Name not found or not correct ", kPreModelsMessageLength);
    at_call.settle(status);
    return;
  }
  ReaderCall call{par, gpar, ipar, group, entry, status, message, kPreModelsMessageLength};
  const LastMessageScope said;
  if (e->run == nullptr) {
    call.fail(std::string(name.text()) + " is not available in this version");
    at_call.settle(status);
    return;
  }

  // "undo_disp" brings back the model of before the last displacement or deformation, however
  // many calls came between.
  if (name == "Displ_Stat/Rot" || name == "Make_Ellipse") store::save_wrkbuf_displace_undo();
  int& slot = control().model_part_idx;
  slot = 0;  // only a slot this call sets is recorded
  e->run(call);
  if (e->slot_after != kSlotKept) slot = e->slot_after;

  // A failure always names itself: by the text the macro wrote last, else by its name. A
  // reader's own failure text for its template ("error in <macro>") is followed by the reason
  // the template wrote.
  if (status > 0) {
    const std::string own(trimmed(message));
    const std::string& reason = said.last();
    if (own.empty()) {
      call.say(reason.empty() ? "error in " + std::string(name.text()) : reason);
    } else if (own.rfind("error in ", 0) == 0 && !reason.empty() && reason != own) {
      // A reason that names the template itself ("STATOR_1: m.tot_num_sl = 4, at least 6")
      // follows the words once.
      const std::string told = left_adjust(reason);
      const std::string named = std::string(name.text()) + ": ";
      call.say(told.rfind(named, 0) == 0 ? "error in " + told : own + ": " + told);
    }
  }
  at_call.settle(status);
  if (status <= 0 && slot > 0 && !(name == "con_models_new") && !(name == "connect_models"))
    record_macro(slot, name, call);
  slot = 0;
}

}  // namespace quelm::qsl
