/*
 * Names and writes the pictures of one reactance run. The file list and the plotting walk the same
 * quantity table with the same COL_GRAD flags and the same name stem, so a change to one must be
 * made in the other for the list to match what is written. A run outside 1 to 6 has an empty stem,
 * which both take as nothing to draw.
 */
#include "ui/templates/sp_field_plots.h"

#include <array>

#include "grf/view_state.h"
#include "model/draw/hardcopy.h"
#include "qsl/backends/lua_color_gradation.h"
#include "qsl/runtime/qsl_state.h"
#include "ui/field_lines_command.h"

namespace quelm::ui {

namespace sp_field_plots {

struct Quantity {
  int code;
  float scale;
  std::string_view suffix;
};

// Entry i belongs to COL_GRAD[i], so the order is bound to the flags. The code is not the index:
// flag 1 selects code 4 and "_muer.ps", flag 11 selects code 16.
constexpr std::array<Quantity, 12> kQuantities = {{
    {1, 2.4f, "_abs_B.ps"},   {4, 0.0f, "_muer.ps"},    {5, 0.0f, "_Bx.ps"},
    {6, 0.0f, "_By.ps"},      {7, 0.0f, "_abs_H.ps"},   {8, 0.0f, "_Hx.ps"},
    {9, 0.0f, "_Hy.ps"},      {10, 0.0f, "_Ht_Dis.ps"}, {11, 0.0f, "_Bt_Dis.ps"},
    {12, 0.0f, "_En_Dis.ps"}, {13, 0.0f, "_B_dev.ps"},  {16, 0.0f, "_V_Pot.ps"},
}};

constexpr std::array<std::string_view, 6> kStems = {
    "_Xd''_ges", "_Xd'_ges", "_Xq''_ges", "_Xd''_unges", "_Xd'_unges", "_Xq''_unges"};

// The name stem in the working directory. The names are taken whole: a name cut to a field
// width would lose its quantity suffix and overwrite the picture of another quantity.
std::string stem(const model::SpRotorCommon& sp, int run_case) {
  // A model name of "M1" and run 4 give "./M1_Xd''_unges".
  return "./" + sp.sp_model_name + std::string(sp_plot_stem(run_case));
}

}  // namespace sp_field_plots

std::string_view sp_plot_stem(int run_case) {
  if (run_case < 1 || run_case > 6) return {};
  return sp_field_plots::kStems[static_cast<std::size_t>(run_case - 1)];
}

// Goes by the flags alone; whether a picture exists on disk is not looked at.
std::vector<std::string> sp_plot_files(const model::SpRotorCommon& sp, int run_case) {
  namespace sfp = sp_field_plots;
  std::vector<std::string> files;
  if (sp_plot_stem(run_case).empty()) return files;
  const std::string stem = sfp::stem(sp, run_case);
  if (sp.v.FIELD_L == 1) files.push_back(stem + "_field.ps");
  for (std::size_t i = 0; i < sfp::kQuantities.size(); ++i)
    if (sp.v.COL_GRAD[i] == 1) files.push_back(stem + std::string(sfp::kQuantities[i].suffix));
  return files;
}

void plot_fields_sp_rotor(const model::SpRotorCommon& sp, float x, float y, int run_case) {
  namespace sfp = sp_field_plots;
  if (!sp_plot_stem(run_case).empty()) {
    const std::string stem = sfp::stem(sp, run_case);
    const bool script = qsl::qsl_state().script_model_flag != 0;
    if (sp.v.FIELD_L == 1) {
      int device = 0, paper = 0, orientation = 0;
      float sx = 0, sy = 0, px = 0, py = 0, lx = 0, ly = 0;
      model::hardcopy_settings(1, device, paper, orientation, sx, sy, px, py, lx, ly);
      // Only the orientation changes; the other settings go back as the first call left them.
      orientation = 2;
      model::hardcopy_settings(model::kHardcopyStore, device, paper, orientation, sx, sy, px, py,
                               lx, ly);
      int status = 0;
      std::string message;
      draw_flines_cmd(stem + "_field.ps", 20, status, message, 80, script);
    }
    for (std::size_t i = 0; i < sfp::kQuantities.size(); ++i) {
      if (sp.v.COL_GRAD[i] != 1) continue;
      const sfp::Quantity& q = sfp::kQuantities[i];
      // Status and message are fresh for each picture and are not evaluated here, so an error
      // status from one does not hold back the next.
      int status = 0;
      std::string message;
      qsl::calc_color_gradation(x, y, qsl::kRegionTotal, q.code, 0.0f, q.scale,
                                stem + std::string(q.suffix), status, message);
    }
  }
  // Stands outside the test of the run, so the flag is reset even when nothing was drawn.
  grf::view().colour_plot_26 = 0;
}

}  // namespace quelm::ui
