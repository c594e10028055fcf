// What a run says of a force path that leaves the air, while an object of this class lives in
// place of the program's messages: the texts of the message line (which the log of a script
// holds) and those written at a screen row, as "row:text".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"

namespace quelm::qsl::test {

class AirSpaceMessages {
 public:
  AirSpaceMessages() : program_(std::move(state().base.messages)) {
    state().base.messages = std::make_unique<Sink>(*this);
  }
  ~AirSpaceMessages() { put_back(); }
  AirSpaceMessages(const AirSpaceMessages&) = delete;
  AirSpaceMessages& operator=(const AirSpaceMessages&) = delete;

  // The program's messages back (the texts said until then stay here).
  void put_back() {
    if (program_) state().base.messages = std::move(program_);
  }
  const std::vector<std::string>& line() const { return line_; }
  const std::vector<std::string>& screen() const { return screen_; }

 private:
  class Sink : public MessageSink {
   public:
    explicit Sink(AirSpaceMessages& owner) : owner_(owner) {}
    void write_mess(std::string_view text) override {
      if (text.find("air space") != std::string_view::npos) owner_.line_.emplace_back(text);
    }
    void write_mess_at(int row, int, int attribute, std::string_view text) override {
      if (attribute >= 0 && text.find("air space") != std::string_view::npos)
        owner_.screen_.emplace_back(std::to_string(row) + ":" + std::string(text));
    }

   private:
    AirSpaceMessages& owner_;
  };
  std::unique_ptr<MessageSink> program_;
  std::vector<std::string> line_, screen_;
};

}  // namespace quelm::qsl::test
