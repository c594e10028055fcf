/*
 * Turns the material description of a region into a row of short text cells and shows it in the
 * text bar. Building the cells is kept apart from showing them: one function only computes the
 * texts, the other fetches the description, copies it to the caller's outputs and passes the cells
 * on with alternating colours. Winding sides have layouts of their own. For the rest a general
 * layout is laid down first and later branches overwrite cells by number, after which area and
 * length are appended behind whatever cell is then last.
 */
#include "ui/material_info_bar.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "model/draw/field_vectors.h"
#include "model/draw/number_format.h"
#include "model/draw/text_bar.h"

namespace quelm::ui {

namespace material_info_bar_detail {

constexpr std::size_t kBarCellLength = 255;
constexpr int kBarMaxCells = 20;
constexpr int kBarFillColour = 7;
constexpr int kBarOddColour = 1, kBarEvenColour = 8;
constexpr int kBarProblemMagDynamic = 2;
constexpr float kBarPerMm2 = 1e-6f;  // A/m² to A/mm²
constexpr float kBarMm2 = 1e6f;      // m² to mm²

class BarCells {
 public:
  // Cell numbers count from 1. Writing past the end grows the row with empty cells in between, and
  // writing a lower number replaces that cell without shortening the row.
  void set(int i, std::string_view text) {
    if (static_cast<int>(cells_.size()) < i) cells_.resize(static_cast<std::size_t>(i));
    cells_[static_cast<std::size_t>(i - 1)] = std::string(text);
  }
  void num(int i, float v) { set(i, model::print_zahl(v)); }
  void add(std::string_view text) { set(count() + 1, text); }
  void add_num(float v) { add(model::print_zahl(v)); }
  int count() const { return static_cast<int>(cells_.size()); }
  // Every cell comes out at exactly 255 characters, cut or filled with blanks.
  std::vector<std::string> padded() const {
    std::vector<std::string> out;
    for (const std::string& c : cells_) out.push_back(blank_pad(first_chars(c, kBarCellLength), kBarCellLength));
    return out;
  }

