/*
 * Combines the element count and the part markers with an answer kept in the shared template
 * state. Call scopes nest through a depth counter there. An answer from the dialog is stored only
 * while a scope is open, so outside one the question can come up at each call. A positive decision
 * also raises new_machines_started.
 */
#include "model/templates/machine_restart.h"

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/template_state.h"

namespace quelm::model {

static_assert(kNewMachineQuestion.size() <= 70, "the question line of the mask holds 70 characters");

namespace {

bool asks_new_machine(int elements) {
  const auto& present = ndchn_state().tpl.stator_rotor_present;
  if (elements <= 2 || present[0] <= 0 || present[1] <= 0) return false;
  // An answer given for the call stands, also the one of a script's front end (a template
  // that keeps the machine).
  TemplateState& t = *state().model.templates;
  if (t.template_calls > 0 && t.new_machine_answer != 0) return t.new_machine_answer == kAnswerYes;
  if (control().batch_mode != 0) return true;
  int answer = kAnswerNo;
  choice_dialog(kNewMachineQuestion, kChoiceNoYes, answer);
  // Any result other than Yes becomes No, so the stored answer is never 0, the value that stands
  // for not yet asked.
  if (answer != kAnswerYes) answer = kAnswerNo;
  if (t.template_calls > 0) t.new_machine_answer = answer;
  return answer == kAnswerYes;
}

}  // namespace

bool starts_new_machine(int elements) {
  const bool fresh = asks_new_machine(elements);
  if (fresh) ++state().model.templates->new_machines_started;
  return fresh;
}

TemplateCallScope::TemplateCallScope() { ++state().model.templates->template_calls; }

TemplateCallScope::~TemplateCallScope() {
  TemplateState& t = *state().model.templates;
  if (--t.template_calls <= 0) {
    t.template_calls = 0;
    t.new_machine_answer = 0;
  }
}

}  // namespace quelm::model
