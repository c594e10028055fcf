/*
 * Overwrites two working settings in the shared program state from their kept neighbours,
 * discarding whatever was there.
 */
#include "model/templates/template_args.h"

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/templates/template_state.h"

namespace quelm::model {

void template_prologue() {
  CtrlWordBlock& w = control().ctrl_word_block;
  // The working word sits one index below the kept one, which is only read here.
  w.words().at(kWordTemplateLogical - 1) = w.words().at(kWordTemplateLogical);
  TemplateState& t = *state().model.templates;
  t.tpl_work_switch = t.tpl_kept_switch;
}

}  // namespace quelm::model
