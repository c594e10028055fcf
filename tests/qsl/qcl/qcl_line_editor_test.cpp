#include "qsl/qcl/qcl_line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <vector>

#include "platform/console_screen.h"
#include "qsl/qcl/qcl_console.h"
#include "qsl/runtime/qsl_state.h"
#include "support/fake_terminal.h"

namespace quelm::qsl {
namespace {

constexpr const char* kUp = "\033[A";
constexpr const char* kDown = "\033[B";
constexpr const char* kLeft = "\033[D";
// The terminal sends the Delete key so; its own byte 127 is the Backspace key.
constexpr const char* kDel = "\033[3~";

class QclLineEditor : public testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    qcl_reset_console();
  }
  // Types the keys, then reads one line.
  std::string read(const std::string& keys, std::string_view prompt = "QCL $ ") {
    term->type(keys);
    const std::optional<std::string> line = qcl_read_line(prompt, nullptr);
    return line.value_or("<none>");
  }
  static std::pair<int, int> cursor() {
    int col = 0, row = 0;
    platform::sc_get_cursor(col, row);
    return {row, col};
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

TEST_F(QclLineEditor, ALongLineWrapsAtEightyColumnsAndCursorMovesKeepRowAndColumn) {
  const std::string text(80, 'a');
  term->type(text);
  for (int i = 0; i < 7; ++i) term->type(kLeft);
  term->type("X\r");
  const std::optional<std::string> line = qcl_read_line("QCL $ ", nullptr);
  ASSERT_TRUE(line);
  // Seven steps left from the end (column 87 of the prompt and line) reach position 73.
  std::string expected = text;
  expected.insert(73, "X");
  EXPECT_EQ(*line, expected);
  EXPECT_EQ(quelm::test::screen_row(1), "QCL $ " + expected.substr(0, 74));
  EXPECT_EQ(quelm::test::screen_row(2).substr(0, 7), expected.substr(74));
}

TEST_F(QclLineEditor, MovingLeftAcrossTheWrapPutsTheCursorInTheFirstRow) {
  struct Case {
    int lefts;
    int row;
    int col;
  };
  const Case cases[] = {{0, 2, 7}, {6, 2, 1}, {7, 1, 80}, {80, 1, 7}, {81, 1, 7}};
  for (const Case& c : cases) {
    qcl_reset_console();
    term->type(std::string(80, 'b'));
    for (int i = 0; i < c.lefts; ++i) term->type(kLeft);
    // The editor waits for more keys when the typed ones run out; the end of the input ends it.
    try {
      qcl_read_line("QCL $ ", nullptr);
      ADD_FAILURE() << "the line ended without Enter";
    } catch (const std::exception&) {
    }
    EXPECT_EQ(cursor(), std::make_pair(c.row, c.col)) << c.lefts << " steps left";
  }
}

TEST_F(QclLineEditor, EnterOnAnEmptyLineDoesNothing) {
  EXPECT_EQ(read("\r\rgu\r"), "gu");
}

TEST_F(QclLineEditor, HistoryUpAndDown) {
  qcl_history_add("gu");
  qcl_history_add("pc 1 2");
  struct Case {
    std::string keys;
    std::string line;
  };
  const std::vector<Case> cases = {
      {std::string(kUp), "pc 1 2"},
      {std::string(kUp) + kUp, "gu"},
      {std::string(kUp) + kUp + kUp, "gu"},
      {std::string(kUp) + kUp + kDown, "pc 1 2"},
      {std::string(kUp) + kUp + kDown + kDown + "z", "z"},
      // A typed character makes the next up key show the second newest line.
      {std::string("q") + kUp, "gu"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.keys + "\r"), c.line) << c.keys;
}

TEST_F(QclLineEditor, TheRingKeepsTheNewest1024Lines) {
  for (int i = 1; i <= 1025; ++i) qcl_history_add("line " + std::to_string(i));
  EXPECT_EQ(qcl_line_editor().history_count, kQclHistorySize);
  EXPECT_EQ(qcl_history_line(0), "line 1025");
  EXPECT_EQ(qcl_history_line(1023), "line 2");
  EXPECT_EQ(qcl_history_line(1024), "");
  std::string oldest;
  for (int i = 0; i < 1100; ++i) oldest += kUp;
  EXPECT_EQ(read(oldest + "\r"), "line 2");
}

TEST_F(QclLineEditor, EditingKeys) {
  struct Case {
    std::string keys;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"abc\b\bX\r", "aX"},
      {std::string("abc\033[D\033[D") + kDel + "\r", "ac"},
      {std::string("abc") + kDel + "\r", "abc"},  // delete at the end does nothing
      {"\bab\033[D\033[D\033[D\bZ\r", "Zab"},     // backspace at the start does nothing
      {"a\033OPb\r", "aPb"},                      // escape O: the letter after it is text
      {"ab\033[C\033[C\033[Dc\r", "acb"},         // right stops at the end
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.keys), c.line) << c.keys;
}

