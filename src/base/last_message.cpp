/*
 * Slips a recording sink between the program and its current one, and takes it out again at the
 * end of a scope. The recorder owns the sink it replaces and forwards to it, so scopes can nest if
 * they end in reverse order. Holding back applies to `write_mess` alone; the other calls go
 * through at once and can overtake held texts.
 */
#include "base/last_message.h"

#include <utility>

#include "base/program_state.h"
#include "base/text_helpers.h"

namespace quelm {

// Takes the sink out of the program state, which stays without one until the scope installs this
// object.
LastMessage::LastMessage(bool hold) : inner_(std::move(state().base.messages)), hold_(hold) {
  if (inner_ == nullptr) inner_ = std::make_unique<MessageSink>();
}

void LastMessage::write_mess(std::string_view text) {
  // Blank texts are forwarded but not remembered: "A", " ", "B" leaves "B" as last and "A" before
  // it.
  if (!trimmed(text).empty()) {
    before_last_ = std::move(last_);
    last_ = std::string(trimmed(text));
  }
  if (hold_) {
    // Stored as an owned copy, because the viewed characters may be gone by the time it is
    // written.
    held_.emplace_back(text);
  } else {
    inner_->write_mess(text);
  }
}

void LastMessage::pass_held() {
  hold_ = false;
  for (const std::string& text : held_) inner_->write_mess(text);
  held_.clear();
}
void LastMessage::write_mess_local(std::string_view text) { inner_->write_mess_local(text); }
void LastMessage::write_mess_at(int row, int column, int attribute, std::string_view text) {
  if (attribute >= 0 && !trimmed(text).empty()) last_at_ = std::string(trimmed(text));
  inner_->write_mess_at(row, column, attribute, text);
}
void LastMessage::write_mess_row(std::string_view text) { inner_->write_mess_row(text); }
void LastMessage::choice_dialog(std::string_view question, int set, int& answer) {
  inner_->choice_dialog(question, set, answer);
}
bool LastMessage::unattended_run() { return inner_->unattended_run(); }
bool LastMessage::script_running() { return inner_->script_running(); }
void LastMessage::ask_output_file(std::string& path, std::string_view extension, int& status) {
  inner_->ask_output_file(path, extension, status);
}
void LastMessage::ask_text_line(std::string& text) { inner_->ask_text_line(text); }
void LastMessage::ask_value_panel(std::string_view field, std::string_view prompt,
                                  double& value) {
  inner_->ask_value_panel(field, prompt, value);
}
std::string LastMessage::script_file_in_use() { return inner_->script_file_in_use(); }
void LastMessage::write_protocol_line(std::string_view text) { inner_->write_protocol_line(text); }

LastMessageScope::LastMessageScope(bool hold) {
  auto sink = std::make_unique<LastMessage>(hold);
  watch_ = sink.get();
  state().base.messages = std::move(sink);
}

LastMessageScope::~LastMessageScope() {
  // Held texts must go out first: `release` empties `inner_`, and the assignment then destroys the
  // object `watch_` points to.
  watch_->pass_held();
  state().base.messages = watch_->release();
}

}  // namespace quelm
