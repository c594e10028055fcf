// The message line as a piece of work leaves it: a sink put in front of the program's own for
// the time of one call, which hands every text on and keeps the last one written with
// `write_mess`, so that a caller whose step failed can say why in the step's own words.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"

namespace quelm {

class LastMessage : public MessageSink {
 public:
  // `hold`: the texts of `write_mess` are kept back until `pass_held` (an attempt whose
  // messages are only wanted when it is not made again another way).
  explicit LastMessage(bool hold = false);
  ~LastMessage() override = default;
  LastMessage(const LastMessage&) = delete;
  LastMessage& operator=(const LastMessage&) = delete;
  // The last text of `write_mess` that was not blank, without its padding.
  const std::string& last() const { return last_; }
  // The text before it, alike ("" when there was none): the words of the step whose failure a
  // closing text of the caller follows.
  const std::string& before_last() const { return before_last_; }
  // The last text written at a place of the screen (`write_mess_at`, not a clearing), without
  // its padding: where a routine shows a fault it may meet many times on its way.
  const std::string& last_at() const { return last_at_; }
  // Gives the program its own sink back.
  std::unique_ptr<MessageSink> release() { return std::move(inner_); }
  // Writes the texts kept back, in their order, and keeps no more back; `drop_held` forgets them.
  void pass_held();
  void drop_held() { held_.clear(); }

  void write_mess(std::string_view text) override;
  void write_mess_local(std::string_view text) override;
  void write_mess_at(int row, int column, int attribute, std::string_view text) override;
  void write_mess_row(std::string_view text) override;
  void choice_dialog(std::string_view question, int set, int& answer) override;
  bool unattended_run() override;
  bool script_running() override;
  void ask_output_file(std::string& path, std::string_view extension, int& status) override;
  void ask_text_line(std::string& text) override;
  void ask_value_panel(std::string_view field, std::string_view prompt, double& value) override;
  std::string script_file_in_use() override;
  void write_protocol_line(std::string_view text) override;

 private:
  std::unique_ptr<MessageSink> inner_;
  std::string last_;
  std::string before_last_;
  std::string last_at_;
  bool hold_ = false;
  std::vector<std::string> held_;
};

// Puts a LastMessage in front of the program's sink for the life of the scope.
class LastMessageScope {
 public:
  explicit LastMessageScope(bool hold = false);
  // Texts still kept back at the scope's end are written then.
  ~LastMessageScope();
  LastMessageScope(const LastMessageScope&) = delete;
  LastMessageScope& operator=(const LastMessageScope&) = delete;
  const std::string& last() const { return watch_->last(); }
  const std::string& before_last() const { return watch_->before_last(); }
  const std::string& last_at() const { return watch_->last_at(); }
  void pass_held() { watch_->pass_held(); }
  void drop_held() { watch_->drop_held(); }

 private:
  LastMessage* watch_ = nullptr;
};

}  // namespace quelm
