/*
 * Turns one winding's data into a flat list of label and value cells and shows it in the text bar,
 * or blanks the bar. wdg_table_cells builds the texts, and show_wdg_table colours them by position
 * and pads them.
 */
#include "model/draw/winding_attr_table.h"

#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "model/draw/text_bar.h"

namespace quelm::model {

namespace {

constexpr int kFillColour = 7;
constexpr int kLabelColour = 1, kValueColour = 8;
constexpr int kClearedCells = 20;

const char* kind_text(int kind) {
  switch (kind) {
    case 1: return "Wires & Current";
    case 2: return "Wires & Flux";
    case 3: return "Bar & Current";
    case 4: return "Bar & Flux";
    case 5: return "Wires & Voltage";
    default: return "No winding";
  }
}

}  // namespace

// Cells must be added in pairs, because show_wdg_table tells labels from values by even and odd
// index. Kinds 1 to 5 give 14 cells, other kinds 10, both within the 20 that clearing blanks.
std::vector<std::string> wdg_table_cells(const WdgTableRow& r) {
  std::vector<std::string> c = {"Key:", std::to_string(r.key), "Name:", std::string(trimmed(r.name)),
                                "Type:", kind_text(r.kind)};
  c.emplace_back("Turns:");
  c.emplace_back(r.turns > 0.0f ? number_text(r.turns) : std::string("individual"));
  // Closes the unit bracket: kind 5 reads "U [V]:" with rz set and "U [V/mm]:" otherwise.
  const std::string per = r.rz ? "]" : "/mm]";
  if (r.kind == 1 || r.kind == 3) {
    c.emplace_back("I [A]:");
    c.push_back(number_text(r.value_re));
    c.emplace_back("J [A/mm2]:");
    c.push_back(number_text(r.current_density));
  } else if (r.kind == 2 || r.kind == 4 || r.kind == 5) {
    c.emplace_back(r.kind == 5 ? "U [V" + per + ":" : "Psi [Vs" + per + ":");
    c.push_back(number_text(r.value_re));
    c.emplace_back("Lext [H" + per + ":");
    c.push_back(number_text(r.ext_inductance));
  }
  c.emplace_back("Coil sides:");
  c.push_back(std::to_string(r.coil_sides));
  return c;
}

void show_wdg_table(int mode, const WdgTableRow& row) {
  if (mode == 0) {
    const std::vector<std::string> blank(kClearedCells, std::string(kTextBarCellLength, ' '));
    const std::vector<int> colours(kClearedCells, kLabelColour);
    text_table(blank, kClearedCells, kFillColour, colours, 0);
    return;
  }
  std::vector<std::string> cells = wdg_table_cells(row);
  std::vector<int> colours;
  for (std::string& cell : cells) {
    // The size before the push is the index of this cell, so cell 0 gets the label colour.
    colours.push_back(colours.size() % 2 == 0 ? kLabelColour : kValueColour);
    cell = blank_pad(cell, kTextBarCellLength);
  }
  text_table(cells, static_cast<int>(cells.size()), kFillColour, colours, 1);
}

}  // namespace quelm::model
