// The message door of a worker process: what the work of the worker says is kept, in its
// order, for the parent to say at the point of its own run where the serial run says it; what
// the worker says outside that work goes nowhere. A worker never asks: a question marks the kept
// messages as asked, and the parent then does that work itself, where the user can answer.
#pragma once

#include <string>
#include <vector>

#include "base/messages.h"
#include "calc/parallel/record_bytes.h"

namespace quelm::calc {

struct CapturedMessage {
  enum class Kind : int { Mess, Local, At, Row, Protocol } kind = Kind::Mess;
  int row = 0, column = 0, attribute = 0;
  std::string text;
};

class CapturedMessages : public MessageSink {
 public:
  // The answers of the parent's door to the queries about who is there, taken once.
  CapturedMessages(bool unattended, bool script, std::string script_file);

  // Keeps what is said from now on (forgetting what was kept), or stops keeping it.
  void start();
  void stop() { keeping_ = false; }
  bool asked() const { return asked_; }
  const std::vector<CapturedMessage>& kept() const { return kept_; }

  void write_mess(std::string_view text) override;
  void write_mess_local(std::string_view text) override;
  void write_mess_at(int row, int column, int attribute, std::string_view text) override;
  void write_mess_row(std::string_view text) override;
  void choice_dialog(std::string_view question, int set, int& answer) override;
  bool unattended_run() override { return unattended_; }
  bool script_running() override { return script_; }
  void ask_output_file(std::string& path, std::string_view extension, int& status) override;
  void ask_text_line(std::string& text) override;
  std::string script_file_in_use() override { return script_file_; }
  void write_protocol_line(std::string_view text) override;

 private:
  void keep(CapturedMessage m);
  bool unattended_, script_;
  std::string script_file_;
  bool keeping_ = false, asked_ = false;
  std::vector<CapturedMessage> kept_;
};

void write_messages(ByteWriter& w, const std::vector<CapturedMessage>& messages);
bool read_messages(ByteReader& r, std::vector<CapturedMessage>& messages);
// Says the messages through the door of this process, in their order.
void say_messages(const std::vector<CapturedMessage>& messages);

}  // namespace quelm::calc
