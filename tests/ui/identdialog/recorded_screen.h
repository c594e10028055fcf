// The graphics window of an identification dialogue as a recording screen: every drawing call
// of the dialogue is kept, so that a test can tell what the designer sees when the dialogue
// asks for a pick.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../grf/grf_fixture.h"
#include "grf/gd_device.h"
#include "grf/view_state.h"
#include "io/files/run_scratch.h"

namespace quelm::ui::test {

class RecordedScreen {
 public:
  RecordedScreen() {
    grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
    grf::g_init_f(0, "BASE", io::run_scratch_dir() + "IDSCREEN");
    grf::view().graphics_on = 1;
    grf::view().window_open = 1;
  }
  ~RecordedScreen() { grf::g_close_library(); }
  RecordedScreen(const RecordedScreen&) = delete;
  RecordedScreen& operator=(const RecordedScreen&) = delete;

  // Whether, after the last call that draws the text `preview` (an axis text of the current
  // preview) and before the first that draws `prompt` (the request to pick), the window was
  // cleared and the model's superelements were filled again.
  bool model_drawn_between(const std::string& preview, const std::string& prompt) const {
    const auto text_with = [&](std::size_t i, const std::string& t) {
      return calls[i].rfind("text ", 0) == 0 && calls[i].find(t) != std::string::npos;
    };
    std::size_t first = calls.size();
    for (std::size_t i = 0; i < calls.size() && first == calls.size(); ++i)
      if (text_with(i, prompt)) first = i;
    std::size_t last = first;
    for (std::size_t i = 0; i < first; ++i)
      if (text_with(i, preview)) last = i;
    if (first == calls.size() || last == first) return false;
    bool cleared = false;
    for (std::size_t i = last + 1; i < first; ++i) {
      if (calls[i] == "clear") cleared = true;
      if (cleared && calls[i].rfind("fill ", 0) == 0) return true;
    }
    return false;
  }

  std::vector<std::string> calls;
};

}  // namespace quelm::ui::test