TEST_F(QclLineEditor, TheFirstHandlerOfAKeyActsAndMayReplaceTheText) {
  int second_calls = 0;
  qcl_add_key_handler(kQclKeyTab, [](QclEditLine& line, void* record) {
    line.text += *static_cast<const std::string*>(record);
    line.pos = line.text.size();
    return true;
  });
  qcl_add_key_handler(kQclKeyTab, [&](QclEditLine&, void*) {
    ++second_calls;
    return false;
  });
  std::string completion = "cale";
  term->type("he\t!\r");
  EXPECT_EQ(qcl_read_line("QCL $ ", &completion), "hecale!");
  EXPECT_EQ(second_calls, 0);
}

TEST_F(QclLineEditor, CtrlDOnAnEmptyLineEndsTheInput) {
  term->type("\x04");
  EXPECT_FALSE(qcl_read_line("QCL $ ", nullptr));
}

// A line up to the limit is taken whole; one typed or pasted beyond it is refused whole, saying
// so, and the editor reads the next line. Before, the keys beyond the limit were dropped and
// the line cut at 10240 characters went on to the parser, which told of a line of 10240.
TEST_F(QclLineEditor, ALineBeyondItsLimitIsRefusedWhole) {
  // A handler fills the line almost to the limit, so that few keys are drawn.
  qcl_add_key_handler(1, [](QclEditLine& line, void*) {
    line.text.assign(kQclLineMax - 2, 'k');
    line.pos = line.text.size();
    return false;
  });
  struct Case {
    std::string typed;
    std::string line;
    std::string said;
  };
  const std::string full = std::string(kQclLineMax - 2, 'k') + "xy";
  const Case cases[] = {
      {"\x01xy\r", full, ""},
      {"\x01xyz\rok\r", "ok",
       "Error: the line is longer than 10240 characters, the most the editor takes (10241): it "
       "is not taken"},
      {"\x01xy" + std::string(1760, 'z') + "\rok\r", "ok",
       "Error: the line is longer than 10240 characters, the most the editor takes (12000): it "
       "is not taken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.size());
    qcl_reset_console();
    term->output.clear();
    EXPECT_EQ(read(c.typed), c.line);
    // The text written, without the terminal's control sequences (the scroll at the last row).
    std::string shown;
    for (std::size_t i = 0; i < term->output.size(); ++i) {
      if (term->output[i] != '\033') {
        shown.push_back(term->output[i]);
        continue;
      }
      while (i + 1 < term->output.size() && !std::isalpha(static_cast<unsigned char>(term->output[i + 1]))) ++i;
      ++i;
    }
    const std::size_t at = shown.find("Error: the line");
    if (c.said.empty()) {
      EXPECT_EQ(at, std::string::npos);
    } else {
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(shown.substr(at, c.said.size()), c.said);
    }
  }
}

TEST_F(QclLineEditor, PrintingRefusesTextsLongerThanItsBuffer) {
  struct Case {
    std::size_t length;
    bool printed;
  };
  for (const Case c : {Case{kQclPrintMax, true}, Case{kQclPrintMax + 1, false}}) {
    term->output.clear();
    qcl_printf("%s", std::string(c.length, 'x').c_str());
    const auto shown = std::count(term->output.begin(), term->output.end(), 'x');
    EXPECT_EQ(shown, c.printed ? static_cast<long>(c.length) : 0) << c.length;
  }
}

TEST_F(QclLineEditor, ALineEndIsWrittenAsCarriageReturnAndLineFeed) {
  qcl_printf("one\ntwo %d\n", 2);
  EXPECT_EQ(quelm::test::screen_row(1).substr(0, 3), "one");
  EXPECT_EQ(quelm::test::screen_row(2).substr(0, 5), "two 2");
}

TEST_F(QclLineEditor, TheRuntimeConsoleReadsThroughTheEditor) {
  qcl_history_add("c");
  term->type(std::string(kUp) + "\r");
  EXPECT_EQ(qsl_state().console.read_line("Line 3 $ "), "c");
}

}  // namespace
}  // namespace quelm::qsl
