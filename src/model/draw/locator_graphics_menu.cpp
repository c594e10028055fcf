// The drawing menu of the locator's Fgraf command.
#include <algorithm>
#include <array>
#include <string>

#include "base/program_state.h"
#include "grf/plot_settings.h"
#include "grf/view_hooks.h"
#include "io/units/fortran_io.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/coord_axes.h"
#include "model/draw/graphic_menu.h"
#include "model/draw/hardcopy.h"
#include "model/draw/locator.h"
#include "model/draw/log_readers.h"
#include "model/draw/material_picture.h"
#include "model/draw/model_contour.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/draw/winding_drawing.h"
#include "msk/input_log.h"
#include "msk/mask_screens.h"
#include "msk/msk_state.h"

namespace quelm::model {

namespace {

constexpr std::string_view kGraphicsLabels =
    "Mater       Windgs      Contour     V-lines     Nodes       Fe-Mesh     Hd-Copy     "
    "Subreg      ";
// Codes by box position, with a ninth for leaving: box 6 (Fe-Mesh) gives 11 and box 7 (Hd-Copy)
// gives 19. The log holds these codes, not positions, so changing one alters what an already
// recorded log draws.
constexpr std::array<int, 9> kCodes{4, 5, 6, 7, 9, 11, 19, 20, 21};
constexpr int kLeave = 21;
constexpr std::string_view kGraphicsHeader = "MFPARA  ";

// The drawing of a menu code; false for the code that leaves.
bool draw_code(int code, int flux_lines) {
  switch (code) {
    case 4: draw_materials(); draw_all_se(3); break;
    case 5: draw_windings(2); draw_contour(0); break;
    case 6: draw_contour(0); draw_all_se(3); break;
    case 7: {
      grf::FluxLineParam& f = *state().grf.flux_lines;
      // The settings are shared state, so the count is swapped just for this draw call and put
      // back after it.
      const int kept = f.num_flines;
      f.num_flines = flux_lines;
      grf::view_hooks().draw_flux_lines();
      f.num_flines = kept;
      break;
    }
    case 9: draw_nodes_marked(); break;
    case 11: draw_mesh(); break;
    case 19:
      draw_coord_axes(1, 0, 0);
      save_rest_views(0);
      hardcopy_menu();
      save_rest_views(1);
      msk::mskpatch(1);
      break;
    case 20: draw_all_sr(); break;
    case kLeave: return false;
    default: break;  // a code of another menu changes nothing
  }
  return true;
}

}  // namespace

void fem_graphics_n(float& x, float& y) {
  msk::MskState& s = *state().msk.masks;
  if (s.log_writing) io::write_fmt(s.log_unit, "(A,4I3)", std::string(kGraphicsHeader), 1, 22, 62, 80);
  if (s.log_replaying) {
    std::string name;
    // Only the first three characters, "MFP", have to match. On a mismatch the replay ends and the
    // loop below asks the user instead.
    read_log_mask(name, kGraphicsHeader, static_cast<int>(kGraphicsHeader.size()));
  }
  // Taken once before the loop, so V-lines keeps using the count in force when the menu was
  // opened.
  const int flux_lines = state().grf.flux_lines->num_flines;
  GraphicMenu menu;
  menu.labels = kGraphicsLabels;
  menu.label_width = 12;
  menu.count = 8;
  menu.x_norm = -1.055f;
  menu.y_norm = -0.896f;
  menu.box_chars = 7;
  menu.close_rule = 1;
  int current = 6;
  for (;;) {
    int code = kLeave;
    if (s.log_replaying) {
      read_log_menu(code);
      if (!s.log_replaying) continue;  // the replay stopped: the user chooses
    } else {
      if (!graphic_menu(menu, current, x, y)) current = 9;  // no window: leave
      // Position 9 becomes kLeave here, so leaving is logged like a choice and a replay stops at
      // the same point.
      code = kCodes[static_cast<std::size_t>(std::clamp(current, 1, 9) - 1)];
      // Code 4 is recorded as "  . MENUE:  4 <RETURN> ". The reader splits at blanks, so I3 must
      // leave one after the colon; a three-digit code would join "MENUE:" and end the replay.
      if (s.log_writing)
        io::write_fmt(s.log_unit, "(A,A,I3,A)", std::string("  . "), std::string("MENUE:"), code,
                      std::string(" <RETURN> "));
    }
    if (!draw_code(code, flux_lines)) return;
  }
}

}  // namespace quelm::model
