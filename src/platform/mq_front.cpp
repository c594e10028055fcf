#include "platform/mq_front.h"

#include <cctype>
#include <cstdio>

#include "base/errors.h"
#include "base/program_state.h"
#include "base/startup_state.h"

namespace quelm::platform {

namespace {

// An integer read from the first six characters, blanks ignored (an all-blank field reads 0).
bool read_i6(std::string_view text, long& value) {
  std::string digits;
  for (char c : text.substr(0, 6))
    if (c != ' ') digits += c;
  std::size_t i = 0;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
  value = 0;
  for (; i < digits.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(digits[i]))) return false;
    value = value * 10 + (digits[i] - '0');
  }
  if (negative) value = -value;
  return true;
}

}  // namespace

void mq_checkargs(const std::vector<std::string>& args, int& port, int& publisher_port) {
  port = -1;
  publisher_port = -1;
  // The port stands before the script; what follows the script is the script's.
  const std::size_t script = script_arg_index(args);
  const std::size_t end = script > 0 ? script : args.size();
  for (std::size_t i = 1; i < end; ++i) {
    const std::string& a = args[i];
    if (!a.empty() && a[0] == '-') continue;
    long value = 0;
    if (!read_i6(a, value)) continue;
    port = (value > 65535 || value < 0) ? -1 : static_cast<int>(value);
  }
  if (port != -1) publisher_port = port + 1;
}

void mq_start(int port, int publisher_port) {
  if (publisher_port - 1 >= 0 && publisher_port - 1 <= 65534) {
    std::fputs("ZMQ is not supported in this version\n", stderr);
    std::fflush(stderr);
    throw ProgramExit(-1);
  }
}

void mq_get_mode(int& mode) { mode = state().platform.mq->mode; }
void mq_set_mode(int mode) { state().platform.mq->mode = mode; }
void mq_close() {}

bool mq_receive(std::string& topic, std::string& payload) { return false; }
void mq_control(std::string_view payload) {}
void mq_publish_error(std::string_view text) {}
void mq_publish_start() {}
void mq_publish_text(std::string_view text) {}
void mq_ask(std::string_view question, int& answer) {}
void mq_publish_output(std::string_view topic, std::string_view text) {}
void mq_publish_progress(std::string_view key, std::string_view value) {}
void mq_publish_model(std::string_view key, double value) {}
void mq_publish_int(std::string_view key, int value) {}
void mq_publish_string(std::string_view key, std::string_view text) {}
void mq_publish_values(std::string_view name, std::span<const double> values) {}
void mq_publish_values_2(std::string_view name, std::span<const double> values) {}
void mq_publish_pair(std::string_view first, std::string_view second) {}
void mq_publish_picture(std::string_view file_name) {}
void mq_publish_plot(std::string_view text) {}
void mq_publish_step(int step) {}
void mq_publish_flag(int flag) {}
void mq_get_real(double& value) { value = 0.0; }
}  // namespace quelm::platform
