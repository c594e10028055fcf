// A virtual X display (Xvfb) for the tests of the graphics window, driven by xdotool, and the
// wait property through which the window tells that it takes a click or key.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace quelm::test {

// Whether an executable of this name is on PATH.
bool on_path(const std::string& tool);

// An Xvfb server of a 1024 by 768 screen on a display number that it chooses itself (it
// writes the number to a pipe as soon as it accepts clients): a free one, so that tests run in
// parallel do not meet. Ended with the object. `name()` is empty when it did not start.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }

  // Runs xdotool on this display; it is ended when it takes longer than `limit`. True when it
  // succeeded; `out` (when given) receives its standard output.
  bool xdotool(const std::vector<std::string>& args, std::string* out = nullptr,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

  // The text of the STRING property `property` of the window, empty when it has none.
  std::string property(unsigned long window, const std::string& property) const;

 private:
  int pid_ = -1;
  std::string name_;
};

// The window's wait property (platform::kWaitProperty) read as "<n> wait <note>".
struct WindowWait {
  long count = 0;    // the waits of the window so far, 0 before the first
  bool waiting = false;
  std::string note;  // what the waiting caller gives with it
};
WindowWait window_wait(const VirtualDisplay& display, unsigned long window);

// Polls the window (every 10 ms, at most `limit`) until it waits for a click or key after
// more than `after` waits; the wait, or a count of 0 when none came.
WindowWait next_window_wait(const VirtualDisplay& display, unsigned long window, long after,
                            std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace quelm::test
