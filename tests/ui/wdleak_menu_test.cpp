// The end-winding leakage menu and the iron picking, as a run without anyone to answer sees
// them: no leakage model chosen, and a picking ended at once.
#include "ui/wdleak_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/cad/geometry_edit_state.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace wdleak_menu_test {

class Unattended : public MessageSink {
 public:
  bool unattended_run() override { return true; }
  void write_mess(std::string_view text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

TEST(LeakageMenu, NobodyToAnswerChoosesNoCalculation) {
  reset_state();
  state().base.messages = std::make_unique<Unattended>();
  int item = 0;
  wdleak_menu(item);
  EXPECT_EQ(item, kWdleakNone);
}

// No file chosen (nobody answers the file selection): the curve check fails with 2, which
// shows no message, and nothing is picked.
TEST(IronPicking, ACurveCheckOfTwoEndsQuietlyWithoutPicks) {
  reset_state();
  auto sink = std::make_unique<Unattended>();
  Unattended* texts = sink.get();
  state().base.messages = std::move(sink);
  std::vector<float> xs{9.0f}, ys{9.0f};
  std::string curve = "unchanged";
  int status = 0, key = 0, count = 7;
  pick_fe_material(xs, ys, curve, status, key, count);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(xs.empty());
  EXPECT_EQ(curve, "unchanged");
  EXPECT_TRUE(texts->texts.empty());
  EXPECT_EQ(model::geometry_edit().fe_mat_title, "Input FE - Mat" + std::string(46, ' '));
}

}  // namespace wdleak_menu_test
}  // namespace quelm::ui