 private:
  std::vector<std::string> cells_;
};

const char* magnet_short_code(int kind) {
  switch (kind) {
    case 3: return "PAR_A";
    case 4: return "POL_A";
    case 5: return "PAR_I";
    case 6: return "POL_I";
    case 7: return "Br_Bp";
    case 8: return "B_frp";
    case 9: return "B_fxy";
    // An unlisted code still takes up its cell as empty text, so the cells after it keep their
    // numbers.
    default: return "";
  }
}

}  // namespace material_info_bar_detail

using namespace material_info_bar_detail;

std::string info_bar_curve_name(std::string_view name) {
  std::string n(trimmed(name));
  if (n.rfind("/home", 0) == 0) {
    // "/home/user/abc.dat" has 18 characters and becomes "/user/abc", the 9 characters from
    // position 5. Up to 9 characters nothing would remain, and the unsigned `len - 9` must not go
    // below zero.
    const std::size_t len = n.size();
    n = len > 9 ? n.substr(5, len - 9) : std::string();
  }
  if (n.size() >= 16) n = "..." + n.substr(n.size() - 16);
  return n;
}

std::vector<std::string> material_info_cells(const model::SeMaterialInfo& info, int selection_mode,
                                             int problem_type) {
  const model::SeMatValues& v = info.values;
  BarCells c;
  const float mu_r = v[4], sigma = v[9];
  // The winding sides only append cells and return here, so none of the numbered overwriting below
  // touches them.
  if (info.category == model::kMatWireSide) {
    for (const char* t : {"Typ:", "WD", "wi-curr"}) c.add(t);
    c.add_num(v[17]);
    c.add("[A];n-turn:");
    c.add_num(v[16]);
    c.add(";Area:");
    c.add_num(v[13] * kBarMm2);
    c.add("[mm2];C-D:");
    c.add_num(v[5] * kBarPerMm2);
    c.add("[A/mm2];fill-fact:");
    c.add_num(v[21]);
    c.add("%;len:");
    c.add_num(v[14]);
    c.add("%");
    return c.padded();
  }
  if (info.category == model::kMatCoilSide) {
    for (const char* t : {"Typ:", "WD", "wi-flux"}) c.add(t);
    c.add_num(v[19] / 1000.0f);
    c.add("[Vs/z]; n-turns:");
    c.add_num(v[16]);
    c.add(";Area:");
    c.add_num(v[13] * kBarMm2);
    c.add("[mm2]; len:");
    c.add_num(v[14]);
    c.add("%");
    return c.padded();
  }
  c.set(1, "Typ:");
  c.set(2, selection_mode == 0 ? "WD" : selection_mode == 1 ? "SE" : "SR");
  c.set(3, " ;B(H):");
  // Takes three cells from `first` on. With 7, ";Area:" in cell 7 gives way to ";sigm:", cell 8
  // gets the value, and the tail in cell 9 closes the unit and carries the area label again.
  auto sigma_cells = [&](int first, const char* tail) {
    c.set(first, ";sigm:");
    c.num(first + 1, sigma);
    c.set(first + 2, tail);
  };
  if (info.mode == 1) {
    c.set(4, "linear");
  } else {
    c.set(4, info_bar_curve_name(info.curve_file));
  }
  c.set(5, ";muer:");
  c.num(6, mu_r);
  c.set(7, ";Area:");
  // Conductivity and loss coefficient compete for cells 7 to 9: the loss coefficient shows only
  // for a nonlinear material with zero conductivity.
  if (sigma != 0.0f) {
    sigma_cells(7, "[S/m];Area:");
  } else if (info.mode != 1 && info.curve_loss > 0.0f) {
    c.set(7, ";Loss-coef:");
    c.num(8, info.curve_loss);
    c.set(9, "[W/kg];Area:");
  }
  // The orientation angle takes cells 5 to 7, so the permeability moves to 8 and 9 and the
  // conductivity to 10 to 12. A loss coefficient entered above is overwritten.
  if (info.mode == 3) {
    c.set(5, ";orient-angle:");
    c.num(6, v[3]);
    c.set(7, "[Degr]");
    c.set(8, ";muer:");
    c.num(9, mu_r);
    c.set(10, ";Area:");
    if (sigma != 0.0f) sigma_cells(10, "[S/m];Area:");
  }
  // Magnets keep cells 2 and 4 and relabel the row up to 13; with a conductivity the area label
  // moves on to cell 15.
  if (info.category == model::kMatMagnet) {
    c.set(3, ";B(H)");
    c.set(5, ";muer");
    c.set(7, ";Mr ");
    c.num(8, v[2]);
    c.set(9, "[T];phi");
    c.num(10, v[3]);
    c.set(11, "[deg];");
    c.set(12, magnet_short_code(info.codes[1]));
    c.set(13, ";Ar");
    if (sigma != 0.0f) sigma_cells(13, "[S/m];Ar");
  } else if (problem_type == kBarProblemMagDynamic) {
    // Conductivity and velocity are shown here only while both current density components are
    // zero. The velocity is the length of its two components: 3 and 4 show as 5.
    if (v[5] == 0.0f && v[6] == 0.0f && sigma != 0.0f) {
      sigma_cells(7, "[S/m];Area:");
      if (v[10] != 0.0f || v[11] != 0.0f) {
        c.set(9, "[S/m];vel:");
        c.num(10, std::hypot(v[10], v[11]));
        if (control().coord_system != kCoordRz)
          c.set(11, v[12] == 2.0f ? "[rad/s];Area:" : "[m/s];Area:");
      }
    } else if (v[5] != 0.0f || v[6] != 0.0f) {
      // Both components of the current density are shown, in A/mm2: 2000000 A/m2 appears as 2.
      c.set(7, ";C-D:");
      c.num(8, v[5] * kBarPerMm2);
      c.set(9, "[A/mm2];C-D:");
      c.num(10, v[6] * kBarPerMm2);
      c.set(11, "[A/mm2];Area:");
      if (sigma != 0.0f) {
        c.set(11, "[A/mm2];sigm:");
        c.num(12, sigma);
        c.set(13, "[S/m];Area:");
      }
    }
  } else if (v[5] != 0.0f) {
    c.set(7, ";C-D:");
    c.num(8, v[5] * kBarPerMm2);
    c.set(9, "[A/mm2]; Current:");
    c.num(10, v[7]);
    c.set(11, "[A];Area:");
  }
  // The area is scaled from m2 to mm2, so 0.0004 shows as 400, and the length from a fraction to
  // percent, so 0.5 shows as 50.
  c.add_num(v[13] * kBarMm2);
  c.add(info.category == model::kMatMagnet ? "mm2; len" : "[mm2];len:");
  c.add_num(v[14] * 100.0f);
  c.add("%");
  return c.padded();
}

void mat_info_bar(int& kind, std::string& curve_name, int& mode, int selection_mode, int element,
                  model::SeMatCodes& codes, model::SeMatValues& values, int show) {
  // The output arguments are written only for a positive `show`; hiding and clearing leave them
  // alone.
  if (show < 0) return;
  if (show == 0) {
    // All 20 cells are blanked, the most a shown row can have, so a longer earlier row is covered
    // completely.
    const std::vector<std::string> blank(static_cast<std::size_t>(kBarMaxCells), std::string(kBarCellLength, ' '));
    const std::vector<int> colours(static_cast<std::size_t>(kBarMaxCells), kBarOddColour);
    model::text_table(blank, kBarMaxCells, kBarFillColour, colours, 0);
    return;
  }
  model::SeMaterialInfo info;
  model::get_se_mater_info(element, info, 0, static_cast<int>(kBarCellLength));
  kind = info.category;
  curve_name = info.curve_file;
  mode = info.mode;
  codes = info.codes;
  values = info.values;
  std::vector<std::string> cells = material_info_cells(info, selection_mode, control().problem_type);
  // Cells beyond the twentieth are dropped from the end, which keeps the row within what clearing
  // covers.
  if (cells.size() > static_cast<std::size_t>(kBarMaxCells)) cells.resize(static_cast<std::size_t>(kBarMaxCells));
  std::vector<int> colours;
  for (std::size_t i = 0; i < cells.size(); ++i) colours.push_back(i % 2 == 0 ? kBarOddColour : kBarEvenColour);
  model::text_table(cells, static_cast<int>(cells.size()), kBarFillColour, colours, 1);
}

}  // namespace quelm::ui
