// The parameter block of the result files.
#include "model/templates/cad_slot_param_block.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"

namespace quelm::model {

namespace cad_slot_param_block {
namespace {

// Narrower than the macro tables, which hold groups and entries up to 30: a slot with group 21 has
// a place there but gets no block.
constexpr int kLastPlace = 20;
constexpr std::size_t kLabelWidth = 38;
constexpr std::string_view kTab = "\t";

// A label names a parameter when it is longer than two characters and does not begin with
// "--"; the block shows its first 38 characters.
bool shown(std::string_view label) {
  // With the limit at more than two characters, a label such as "Ra" gets no line even when its
  // value is set.
  return trim_len(label) > 2 && label.substr(0, 2) != "--";
}

std::string label38(std::string_view label) { return blank_pad(label, kLabelWidth); }

}  // namespace
}  // namespace cad_slot_param_block

void write_cad_slot_param_data(int unit, int slot) {
  namespace b = cad_slot_param_block;
  // The number must be checked before `slot` is called: that turns it into the index k - 1, and 0
  // would wrap to a huge unsigned index.
  if (slot < 1 || slot > kHistorySlots) return;
  CadParamHistory::Slot& s = state().model.cad_history->slot(slot);
  const int g = s.group, e = s.entry;
  // A slot that was never filled still has group 0 and entry 0 and leaves here, before the first
  // line goes to the unit.
  if (g < 1 || g > b::kLastPlace || e < 1 || e > b::kLastPlace) return;

  io::write_fmt(unit, "(A)", "[" + std::string(56, '*'));
  io::write_fmt(unit, "(A)", g <= 10 ? " CAD-Parameter Data:" : " Simulation Data:");
  io::write_fmt(unit, "(A)", " ");
  io::write_fmt(unit, "( I10 )", 0);
  io::write_fmt(unit, "( I10 )", g);
  io::write_fmt(unit, "( I10 )", e);
  io::write_fmt(unit, "(A)", s.name.view());

  // The block shows the catalogue's present wording of the dimensions.
  ParamLines lines;
  std::string title;
  int nlines = 0;
  input_text(g, e, lines, title, nlines, 53, 40);
  // This changes the history itself: the slot's old labels are overwritten, and the value loop at
  // the end reads the new ones back from the slot.
  for (std::size_t j = 0; j < s.labels.size(); ++j) s.labels[j] = lines[j];

  CountLines count_lines;
  for (std::string& l : count_lines) l.assign(53, ' ');
  const float first_dimension[] = {0.0f};
  int_param_text(g, e, count_lines, first_dimension, 53);
  // Only the third item of slots from 3 up keeps the label stored in the slot; the others take the
  // catalogue wording.
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string label =
        i == 2 && slot > 2 ? std::string(s.count_labels[i].view()) : count_lines[i];
    if (!b::shown(label)) continue;
    // The real goes before the integer: 2.5 with integer 4 prints 2.500, 0.005 with integer 4
    // prints 4, and an item with neither prints no line.
    if (s.reals[i] > 0.01f)
      io::write_fmt(unit, "( A38, A1, F10.3 )", b::label38(label), b::kTab, s.reals[i]);
    else if (s.ints[i] > 0)
      io::write_fmt(unit, "( A38, A1, I3 )", b::label38(label), b::kTab, s.ints[i]);
  }
  io::write_fmt(unit, "(A)", " ");

  for (std::size_t j = 0; j < s.labels.size(); ++j) {
    const std::string_view label = s.labels[j].view();
    if (!b::shown(label)) continue;
    const float v = s.values[j];
    const float magnitude = std::fabs(v);
    // Fixed format would show 0.0004 as 0.000, so small values go out with an exponent; an exact
    // zero lies below 1e-18 and stays fixed.
    const bool fixed = magnitude > 0.001f || magnitude < 1.0e-18f;
    io::write_fmt(unit, fixed ? "( A38, A1, F10.3 )" : "( A38, A1, E10.3 )", b::label38(label),
                  b::kTab, v);
  }
}

}  // namespace quelm::model
