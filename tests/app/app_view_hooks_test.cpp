// The graphics kernel's hooks of the running program: the pointer picks written into the input
// log and played back from it, the view frame drawn again with its axes after a change of
// the window, and the automatic hardcopy of a result page in a batch run.
#include "app/app_view_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/grf_zoom.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "grf/plot_settings.h"
#include "model/draw/hardcopy.h"
#include "model/hardcopy_fixture.h"
#include "msk/input_log.h"
#include "msk/mask_fixture.h"
#include "msk/msk_state.h"
#include "support/test_support.h"

namespace quelm::app {
namespace app_view_hooks_test {
namespace {

// The graphics window's pointer: every wait for a pick is answered with the next click.
class Pointer : public grf::GdDevice {
 public:
  struct Click {
    float x, y;
    int key;
  };
  explicit Pointer(std::vector<Click> clicks) : clicks_(std::move(clicks)) {}
  bool get_locator(float& x, float& y, int& key) override {
    if (clicks_.empty()) return false;
    x = clicks_.front().x;
    y = clicks_.front().y;
    key = clicks_.front().key;
    clicks_.erase(clicks_.begin());
    return true;
  }

 private:
  std::vector<Click> clicks_;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

class InputLogPicks : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFCOILAC");
    dir.enter();
    install_app_view_hooks();
  }
  void TearDown() override { grf::install_view_hooks(nullptr); }
  msk::MskState& s() { return *state().msk.masks; }
  static Pointer::Click pick() {
    Pointer::Click c{0.0f, 0.0f, 0};
    grf::g_get_locator_position(c.x, c.y, c.key);
    return c;
  }
  quelm::test::ScratchDir dir;
};

TEST_F(InputLogPicks, APickIsWrittenIntoTheLogAndPlayedBackFromItInsteadOfThePointer) {
  grf::gd_install(std::make_unique<Pointer>(std::vector<Pointer::Click>{{0.25f, -0.5f, -1}, {1.5f, 2.0f, 46}}));
  s().log_dir = dir.path().string() + "/";
  term->type("picks\r");
  msk::mskopen_wlog();
  ASSERT_TRUE(s().log_writing);
  const Pointer::Click first = pick(), second = pick();
  msk::mskclose_wlog();
  EXPECT_EQ(first.key, -1);
  EXPECT_EQ(second.key, 46);
  const std::string log = quelm::test::read_file(dir.file("picks.MLO"));
  const std::vector<std::string> lines = lines_of(log);
  ASSERT_EQ(lines.size(), 3u) << log;
  EXPECT_EQ(lines[0], "MFCOILAC  1 22  1 80");
  for (const std::string& line : {lines[1], lines[2]}) {
    EXPECT_EQ(line.substr(0, 10), "%%GLOCAT: ") << line;
    EXPECT_EQ(line.size(), 52u) << "the 50 characters of the record after %%";
  }

  // Played back: the pointer is not asked while the log has picks; after its end it is.
  grf::gd_install(std::make_unique<Pointer>(std::vector<Pointer::Click>{{9.0f, 9.0f, 7}}));
  msk::mskopen_rlog_file("picks.MLO");
  ASSERT_TRUE(s().log_replaying);
  const Pointer::Click a = pick(), b = pick(), c = pick();
  EXPECT_FLOAT_EQ(a.x, 0.25f);
  EXPECT_FLOAT_EQ(a.y, -0.5f);
  EXPECT_EQ(a.key, -1);
  EXPECT_FLOAT_EQ(b.x, 1.5f);
  EXPECT_EQ(b.key, 46);
  EXPECT_FALSE(s().log_replaying) << "the end of the log ends the playback";
  EXPECT_FLOAT_EQ(c.x, 9.0f);
  EXPECT_EQ(c.key, 7);
}

TEST_F(InputLogPicks, ALineThatIsNoPickEndsThePlaybackAndThePointerAnswers) {
  quelm::test::write_file(dir.file("bad.MLO"), "MFCOILAC  1 22  1 80\n  BRKEY       250 <PF1>       0\n");
  grf::gd_install(std::make_unique<Pointer>(std::vector<Pointer::Click>{{3.0f, 4.0f, -1}}));
  msk::mskopen_rlog_file("bad.MLO");
  ASSERT_TRUE(s().log_replaying);
  term->type("\r");  // the key that takes the playback's error message away
  const Pointer::Click c = pick();
  EXPECT_FALSE(s().log_replaying);
  EXPECT_FLOAT_EQ(c.x, 3.0f);
  EXPECT_FLOAT_EQ(c.y, 4.0f);
}

// A zoom redraws the view through the program's hooks: the axes come again in the new window.
class ViewFrame : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    install_app_view_hooks();
    grf::g_create_picture("QUELM-DC");
    grf::ViewState& v = grf::view();
    v.graphics_on = 1;
    v.window_open = 1;
    v.axis_flag = 1;
    control().coord_system = kCoordCartesian;
    calls.clear();
  }
  void TearDown() override {
    grf::install_view_hooks(nullptr);
    KernelTest::TearDown();
  }
};

TEST_F(ViewFrame, TheRedrawAfterAZoomDrawsTheAxesAnew) {
  grf::view_hooks().draw_view_frame(1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "clear"), 1);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "text 'X'"), calls.end());
}

// A page of result diagrams in a batch run: no question, the program's dialog writes it as the
// file of the run's hardcopy type.
TEST_F(ViewFrame, ABatchRunWritesAResultPageAsItsHardcopyType) {
  quelm::test::ScratchDir dir;
  model::test::hardcopy_test_model(dir.path().string() + "/");
  control().batch_mode = 1;
  state().grf.hardcopy->hardcopy_request = 1;
  state().grf.hardcopy->hardcopy_type = "svg";
  model::ask_page_hardcopy();
  EXPECT_TRUE(std::filesystem::exists(dir.file("motor_0001.svg")));
}

}  // namespace
}  // namespace app_view_hooks_test
}  // namespace quelm::app
