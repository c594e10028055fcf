// The induction-machine and yoke readers: STATOR_ASYN, ROTOR_SR_ASYN, ROTOR_KL_ASYN and
// JOCH_WELLE. They keep most of their values in the induction-machine fields of
// `sp_rotor_common`, take the slots to generate from the symmetry `calc_symm` found, hand their
// curve keys to the routine in ipar (STATOR_ASYN in the control words), bound the relative
// permeabilities of housing and wedge from below and write 60-character messages.
#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/solver_control.h"
#include "model/cad/rotor_kl_asyn_template.h"
#include "model/chains/ndchn_line.h"
#include "model/templates/joch_welle_template.h"
#include "model/templates/rotor_sr_asyn_template.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fields_stators.h"
#include "model/templates/template_fields_rotors.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/stator_slot_templates.h"
#include "model/templates/tpl_param_cells.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/template_readers.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "qsl/runtime/script_file_finders.h"

namespace quelm::qsl {

namespace asyn_readers {

using K = ReadKind;
using P = Place;

constexpr std::size_t kMessageLength = 60;

model::SpRotorCommon& sp() { return *state().model.sp_rotor; }

// The first 60 characters of the message (the rest of a longer buffer is left as it is).
void say(ReaderCall& c, std::string_view text) {
  const std::string head = blank_pad(text, kMessageLength);
  if (c.message.size() <= kMessageLength) {
    c.message = head;
  } else {
    c.message.replace(0, kMessageLength, head);
  }
}

// The count of slots to generate: the total over the symmetric sections `calc_symm` found
// (the variable is then not read), else the script's variable.
int generated_count(int total, std::string_view variable) {
  const model::SpRotorCommon& s = sp();
  if (s.symm_flag != 0 && s.symm_sections[0] > 0) return total / s.symm_sections[0];
  int n = 0, status = 0;
  qsl_getint(variable, n, status);
  return n;
}

// A curve file of these readers. "dummy" names no curve, as in the other template readers:
// false, nothing looked up, `key` as it was. Found: true with its key, and the nonlinear
// solution switched on unless `quiet`. Missing: false; the finder's text is the message (first
// 60 characters), on the message line and in the script log, and the status stays 0.
bool find_curve(std::string_view name, std::int32_t& key, ReaderCall& c, bool quiet = false) {
  if (is_dummy(name)) return false;
  std::string found, text;
  int status = 0, k = 0;
  find_mc_file(trimmed(name), found, k, status, text, static_cast<int>(kMessageLength));
  if (status == 0) {
    key = k;
    if (!quiet) {
      control().nonlin_flag = 1;
      state().calc.solver->maxit = model::nint(state().calc.fe_contr->num_nonl_it);
    }
    return true;
  }
  say(c, text);
  write_mess(first_chars(text, kMessageLength));
  qsl_warning_f("mc-file not found: " + std::string(trimmed(name)) + " (" +
                std::string(trimmed(text)) + ")");
  c.status = 0;
  return false;
}

// A routine without a message of its own that fails: the notice of a missing curve file (no
// failure) leaves the message, so that the failure is named by what the routine wrote last.
void forget_notice_on_failure(ReaderCall& c) {
  if (c.status != 0) say(c, "");
}

// Relative permeabilities below 1.01 are taken as 1.
float bounded_mu(float mu) { return mu < 1.01f ? 1.0f : mu; }

// The reader's record: history name and macro of the slot, real and integer planes 1..3.
void record(std::string_view name, int slot, ReaderCall& c) {
  control().model_part_idx = slot;
  record_reader(name, slot, 0, c);
}

// A template's fields in two parts round the count of slots to generate, which the reader reads
// itself (generated_count): the fields before it, after it, and its variable.
struct SplitFields {
  std::span<const VarRead> first, last;
  std::string_view generated;
};

constexpr SplitFields split_at(std::span<const VarRead> fields, std::size_t at) {
  return {fields.first(at), fields.subspan(at + 1), fields[at].name};
}

// --- STATOR_ASYN -----------------------------------------------------------------------------

void stator_asyn(ReaderCall& c) {
  constexpr SplitFields fields =
      split_at(model::stator_fields::kStatorAsyn, model::stator_fields::kStatorAsynCountsAt);
  c.status = 0;
  say(c, "");
  control().model_part_idx = 1;
  const ReadValues first = read_variables(fields.first, c);
  sp().lfe_div_li_r = first.of("m.lfedivliS");
  int gen = generated_count(c.ipar[0], fields.generated);
  if (gen == 0) gen = c.ipar[0];
  state().model.tpl_params->num_sl_gen = gen;
  c.ipar[1] = gen;
  const ReadValues last = read_variables(fields.last, c);

  // One word holds the stator's curve: the yoke's key, then the teeth's when that is found;
  // 0 (linear iron) when neither is, or both names are "dummy".
  std::int32_t key = 0;
  find_curve(last.curve_1, key, c);
  find_curve(last.curve_2, key, c, true);
  control().ctrl_word_block.set_integer(kWordCurveKey, key);
  sp().muer_case = bounded_mu(last.of("m.muerCase"));
  sp().muer_keil = bounded_mu(last.of("m.muerKeil"));

  c.gpar[0] = 0.0f;
  c.ipar[2] = 0;
  record("STATOR_ASYN", 1, c);
  model::run_template(model::nodechain_stator_asyn, c.par, c.gpar, c.ipar, c.status);
  forget_notice_on_failure(c);
}

// --- ROTOR_SR_ASYN ---------------------------------------------------------------------------

void rotor_sr_asyn(ReaderCall& c) {
  constexpr SplitFields fields =
      split_at(model::rotor_fields::kRotorSrAsyn, model::rotor_fields::kRotorSrAsynGeneratedAt);
  c.status = 0;
  say(c, "");
  const ReadValues first = read_variables(fields.first, c);
  sp().lfe_div_li_r = first.of("m.lfedivliR");
  const int gen = generated_count(c.ipar[0], fields.generated);
  state().model.tpl_params->num_sl_gen = gen;
  c.ipar[1] = gen;
  const ReadValues last = read_variables(fields.last, c);

  // Both names are looked up ("dummy" is none).
  model::TplParamRec& rec = *state().model.tpl_params;
  rec.mcvkey_sr_asyn_yoke = 0;
  find_curve(last.curve_1, rec.mcvkey_sr_asyn_yoke, c);
  sp().sr_asyn_tooth_key = 0;
  find_curve(last.curve_2, sp().sr_asyn_tooth_key, c);
  sp().muer_keil = bounded_mu(last.of("m.muerKeil"));
  c.par[14] = sp().muer_keil;

  c.ipar[3] = rec.mcvkey_sr_asyn_yoke;
  c.ipar[4] = sp().sr_asyn_tooth_key;
  record("ROTOR_SR_ASYN", 2, c);
  model::run_template(model::nodechain_rotor_sr_asyn, c.par, c.gpar, c.ipar, c.status);
  forget_notice_on_failure(c);
}

// --- ROTOR_KL_ASYN ---------------------------------------------------------------------------

void rotor_kl_asyn(ReaderCall& c) {
  constexpr SplitFields fields =
      split_at(model::rotor_fields::kRotorKlAsyn, model::rotor_fields::kRotorKlAsynGeneratedAt);
  c.status = 0;
  say(c, "");
  read_variables(fields.first, c);
  model::SpRotorCommon& s = sp();
  s.kl_outside_diam = c.par[0];
  s.kl_inside_diam = c.par[1];
  std::copy_n(c.par.begin() + 2, s.ak_dims.size(), s.ak_dims.begin());
  const int gen = generated_count(c.ipar[0], fields.generated);
  state().model.tpl_params->num_sl_gen = gen;
  c.ipar[1] = gen;
  const ReadValues last = read_variables(fields.last, c);
  s.lfe_div_li_r = last.of("m.lfedivliR");
  std::copy_n(c.par.begin() + 20, s.ak_kappa.size(), s.ak_kappa.begin());

  s.kl_rotor_key = 0;
  find_curve(last.curve_1, s.kl_rotor_key, c);
  s.muer_keil = bounded_mu(last.of("m.muerKeil"));
  c.par[26] = s.muer_keil;
  c.ipar[2] = s.kl_rotor_key;
  record("ROTOR_KL_ASYN", 2, c);

  // The builder writes into a buffer of its own; a failure's text is passed on, so that the
  // failure names its reason.
  std::string text;
  model::run_template(
      model::kRotorKlAsynName,
      [&text](model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr) {
        model::nodechain_rotor_kl_asyn(par, gpar, ipar, ierr, text, 80);
      },
      c.par, c.gpar, c.ipar, c.status,
      static_cast<model::TemplateRoutine>(model::nodechain_rotor_kl_asyn));
  if (c.status != 0) say(c, trimmed(text));
}

// --- JOCH_WELLE ------------------------------------------------------------------------------

// The curve file of the star shaft has a fixed name.
constexpr std::string_view kShaftCurve = "WELLE.MC";

void joch_welle(ReaderCall& c) {
  constexpr SplitFields fields =
      split_at(model::rotor_fields::kJochWelle, model::rotor_fields::kJochWelleGeneratedAt);
  c.status = 0;
  say(c, "");
  read_variables(fields.first, c);
  model::SpRotorCommon& s = sp();
  s.jw_type_v2 = c.ipar[2];
  std::copy_n(c.par.begin(), s.jw_dims.size(), s.jw_dims.begin());
  s.jw_nodedist_jw2 = c.par[12];
  s.jw_tn_slots = c.ipar[0];
  s.jw_n_slots_gen = generated_count(c.ipar[0], fields.generated);
  c.ipar[1] = s.jw_n_slots_gen;
  const ReadValues last = read_variables(fields.last, c);
  s.jw_zero_angle = c.gpar[2];
  s.jw_muer_welle2 = c.par[13];
  s.lfe_div_li_r = c.par[14];

  s.jw_yoke_key = 0;
  find_curve(last.curve_1, s.jw_yoke_key, c);
  // A shaft permeability below 0 asks for the shaft's curve; otherwise the shaft keeps the key
  // of the last run that looked it up.
  if (s.jw_muer_welle2 < 0.0f) {
    s.jw_shaft_key = 0;
    find_curve(kShaftCurve, s.jw_shaft_key, c);
  }
  c.ipar[3] = s.jw_yoke_key;
  c.ipar[4] = s.jw_shaft_key;
  record("JOCH_WELLE", 2, c);

  std::string text = blank_pad("", kMessageLength);
  model::run_template(
      model::kJochWelleName,
      [&text](model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr) {
        model::nodechain_joch_welle(par, gpar, ipar, ierr, text);
      },
      c.par, c.gpar, c.ipar, c.status, static_cast<model::TemplateRoutine>(model::nodechain_joch_welle));
  if (c.status != 0) say(c, text);
}

}  // namespace asyn_readers

void lua_stator_asyn_input(ReaderCall& call) { asyn_readers::stator_asyn(call); }
void lua_rotor_sr_asyn_input(ReaderCall& call) { asyn_readers::rotor_sr_asyn(call); }
void lua_rotor_kl_asyn_input(ReaderCall& call) { asyn_readers::rotor_kl_asyn(call); }
void lua_joch_welle_input(ReaderCall& call) { asyn_readers::joch_welle(call); }

}  // namespace quelm::qsl
