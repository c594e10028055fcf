#include "ui/graph_state.h"

#include "app/program_state.h"
#include "calc/ctrl_word_block.h"

namespace quelm::ui {

std::int32_t& colour_var(int k) {
  ProgramState& s = state();
  if (k == kColourCtrlWord) {
    // Word 26 of the control block holds this colour as an integer.
    return reinterpret_cast<std::int32_t&>(s.ctrl_words->words().at(calc::CtrlWordBlock::kColour5 - 1));
  }
  return s.graph->colours.at(static_cast<std::size_t>(k - 1));
}

}  // namespace quelm::ui
