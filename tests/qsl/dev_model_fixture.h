// A script context over a small model written into the database: a 40 mm x 20 mm rectangle of
// 4 x 2 cells of 10 mm, each cut into two linear triangles; the left two columns form
// superelement A, the right two superelement B. Subregion 1 holds A and belongs to winding 1;
// subregion 2 holds B and belongs to no winding. The script's unit of length is the millimetre.
// The model is cartesian. Helpers run script text and read back values and the message of a
// script error.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/control_state.h"
#include "calc/grid_model.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {

// A key as script text.
inline std::string k(int key) { return std::to_string(key); }

// A script and the error message it must end with.
struct ErrorCase {
  std::string code;
  std::string message;
};

class DevModelFixture : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    control().coord_system = kCoordCartesian;
    evals::test::Grid g;
    g.type = 1;
    g.nx = 4;
    g.ny = 2;
    g.x0 = 0.0;
    g.x1 = 0.04;
    g.y0 = 0.0;
    g.y1 = 0.02;
    g.cell_se = [](int i, int) { return i < 2 ? 0 : 1; };
    grid = evals::test::make_grid(g);
    se_a = grid.se_keys[0];
    se_b = grid.se_keys[1];

    model::nxt_srkey(sr_1);
    model::SrFields sr;
    sr.type = 1;
    sr.col = 3;
    sr.curdir = 1;
    sr.wbkey = 0;
    sr.nturns = 10;
    sr.cur_re = 5.0f;
    sr.cur_im = 1.0f;
    sr.volt_re = 2.0f;
    sr.volt_im = 3.0f;
    model::writ_sr(sr_1, sr);
    model::add_se_to_sr(sr_1, se_a);
    model::db().se_table.srkey[static_cast<std::size_t>(se_a)] = static_cast<std::int16_t>(sr_1);
    model::nxt_srkey(sr_2);
    sr.cur_re = 7.0f;
    model::writ_sr(sr_2, sr);
    model::add_se_to_sr(sr_2, se_b);
    model::db().se_table.srkey[static_cast<std::size_t>(se_b)] = static_cast<std::int16_t>(sr_2);

    model::nxt_wbkey(wb_1);
    model::WbFields wb;
    wb.nturns = 20.0f;
    wb.cur_re = 4.0f;
    wb.cur_im = -1.0f;
    wb.volt_re = 6.0f;
    wb.volt_im = 8.0f;
    model::writ_wb(wb_1, wb);
    model::add_sr_to_wb(wb_1, sr_1);
    model::db().sr_table.wbkey[static_cast<std::size_t>(sr_1)] = static_cast<std::int16_t>(wb_1);
  }

  // The elements of cell (i, j): the lower-right triangle first, then the upper-left one.
  int element(int i, int j, int which) const {
    return grid.cell_elements.at({i, j})[static_cast<std::size_t>(which)];
  }
  int node(int i, int j) const { return grid.node(i, j); }
  // A node slot written and freed again (below the high-water mark).
  int freed_node() {
    int key = 0;
    model::nxt_nkey(key);
    model::writ_nod(key, 0, 0, 0, 0, 1.0f, 1.0f, 0.0f, 0.0f);
    int spare = 0;
    model::nxt_nkey(spare);
    model::writ_nod(spare, 0, 0, 0, 0, 1.0f, 1.1f, 0.0f, 0.0f);  // keeps the high-water mark up
    model::free_nod(key);
    return key;
  }

  // Runs script text that must succeed.
  void ok(const std::string& code) { ASSERT_EQ(run(code), "") << code << "\n" << log(); }
  // Runs script text that must fail; the message of its script error.
  std::string error(const std::string& code) {
    const std::string value = run(code);
    EXPECT_TRUE(command_error(value)) << code;
    const std::string text = log();
    const std::size_t start = text.rfind("ERROR: ");
    if (start == std::string::npos) return "(no error in the log)";
    const std::size_t end = text.find("\n       ", start);
    const std::string message = text.substr(start + 7, end - start - 7);
    // The script that catches the error reads the message of the log.
    EXPECT_EQ(value, message) << code;
    return message;
  }
  // The line of the last script error in the traceback ("line N").
  std::string error_line() {
    const std::string text = log();
    const std::size_t start = text.rfind("ERROR: ");
    const std::size_t at = text.find(" line ", start);
    if (at == std::string::npos) return "";
    return text.substr(at + 1, text.find_first_of(" \n", at + 6) - at - 1);
  }
  // The results of a call as text, joined by blanks, integers and floats told apart
  // ("3i" for the integer 3, "2.5f" for the float 2.5).
  std::string results(const std::string& call) {
    const std::string code =
        "local r = table.pack(" + call +
        ")\n"
        "local out = {}\n"
        "for i = 1, r.n do\n"
        "  local v = r[i]\n"
        "  if type(v) == 'number' then\n"
        "    out[#out + 1] = (math.type(v) == 'integer') and (tostring(v) .. 'i')\n"
        "                    or (string.format('%.6g', v) .. 'f')\n"
        "  else out[#out + 1] = tostring(v) end\n"
        "end\n"
        "result_text = table.concat(out, ' ')\n";
    if (run(code) != "") return "error: " + log();
    return eval("result_text");
  }

  evals::test::GridModel grid;
  int se_a = 0, se_b = 0, sr_1 = 0, sr_2 = 0, wb_1 = 0;
};

}  // namespace quelm::qsl::test
