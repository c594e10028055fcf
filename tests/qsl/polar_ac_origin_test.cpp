// The colour gradation of a time-harmonic solution of a polar model at its centre: a copper
// bar of 10 mm radius round the origin in air. The elements at the origin have angles that
// are not defined there; they are evaluated in x-y and coloured like their neighbours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_state.h"
#include "base/messages.h"
#include "calc/fieldplot/field_plot_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace polar_ac_origin_test {

// Every text of the message line and of the screen rows.
class Messages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { texts.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view text) override { texts.emplace_back(text); }
  bool holds(std::string_view part) const {
    for (const std::string& t : texts) {
      if (t.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> texts;
};

class PolarAcOrigin : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    auto sink = std::make_unique<Messages>();
    messages = sink.get();
    state().base.messages = std::move(sink);
    ASSERT_EQ(run("new_model_force('p', 'bar round the centre')"), "");
    ASSERT_EQ(run("global_unit('mm') cosys('polar') ndt(5) "
                  "nc_circle(10, 0, -10, 0, 0) nc_circle(-10, 0, 10, 0, 0) "
                  "nc_circle(30, 0, -30, 0, 0) nc_circle(-30, 0, 30, 0, 0) "
                  "create_mesh() "
                  "def_new_bar(5, 5, 'red', 'bar', 1000, 0, 'wi', 5.8e7) "
                  "def_bcond_vpo(30, 0, -30, 0) def_bcond_vpo(-30, 0, 30, 0) "
                  "state_of_problem('mag_dynamic') calc_field_single(50) adapt_window()"),
              "")
        << log();
  }
  Messages* messages = nullptr;
};

// The elements round the origin (a node there, or the origin inside one) were computed in
// (r, phi), where they fold: the current density and the losses of the conductor there came
// with " Negative determ. in "INDUC"" and " Element has negative det. in "EL_CURR " !", and
// those elements stayed uncoloured.
TEST_F(PolarAcOrigin, TheElementsAtTheCentreAreColouredLikeTheirNeighbours) {
  std::vector<std::int32_t> centre;
  for (const float a : {0.1f, 1.7f, 3.3f, 4.9f}) {
    int key = 0, status = 1;
    model::find_ele_at_xy(1e-5f * std::cos(a), 1e-5f * std::sin(a), key, status);
    ASSERT_EQ(status, 0);
    centre.push_back(key);
  }
  int neighbour = 0, status = 1;
  model::find_ele_at_xy(0.003f, 0.002f, neighbour, status);
  ASSERT_EQ(status, 0);

  auto value_of = [&](int key, int& colour) {
    const calc::ColourPlotBuf& buf = calc::field_plots().eval_colour;
    for (std::size_t p = 1; p < buf.key.size(); ++p) {
      if (buf.key[p] != key) continue;
      colour = buf.colour[p];
      return buf.value[p];
    }
    colour = -1;
    return -1.0f;
  };
  // |B| and the current density both grow from the centre outwards in the bar.
  for (const char* quantity : {"Babs", "ecurr"}) {
    SCOPED_TRACE(quantity);
    messages->texts.clear();
    ASSERT_EQ(run(std::string("color_gradation(0, 0, 'tot', '") + quantity + "', 0, 0, 'c.svg')"),
              "")
        << log();
    EXPECT_FALSE(messages->holds("egative det")) << messages->texts.front();
    int colour = 0;
    const float near = value_of(neighbour, colour);
    ASSERT_GT(near, 0.0f);
    for (const int key : centre) {
      const float v = value_of(key, colour);
      EXPECT_GT(colour, 0) << key;
      EXPECT_GT(v, 0.0f) << key;
      EXPECT_LT(v, 1.01f * near) << key;
    }
  }
}

}  // namespace polar_ac_origin_test
}  // namespace quelm::qsl::test
