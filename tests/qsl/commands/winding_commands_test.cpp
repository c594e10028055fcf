/*
 * Runs the direct winding entries one by one against a recording graphics device and searches the
 * recorded calls for the marker. The fixture switches graphics on and installs the device; the
 * test then needs colour and symbol to come immediately before the marker.
 */
#include "qsl/commands/winding_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "qsl/dev_model_fixture.h"

namespace quelm::qsl::test {
namespace {

class WindingDirectEntries : public DevModelFixture {
 protected:
  void SetUp() override {
    DevModelFixture::SetUp();
    grf::view().graphics_on = 1;
    grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  }
  std::vector<std::string> calls;
};

// Every direct entry that takes a point marks it as its command does (colour 8, symbol 2, in
// metres), whether its routine succeeds or not.
TEST_F(WindingDirectEntries, EveryEntryAtAPointMarksThePoint) {
  struct Case {
    const char* name;
    // Lambdas bring the differing parameter lists to one signature; a new winding's key is
    // dropped.
    std::function<int(TPoint, std::string&)> call;
  };
  const Case cases[] = {
      {"def_new_wdg_direct",
       [](TPoint p, std::string& m) {
         int key = 0;
         return def_new_wdg_direct(p, key, 3, "W", 10.0f, 5.0f, 0.0f, 1, m);
       }},
      {"def_branch_of_new_wdg_direct",
       [](TPoint p, std::string& m) {
         int key = 0;
         return def_branch_of_new_wdg_direct(p, key, 3, "B", 1, 1, 1, 1, m);
       }},
      {"add_to_wdg_direct", [this](TPoint p, std::string& m) { return add_to_wdg_direct(p, wb_1, 1, 2, m); }},
      {"add_to_wdg_nt_direct",
       [this](TPoint p, std::string& m) { return add_to_wdg_nt_direct(p, wb_1, 4.0f, 1, 2, m); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the marker of the preceding entry would satisfy the search.
    calls.clear();
    std::string message;
    // The status is ignored, since a failing entry must mark too; 30 and 5 mm become 0.03 and
    // 0.005.
    c.call(TPoint{30.0, 5.0}, message);
    const auto at = std::find(calls.begin(), calls.end(), "marker 0.03 0.005");
    // Fewer than two earlier calls would put `at - 2` before the start of the vector.
    if (at == calls.end() || at - calls.begin() < 2) {
      ADD_FAILURE() << "no marker at the point";
      continue;
    }
    EXPECT_EQ(*(at - 2), "color 8");
    EXPECT_EQ(*(at - 1), "symbol 2");
  }
}

}  // namespace
}  // namespace quelm::qsl::test
