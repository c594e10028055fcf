// The question line: while a choice question waits for its answer, the answer field on the
// terminal is highlighted, also when the same question is asked again right after.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "msk/input_log.h"
#include "msk/mask_fields.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "msk/msk_state.h"
#include "platform/console_screen.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::msk {
namespace question_line_test {
namespace {

// What the terminal shows in the answer field at the moment the program reads a key.
struct Waiting {
  std::string text;
  std::uint32_t attr = 0;
};

// A terminal that notes the answer field's cells whenever a key is read.
class WatchingTerminal final : public platform::TerminalDevice {
 public:
  WatchingTerminal(std::string field, std::vector<Waiting>* seen, std::deque<int>* keys)
      : field_(std::move(field)), seen_(seen), keys_(keys) {}
  void begin() override {}
  void end() override {}
  void write(std::string_view) override {}
  bool flush() override { return true; }
  int read_byte(int timeout_ms) override {
    if (keys_->empty()) return timeout_ms < 0 ? platform::kReadEnd : platform::kReadTimeout;
    MaskField f;
    if (field_of_mask_shown(f) && f.length > 0) {
      Waiting w;
      w.attr = platform::sc_cell(f.row, f.col).attr;
      for (int c = f.col; c < f.col + f.length; ++c) {
        const platform::ScreenCell& cell = platform::sc_cell(f.row, c);
        w.text += cell.ch ? static_cast<char>(cell.ch) : ' ';
        w.attr &= cell.attr;  // the bits every cell of the field has
      }
      seen_->push_back(w);
    }
    int c = keys_->front();
    keys_->pop_front();
    return c;
  }
  bool utf8() const override { return true; }

 private:
  // The field of the mask level on the screen, found without the library's lookup caches.
  bool field_of_mask_shown(MaskField& f) const {
    const MskState& s = *state().msk.masks;
    const std::string key = field_ + std::string(6 - field_.size(), ' ');
    const auto level = static_cast<std::size_t>(s.mask_level);
    for (int i = s.field_start[level]; i < s.field_start[level + 1]; ++i) {
      if (i < 0 || i >= static_cast<int>(s.fields.size())) break;
      if (s.fields[static_cast<std::size_t>(i)].name != key) continue;
      f = s.fields[static_cast<std::size_t>(i)];
      return true;
    }
    return false;
  }
  std::string field_;
  std::vector<Waiting>* seen_;
  std::deque<int>* keys_;
};

class QuestionLine : public testing::Test {
 protected:
  void watch(const char* field) {
    test::install_fake_terminal();
    platform::sc_set_device(std::make_unique<WatchingTerminal>(field, &seen, &keys));
    open_mask("MFMENU", 0);
  }
  void type(std::string_view bytes) {
    for (char c : bytes) keys.push_back(static_cast<unsigned char>(c));
  }
  std::vector<Waiting> seen;
  std::deque<int> keys;
};

constexpr std::uint32_t kHighlight = platform::kAttrReverse | platform::kAttrBold;

TEST_F(QuestionLine, TheSameQuestionAskedTwiceShowsItsAnswerFieldHighlightedBothTimes) {
  struct Case {
    int set;
    const char* field;
    int proposed;       // to both asks
    const char* keys;   // the keys of both asks
    int first, second;  // the answers
  };
  const Case cases[] = {
      {1, "YN", 1, "\r\r", 1, 1},  // the same button proposed again: the screen of the first ask
      {1, "YN", 2, "\r\r", 2, 2},
      {1, "YN", 1, " \r\r", 2, 1},       // a button stepped to in the first ask
      {1, "YN", 1, "\x17\r\r", 1, 1},    // the screen repainted in the first ask
      {2, "YNCANC", 3, "\r\r", 3, 3},
      {-3, "OKCANC", 4, "\r\r", 4, 4},
  };
  for (bool recording : {false, true}) {
    for (const Case& c : cases) {
      const std::string label = std::to_string(c.set) + " " + c.keys + (recording ? " log" : "");
      seen.clear();
      keys.clear();
      watch(c.field);
      test::ScratchDir dir;
      if (recording) {
        state().msk.masks->log_dir = dir.path().string() + "/";
        type("asked\r");
        mskopen_wlog();
        ASSERT_TRUE(state().msk.masks->log_writing) << label;
        seen.clear();
      }
      type(c.keys);
      ScreenMessages m;
      int answer = c.proposed;
      m.choice_dialog(" Hardcopy of picture ? ( No/Yes )", c.set, answer);
      EXPECT_EQ(answer, c.first) << label;
      answer = c.proposed;
      m.choice_dialog(" Hardcopy of picture ? ( No/Yes )", c.set, answer);
      EXPECT_EQ(answer, c.second) << label;
      EXPECT_TRUE(keys.empty()) << label;
      ASSERT_GE(seen.size(), 2u) << label;
      // The first and the last key read belong to the first and the second ask.
      for (const Waiting* w : {&seen.front(), &seen.back()}) {
        EXPECT_EQ(w->attr & kHighlight, kHighlight)
            << label << ": the field '" << w->text << "' waits without its highlight";
        EXPECT_NE(w->text.find_first_not_of(' '), std::string::npos) << label << ": no button";
      }
      if (!recording) continue;
      mskclose_wlog();
      // Each ask records the question mask and the chosen button, as it did before.
      const std::string log = test::read_file(dir.file("asked.MLO"));
      const std::string mask = "MFYESNO 21 22  1 80\n";
      auto field_line = [&](int a) {
        const std::string name = std::string(c.field) + std::string(6 - std::strlen(c.field), ' ');
        const char* status = a == c.proposed ? "1" : "0";  // 0: a button stepped to
        return "  . " + name + "        " + std::to_string(a) + " <RETURN>    " + status + "\n";
      };
      EXPECT_EQ(log.substr(log.find('\n') + 1),
                mask + field_line(c.first) + mask + field_line(c.second))
          << label;
    }
  }
}

}  // namespace
}  // namespace question_line_test
}  // namespace quelm::msk
