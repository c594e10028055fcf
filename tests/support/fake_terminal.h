// A terminal for tests: keeps what the console sends and hands out prepared input bytes.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "app/app_messages.h"
#include "platform/console_screen.h"
#include "platform/terminal_device.h"

namespace quelm::test {

struct FakeTerminalData {
  std::string output;
  std::deque<int> input;
  bool begun = false;
  int ends = 0;
  bool utf8 = true;

  void type(std::string_view bytes) {
    for (char c : bytes) input.push_back(static_cast<unsigned char>(c));
  }
};

class FakeTerminal final : public platform::TerminalDevice {
 public:
  explicit FakeTerminal(std::shared_ptr<FakeTerminalData> data) : data_(std::move(data)) {}
  void begin() override { data_->begun = true; }
  void end() override {
    if (data_->begun) ++data_->ends;
    data_->begun = false;
  }
  void write(std::string_view bytes) override { data_->output.append(bytes); }
  bool flush() override { return true; }
  int read_byte(int timeout_ms) override {
    if (data_->input.empty()) return timeout_ms < 0 ? platform::kReadEnd : platform::kReadTimeout;
    int c = data_->input.front();
    data_->input.pop_front();
    return c;
  }
  bool utf8() const override { return data_->utf8; }

 private:
  std::shared_ptr<FakeTerminalData> data_;
};

// The characters of a screen row as the console shows it (line drawings as their letters).
inline std::string screen_row(int row) {
  std::string s;
  for (int col = 1; col <= 80; ++col) {
    const platform::ScreenCell& c = platform::sc_cell(row, col);
    s += c.ch ? static_cast<char>(c.ch) : c.dec ? static_cast<char>(c.dec) : ' ';
  }
  return s;
}

// Gives the console a fake terminal and returns its data. Messages and questions go to the mask
// screen, as in the program at a terminal.
inline std::shared_ptr<FakeTerminalData> install_fake_terminal() {
  auto data = std::make_shared<FakeTerminalData>();
  platform::sc_set_device(std::make_unique<FakeTerminal>(data));
  app::install_app_messages();
  return data;
}

}  // namespace quelm::test
