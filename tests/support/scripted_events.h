// A screen device for the dialogs of the graphics window: it hands out prepared clicks and keys
// as a shown window would, and keeps the texts and filled boxes drawn. When its events run out
// it has nothing more to give, as a window that is closed.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grf/gd_device.h"

namespace quelm::test {

struct ScriptedEvent {
  float x = 0.0f, y = 0.0f;
  int key = 0;
};

struct ScriptedFill {
  int colour = 0;
  std::vector<float> x, y;
};

struct ScriptedScreen {
  std::deque<ScriptedEvent> events;
  std::vector<std::string> texts;
  std::vector<ScriptedFill> fills;
  int fill_colour = 0;
  int asked = 0;  // events asked for, also when none was left

  // Keys typed, one event each.
  void type(std::string_view keys) {
    for (char c : keys) events.push_back({0.0f, 0.0f, static_cast<unsigned char>(c)});
  }
  void key(int code, float x = 0.0f, float y = 0.0f) { events.push_back({x, y, code}); }
  bool drew(std::string_view text) const {
    for (const std::string& t : texts)
      if (t == text) return true;
    return false;
  }
};

class ScriptedEventDevice final : public grf::GdDevice {
 public:
  explicit ScriptedEventDevice(std::shared_ptr<ScriptedScreen> screen) : s_(std::move(screen)) {}
  bool interactive() const override { return true; }
  bool get_locator(float& x, float& y, int& key) override {
    ++s_->asked;
    if (s_->events.empty()) return false;
    const ScriptedEvent e = s_->events.front();
    s_->events.pop_front();
    x = e.x;
    y = e.y;
    key = e.key;
    return true;
  }
  void text(std::string_view t) override { s_->texts.emplace_back(t); }
  void polygon_attributes(int, int, int fill_colour) override { s_->fill_colour = fill_colour; }
  void fill_polygon(int n, const float* x, const float* y) override {
    s_->fills.push_back({s_->fill_colour, std::vector<float>(x, x + n), std::vector<float>(y, y + n)});
  }

 private:
  std::shared_ptr<ScriptedScreen> s_;
};

// Installs the device for the life of the object, the one before it back at the end.
class ScriptedEvents {
 public:
  ScriptedEvents() : screen(std::make_shared<ScriptedScreen>()) {
    old_ = grf::gd_install(std::make_unique<ScriptedEventDevice>(screen));
  }
  ~ScriptedEvents() { grf::gd_install(std::move(old_)); }
  ScriptedEvents(const ScriptedEvents&) = delete;
  ScriptedEvents& operator=(const ScriptedEvents&) = delete;
  ScriptedScreen* operator->() { return screen.get(); }
  std::shared_ptr<ScriptedScreen> screen;

 private:
  std::unique_ptr<grf::GdDevice> old_;
};

}  // namespace quelm::test
