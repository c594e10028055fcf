// A message sink for the move tests that keeps the texts of the message line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"

namespace quelm::model::test {

class MessageLineLog : public MessageSink {
 public:
  explicit MessageLineLog(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }

 private:
  std::vector<std::string>& texts_;
};

}  // namespace quelm::model::test
