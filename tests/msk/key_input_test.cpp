/*
 * Types raw terminal bytes into a fake terminal and checks how two readers take them. mskget_key
 * decodes one key into a character, a terminator code and a kind, while mskread_text gathers and
 * echoes characters until something ends the field. Keys are queued before the call, because the
 * reader consumes them while it runs. Keys such as control-W also leave a flag in the shared
 * ms().keys, which lasts until a later read. The last tests cover calls that end in a FatalError.
 */
#include "msk/key_input.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/program_state.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/msk_state.h"
#include "mask_fixture.h"
#include "platform/console_screen.h"

namespace quelm::msk {
namespace {

using test::MaskScreen;

MskState& ms() { return *state().msk.masks; }

// The codes start at -99, which no expectation here uses, so an output that mskget_key leaves
// unset fails the comparison instead of matching by chance.
struct Key {
  char c = 0;
  int term = -99;
  int kind = -99;
};

Key get_key() {
  Key k;
  mskget_key(k.c, k.term, k.kind);
  return k;
}

TEST_F(MaskScreen, KeysDecodeToTerminatorsAndEditingCodes) {
  // The keypad's Enter (ESC O M) has to stay distinct from a plain carriage return. Keypad digits
  // are consecutive: ESC O p is 0, and ESC O y, nine letters later, is kTermKeypad0 + 9.
  struct Case {
    const char* typed;  // as the Linux terminal sends the key
    int term;
  } cases[] = {{"\x1b[A", kTermUp},     {"\x1b[B", kTermDown},    {"\x1b[D", kTermLeft},   {"\x1b[C", kTermRight},
               {"\x1bOP", kTermPf1},    {"\x1b[13~", kTermPf3},   {"\x1bOS", kTermPf4},    {"\x1bOM", kTermEnter},
               {"\x1bOp", kTermKeypad0}, {"\x1bOy", kTermKeypad0 + 9}, {"\x1bOm", kTermMinus}, {"\x1bOl", kTermComma},
               {"\x1bOn", kTermPeriod}, {"\r", kTermReturn},      {"\x1b[3~", kKeyDel},    {"\x7f", kKeyBs},
               {"\t", kKeyTab},         {"\x01", kKeyCtrlA},      {"\x05", kKeyCtrlE},     {"\n", kKeyLf},
               {"\x15", kKeyCtrlU}};
  for (const Case& c : cases) {
    term->type(c.typed);
    Key k = get_key();
    EXPECT_EQ(k.term, c.term) << testing::PrintToString(std::string(c.typed));
    EXPECT_EQ(k.kind, 1) << testing::PrintToString(std::string(c.typed));
  }
}

TEST_F(MaskScreen, APrintableCharacterIsKindZero) {
  term->type("7");
  Key k = get_key();
  EXPECT_EQ(k.kind, 0);
  // Code 0 is also the terminator named RETURN, so a caller has to look at kind before it trusts
  // term.
  EXPECT_EQ(k.term, 0);
  EXPECT_EQ(k.c, '7');
}

TEST_F(MaskScreen, FlagKeysEndLikeReturnAndTheNextReadClearsTheFlags) {
  struct Case {
    const char* typed;
    bool KeyFlags::*flag;
  } cases[] = {{"\x17", &KeyFlags::repaint},  {"\x07", &KeyFlags::hardcopy},   {"\x0c", &KeyFlags::log_record},
               {"\x10", &KeyFlags::log_replay}, {"\x18", &KeyFlags::log_replay}, {"\x04", &KeyFlags::debugger},
               {"\x02", &KeyFlags::command_line}, {"\x14", &KeyFlags::notices}};
  for (const Case& c : cases) {
    term->type(c.typed);
    Key k = get_key();
    EXPECT_EQ(k.term, kTermReturn);
    EXPECT_TRUE(ms().keys.*c.flag) << testing::PrintToString(std::string(c.typed));
    // A flag outlives the read that raised it, so the caller can act on it. It takes another key,
    // here a plain RETURN, to show that the next read drops it.
    term->type("\r");
    get_key();
    EXPECT_FALSE(ms().keys.*c.flag);
  }
}

TEST_F(MaskScreen, UnknownSequencesAndControlsAreSkipped) {
  // These bytes go straight into the console's pending keys while the rest comes through the
  // terminal, so a single call has to pass over unusable input from both.
  state().platform.console->pending_keys = "\x1b[Z";  // a sequence that is no terminator
  term->type("\x0b\r");                      // a control character without a meaning, then RETURN
  Key k = get_key();
  EXPECT_EQ(k.term, kTermReturn);
  EXPECT_TRUE(term->input.empty());
}

TEST_F(MaskScreen, TerminatorNamesAreTenCharacters) {
  EXPECT_EQ(msk_terminator_name(0), " <RETURN> ");
  EXPECT_EQ(msk_terminator_name(3), " <LEFT>   ");
  EXPECT_EQ(msk_terminator_name(22), " <.>      ");
  for (int t = 0; t < kTerminatorCount; ++t) EXPECT_EQ(msk_terminator_name(t).size(), 10u);
  // Index 22 still has a name and 23 has none: past the table the result is empty, not ten blanks.
  EXPECT_TRUE(msk_terminator_name(23).empty());
}

TEST_F(MaskScreen, TypedTextEndsOneCharacterPastTheField) {
  msksetcurs(8, 25);
  // No terminator is typed. In a field of 8 the ninth character itself ends the input and is
  // stored, so the buffer needs room for one more than the field.
  term->type("123456789");
  std::string text(12, ' ');
  int count = 0, t = -1;
  mskread_text(8, text, count, t);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(t, kTermReturn);
  EXPECT_EQ(text.substr(0, 9), "123456789");
  EXPECT_EQ(screen_row(8).substr(24, 9), "123456789") << "typed characters are echoed at the field";
}

TEST_F(MaskScreen, DelErasesTheLastCharacterOnlyWhenThereIsOne) {
  msksetcurs(8, 25);
  // The first DEL finds nothing typed and changes nothing. Then 1 and 2 are stored and the second
  // DEL takes the 2 away again, from the buffer and from the screen.
  term->type("\x1b[3~12\x1b[3~\r");
  std::string text(10, ' ');
  int count = 0, t = -1;
  mskread_text(8, text, count, t);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(text.substr(0, 2), "1 ");
  EXPECT_EQ(screen_row(8).substr(24, 2), "1 ");
}

TEST_F(MaskScreen, TypedTextEndsOnArrowsAndFlagKeys) {
  struct Case {
    const char* typed;
    int term, count;
  } cases[] = {{"12\x1b[B", kTermDown, 2}, {"5\x1bOQ", kTermPf2, 1}, {"\x17", kTermReturn, 0}};
  for (const Case& c : cases) {
    msksetcurs(8, 25);
    term->type(c.typed);
    std::string text(10, ' ');
    int count = -1, t = -1;
    mskread_text(8, text, count, t);
    EXPECT_EQ(t, c.term) << testing::PrintToString(std::string(c.typed));
    EXPECT_EQ(count, c.count);
  }
  // Control-W was the last case, so no later read has cleared its flag.
  EXPECT_TRUE(ms().keys.repaint);
}

TEST_F(MaskScreen, AnUnknownSequenceEndsTypedTextAsReturn) {
  msksetcurs(8, 25);
  state().platform.console->pending_keys = "4\x1b[Z";  // "4", then ESC [ Z as the console delivers it
  std::string text(10, ' ');
  int count = 0, t = -1;
  mskread_text(8, text, count, t);
  // mskget_key skips this same sequence, but inside typed text it ends the field and keeps the 4.
  EXPECT_EQ(t, kTermReturn);
  EXPECT_EQ(count, 1);
}

TEST_F(MaskScreen, ATabInTypedTextIsIllegalAndTheInputStartsAgain) {
  msksetcurs(8, 25);
  // The tab discards the 9, x is used up by the message, and 7 with RETURN forms the new input,
  // hence a count of 1.
  term->type("9\tx7\r");  // "x" acknowledges the message
  std::string text(10, ' ');
  int count = 0, t = -1;
  mskread_text(8, text, count, t);
  EXPECT_NE(term->output.find("Illegal input."), std::string::npos);
  EXPECT_TRUE(ms().message_shown);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(text.substr(0, 1), "7");
  // Typed again at the field's first column, not where the message left the cursor.
  EXPECT_EQ(screen_row(8).substr(24, 1), "7");
  EXPECT_EQ(screen_row(24).find('7'), std::string::npos);
}

TEST_F(MaskScreen, LineInputRefusesOptionsItDoesNotHave) {
  std::string buf;
  MskInpStatus st;
  try {
    // The two calls differ in the fifth and seventh arguments, which ask for PURGE and ESCAPE. No
    // key is typed, since the refusal comes before any reading.
    msk_inp(1, false, 1, false, true, false, false, 0, "", buf, st);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message(), "MSK_INP: PURGE not implemented.");
  }
  try {
    msk_inp(1, false, 1, false, false, false, true, 0, "", buf, st);
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message(), "MSK_INP: ESCAPE not implemented.");
  }
}

TEST_F(MaskScreen, AQuietRunHasNoKeyboardAndEndsInsteadOfWaiting) {
  for (int mode : {kRunBatch, kRunQuietConsole}) {
    msk_set_mode(mode);
    // A key is waiting, so the error comes from the run mode and not from an empty input.
    term->type("\r");
    try {
      get_key();
      FAIL() << mode;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.message(), "unexpected terminal input in quiet mode");
    }
  }
}

}  // namespace
}  // namespace quelm::msk
