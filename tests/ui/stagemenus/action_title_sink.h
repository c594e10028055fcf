// The message sink of the stage-menu tests that watch the action title of the pointer input:
// every message goes on to the mask screen, and the title in force is recorded whenever a
// message line is one that `when` picks (its row and text).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/windings/winding_tables.h"

namespace quelm::ui::test {

class ActionTitleSink : public MessageSink {
 public:
  using When = std::function<bool(int row, std::string_view text)>;
  ActionTitleSink(std::unique_ptr<MessageSink> screen, std::vector<std::string>& titles, When when)
      : screen_(std::move(screen)), titles_(titles), when_(std::move(when)) {}
  void write_mess(std::string_view text) override { screen_->write_mess(text); }
  void write_mess_local(std::string_view text) override { screen_->write_mess_local(text); }
  void write_mess_at(int row, int column, int attribute, std::string_view text) override {
    if (when_(row, text))
      titles_.push_back(std::string(quelm::trimmed(model::windings().action_title)));
    screen_->write_mess_at(row, column, attribute, text);
  }
  void write_mess_row(std::string_view text) override { screen_->write_mess_row(text); }
  void choice_dialog(std::string_view question, int set, int& answer) override {
    screen_->choice_dialog(question, set, answer);
  }
  bool unattended_run() override { return screen_->unattended_run(); }
  std::unique_ptr<MessageSink> screen_;

 private:
  std::vector<std::string>& titles_;
  When when_;
};

// The recording of one menu run: a stale title of another menu set, the sink installed in
// place of the program's; `finish` puts the screen's sink back and gives the titles recorded.
class ActionTitleRecording {
 public:
  explicit ActionTitleRecording(ActionTitleSink::When when) {
    model::windings().action_title = "Stale title of another menu";
    auto sink = std::make_unique<ActionTitleSink>(std::move(state().base.messages), titles_,
                                                  std::move(when));
    sink_ = sink.get();
    state().base.messages = std::move(sink);
  }
  ActionTitleRecording(const ActionTitleRecording&) = delete;
  ActionTitleRecording& operator=(const ActionTitleRecording&) = delete;
  const std::vector<std::string>& finish() {
    state().base.messages = std::move(sink_->screen_);
    return titles_;
  }

 private:
  std::vector<std::string> titles_;
  ActionTitleSink* sink_ = nullptr;
};

}  // namespace quelm::ui::test
