// The geometry stage menus played from input logs on the stage menus' test screen: the lines of
// the model read back as pairs of end points.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/program_state.h"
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
    } catch (...) {
      ADD_FAILURE() << "stopped after log line " << state().msk.masks->log_line_count;
    }
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
  }
};

}  // namespace quelm::ui::test
