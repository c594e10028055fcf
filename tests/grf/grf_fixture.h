// Helpers of the graphics kernel tests: a screen device that logs every call, a message sink
// that keeps the message line, and a started library whose scratch files live in the run's
// scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "io/files/run_scratch.h"

namespace quelm::grf::test {

// Logs each call as its name and arguments, e.g. "draw 1 2".
class RecordingDevice : public GdDevice {
 public:
  explicit RecordingDevice(std::vector<std::string>& log) : log_(log) {}
  void clear() override { add("clear"); }
  void set_window(float a, float b, float c, float d) override { add("window", {a, b, c, d}); }
  void set_viewport(float a, float b, float c, float d) override { add("viewport", {a, b, c, d}); }
  void color(int i) override { add("color", {float(i)}); }
  void line_width(int w) override { add("lwidth", {float(w)}); }
  void background(int i) override { add("background", {float(i)}); }
  void text_attributes(float w, float h, int hj, int vj) override {
    add("textattr", {w, h, float(hj), float(vj)});
  }
  void polygon_attributes(int e, int i, int c) override { add("polygattr", {float(e), float(i), float(c)}); }
  void marker_symbol(int s) override { add("symbol", {float(s)}); }
  void move(float x, float y) override { add("move", {x, y}); }
  void draw(float x, float y) override { add("draw", {x, y}); }
  void marker(float x, float y) override { add("marker", {x, y}); }
  void text(std::string_view t) override { log_.push_back("text '" + std::string(t) + "'"); }
  void fill_polygon(int n, const float* x, const float* y) override {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) {
      v.push_back(x[i]);
      v.push_back(y[i]);
    }
    add("fill", v);
  }

 private:
  void add(const std::string& name, std::vector<float> values = {}) {
    std::string line = name;
    for (float v : values) {
      char buf[32];
      std::snprintf(buf, sizeof buf, " %g", static_cast<double>(v));
      line += buf;
    }
    log_.push_back(line);
  }
  std::vector<std::string>& log_;
};

// The recording device whose strokes of one kind each stand for a Ctrl-C typed while it is
// drawn (the program's own break flag set after the stroke): the drawings' interrupt tests.
class BreakingDevice : public RecordingDevice {
 public:
  enum class Stroke { Move, Draw, Fill };
  BreakingDevice(std::vector<std::string>& log, Stroke at) : RecordingDevice(log), at_(at) {}
  void move(float x, float y) override {
    RecordingDevice::move(x, y);
    if (at_ == Stroke::Move) set_break_flag(1);
  }
  void draw(float x, float y) override {
    RecordingDevice::draw(x, y);
    if (at_ == Stroke::Draw) set_break_flag(1);
  }
  void fill_polygon(int n, const float* x, const float* y) override {
    RecordingDevice::fill_polygon(n, x, y);
    if (at_ == Stroke::Fill) set_break_flag(1);
  }

 private:
  Stroke at_;
};

// The numbers of a logged call: "fill 1 2 3 4" gives 1 2 3 4.
inline std::vector<float> logged_numbers(const std::string& line) {
  std::istringstream in(line.substr(line.find(' ') + 1));
  std::vector<float> v;
  for (float f = 0; in >> f;) v.push_back(f);
  return v;
}

// The logged calls of one name ("fill", "color" ...), in order.
inline std::vector<std::string> logged_calls(const std::vector<std::string>& log,
                                             std::string_view name) {
  std::vector<std::string> out;
  const std::string prefix = std::string(name) + " ";
  for (const std::string& line : log)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// A logged text with the place it was drawn at (the kernel moves there before each text).
struct LoggedText {
  float x = 0.0f, y = 0.0f;
  std::string text;
};
inline std::vector<LoggedText> logged_texts(const std::vector<std::string>& log) {
  std::vector<LoggedText> out;
  for (std::size_t i = 1; i < log.size(); ++i) {
    if (log[i].rfind("text '", 0) != 0) continue;
    const std::vector<float> at = logged_numbers(log[i - 1]);
    out.push_back({at.at(0), at.at(1), log[i].substr(6, log[i].size() - 7)});
  }
  return out;
}

// Keeps every text of the message line.
class MessageLog : public MessageSink {
 public:
  explicit MessageLog(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_local(std::string_view text) override { texts_.emplace_back(text); }

 private:
  std::vector<std::string>& texts_;
};

// A started library (prefix in the run's scratch folder) with the logging device and messages.
class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<MessageLog>(messages);
    gd_install(std::make_unique<RecordingDevice>(calls));
    prefix = io::run_scratch_dir() + "KERNEL";
    g_init_f(0, "BASE", prefix);
  }
  void TearDown() override { g_close_library(); }

  std::vector<std::string> calls;
  std::vector<std::string> messages;
  std::string prefix;
};

}  // namespace quelm::grf::test
