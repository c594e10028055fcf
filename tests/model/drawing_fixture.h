// The model drawing under test: the kernel started with the logging screen device, a picture
// whose window and model view both span -0.1 .. 0.1 m on each axis, graphics on.
#pragma once

#include <algorithm>
#include <string>

#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"

namespace quelm::model::test {

// Half the extent of the window and model view (m).
inline constexpr float kDrawingView = 0.1f;

class DrawingTest : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("P");
    grf::g_window(-kDrawingView, kDrawingView, -kDrawingView, kDrawingView);
    grf::grf_state().zoom_window = {-kDrawingView, kDrawingView, -kDrawingView, kDrawingView};
    grf::view().graphics_on = 1;
    calls.clear();
  }

  // How often the device saw the call.
  long count(const std::string& call) const {
    return std::count(calls.begin(), calls.end(), call);
  }
};

}  // namespace quelm::model::test
