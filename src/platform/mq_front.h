// The message-queue front, which this version is built without: the reading of a port from the
// command line and its refusal, the message-queue mode, and the publishing, question and
// receiving hooks that the program calls at fixed points (they do nothing here).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::platform {

// The state of the front: the message-queue mode, 0 no queue, 1 publisher active (never in
// this version), 2 a script was started without a script file.
struct MqFrontState {
  int mode = 0;
};

// The port among the program arguments (entry 0 is the program's file name): arguments that
// begin with "-" are skipped, any other is read by its first six characters as an integer
// (not an integer: skipped; above 65535 or negative: no port); the last one decides. Only the
// arguments before the script file are looked at: those after it belong to the script.
// The publisher port is port + 1; both -1 for none.
void mq_checkargs(const std::vector<std::string>& args, int& port, int& publisher_port);
// A publisher port in 1..65535: "ZMQ is not supported in this version\n" on the standard error
// stream and the end of the program with exit status -1. Otherwise nothing.
void mq_start(int port, int publisher_port);
void mq_get_mode(int& mode);
void mq_set_mode(int mode);
void mq_close();

// Hooks of the queue; in this version they deliver nothing and send nothing.
bool mq_receive(std::string& topic, std::string& payload);
void mq_control(std::string_view payload);
void mq_publish_error(std::string_view text);
void mq_publish_start();
void mq_publish_text(std::string_view text);
void mq_ask(std::string_view question, int& answer);
void mq_publish_output(std::string_view topic, std::string_view text);
void mq_publish_progress(std::string_view key, std::string_view value);
void mq_publish_model(std::string_view key, double value);
void mq_publish_int(std::string_view key, int value);
void mq_publish_string(std::string_view key, std::string_view text);
void mq_publish_values(std::string_view name, std::span<const double> values);
void mq_publish_values_2(std::string_view name, std::span<const double> values);
void mq_publish_pair(std::string_view first, std::string_view second);
void mq_publish_picture(std::string_view file_name);
void mq_publish_plot(std::string_view text);
void mq_publish_step(int step);
void mq_publish_flag(int flag);
void mq_get_real(double& value);

}  // namespace quelm::platform
