// A started graphics library with one open picture over a square window about the origin and
// graphics on, the calls of its screen device logged from there: for the tests of the routines
// that draw the model.
#pragma once

#include <string>
#include <vector>

#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"

namespace quelm::model::test {

class ModelPictureTest : public grf::test::KernelTest {
 protected:
  // The window reaches `half_width` from the origin each way.
  explicit ModelPictureTest(float half_width = 3.0f) : half_width_(half_width) {}

  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("P");
    grf::g_window(-half_width_, half_width_, -half_width_, half_width_);
    grf::view().graphics_on = 1;
    calls.clear();
  }
  // The logged calls whose text begins with the prefix, in their order.
  std::vector<std::string> with_prefix(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

 private:
  float half_width_;
};

}  // namespace quelm::model::test
