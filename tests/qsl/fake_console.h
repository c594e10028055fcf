// The user at the console for tests: answers each prompt with the next prepared line, then
// ends the input; keeps the prompts and everything the console showed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl::test {

struct FakeConsole {
  std::vector<std::string> answers;
  std::size_t next = 0;
  std::vector<std::string> prompts;
  std::string shown;  // everything printed on the console, prompts and answers included

  void install() {
    QslConsoleIo& io = qsl_state().console;
    io.read_line = [this](std::string_view prompt) -> std::optional<std::string> {
      prompts.emplace_back(prompt);
      shown += prompt;
      if (next >= answers.size()) return std::nullopt;
      shown += answers[next] + "\n";
      return answers[next++];
    };
    io.print = [this](std::string_view text) { shown += text; };
  }
};

}  // namespace quelm::qsl::test
