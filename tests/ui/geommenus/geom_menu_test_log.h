// The geometry stage menus played from input logs on the stage menus' test screen: the lines of
// the model read back as pairs of end points.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_state.h"
#include "model/db/db_access.h"
#include "model/db/db_points_lines.h"
#include "msk/msk_state.h"
#include "../stagemenus/stage_menu_log.h"
#include "../stagemenus/stage_menu_model.h"

namespace quelm::ui::test {

struct GeomLine {
  std::array<float, 2> a, b;
};

inline std::vector<GeomLine> geom_lines() {
  std::vector<GeomLine> out;
  const int count = model::get_numln();
  for (int i = 0; i < count; ++i) {
    int key = 0, p = 0, q = 0;
    if (!model::read_lin_sign(i == 0 ? model::kFirstRecord : model::kNextRecord, key, p, q)) break;
    GeomLine l{};
    int kp = std::abs(p), kq = std::abs(q);
    model::read_pnt(model::kByKey, kp, l.a[0], l.a[1]);
    model::read_pnt(model::kByKey, kq, l.b[0], l.b[1]);
    out.push_back(l);
  }
  return out;
}

// A text answer in a mask shown over the menu's (one level deep).
inline void overlay_text(StageLog& log, const std::string& field, const std::string& text,
                         std::size_t width) {
  log.lines.push_back("  . " + StageLog::name6(field) + " " + blank_pad(text, width) +
                      " <RETURN>    0");
}

// The output-file dialog (MFSAVFIL over the menu): the current folder and the name typed.
inline void save_dialog(StageLog& log, const std::string& name) {
  log.lines.emplace_back("MFSAVFIL  3 12 20 60");
  overlay_text(log, "OUTDIR", "./", 40);
  overlay_text(log, "FILNAM", name, 40);
}

// The own-format exchange of a menu item (MFACTION): " Write to file" under the name and title
// given, or a read (" Reset & read" 1, " Read & add" 2) of the file chosen by its name in the
// file selection (SELFIL, both folders kept).
inline constexpr int kExchangeWrite = 3;
inline void exchange_write(StageLog& log, int item, const std::string& name, const std::string& title) {
  log.menu(item).integer("ACTION", kExchangeWrite);
  save_dialog(log, name);
  log.lines.emplace_back("MFTITLE  16 18  1 80");
  overlay_text(log, "TITLE", title, 40);
}
inline void exchange_read(StageLog& log, int item, int action, const std::string& name) {
  log.menu(item).integer("ACTION", action);
  log.menu(5).text("INPDIR", "./", 40).text("OUTDIR", "./", 40);
  log.lines.push_back("  FILNAM " + blank_pad(name, 255) + " <RETURN>    0");  // longer than text() takes
}

// A stage test over a window of 200 mm by 200 mm about the origin.
class GeomMenuScreen : public StageMenuScreen {
 protected:
  void open(const char* mask) {
    begin(mask, "geom.grx");
    grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.1f};
  }
  template <class F>
  void run(const StageLog& log, F&& menu) {
    term->type(std::string(12, '\r'));
    log.play(dir, "geom.MLO");
    try {
      menu();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\nstopped after log line " << state().msk.masks->log_line_count
                    << "\n" << screen_row(21) << "\n" << screen_row(22) << "\n" << screen_row(23) << "\n"
                    << screen_row(24);
    }
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
  }
};

}  // namespace quelm::ui::test
