/*
 * Runs typed byte sequences through read_terminal_key and compares the key bytes that come out.
 * The function pulls its input through a reader callback, so a queue can stand for the terminal,
 * and the timeout passed to the callback decides how an empty queue is reported.
 */
#include "platform/key_translate.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/terminal_device.h"

namespace quelm::platform {
namespace {

// Reads every key from the typed bytes.
std::vector<std::string> keys_of(std::string_view typed, bool utf8 = true) {
  std::deque<int> in;
  for (char c : typed) in.push_back(static_cast<unsigned char>(c));
  ByteReader read = [&](int timeout) {
    // A negative timeout means waiting without limit, so an empty queue is the end of input.
    // Otherwise it is a timeout, by which a lone escape is told from the start of a sequence.
    if (in.empty()) return timeout < 0 ? kReadEnd : kReadTimeout;
    int c = in.front();
    in.pop_front();
    return c;
  };
  std::vector<std::string> keys;
  while (!in.empty()) {
    // A sequence without a console key still adds an empty string, so the tests can count it.
    KeyBytes k = read_terminal_key(read, utf8);
    if (k.interrupt) keys.push_back("^C");
    else keys.push_back(k.bytes);
  }
  return keys;
}

TEST(KeyTranslate, TerminalSequencesBecomeTheConsolesKeys) {
  struct Case {
    const char* typed;
    const char* key;
  } cases[] = {
      {"\x1b[A", "\x1b[A"},       {"\x1b[B", "\x1b[B"},     {"\x1b[C", "\x1b[C"},    {"\x1b[D", "\x1b[D"},
      {"\x1bOA", "\x1b[A"},       {"\x1b[1;5D", "\x1b[D"},  {"\x1bOP", "\x1bOP"},    {"\x1bOS", "\x1bOS"},
      {"\x1b[11~", "\x1bOP"},     {"\x1b[14~", "\x1bOS"},   {"\x1b[[C", "\x1bOR"},   {"\x1b[1;2Q", "\x1bOQ"},
      {"\x1b[3~", "\x7f"},        {"\x7f", "\x08"},          {"\x08", "\x08"},        {"\x18", "\x10"},
      {"\r", "\r"},               {"a", "a"},                {"\x1bOM", "\x1bOM"},    {"\x1bOp", "\x1bOp"},
      {"\x1bOy", "\x1bOy"},       {"\x1bOl", "\x1bOl"},      {"\x1b[5~", ""},         {"\x1b[H", ""},
      {"\x1b[2~", ""},            {"\x1b[15~", ""},          {"\x1b", ""},            {"\x1bx", "x"},
      {"\xc3\xa4", "\x84"},       {"\xe2\x82\xac", ""},      {"\x03", "^C"},
  };
  for (const Case& c : cases) {
    auto keys = keys_of(c.typed);
    // A single key shows that the whole sequence was consumed; leftover bytes would come out as
    // further keys.
    ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(std::string(c.typed));
    EXPECT_EQ(keys[0], c.key) << testing::PrintToString(std::string(c.typed));
  }
}

TEST(KeyTranslate, AnEscapeKeyBeforeASequenceIsDroppedAndTheSequenceKept) {
  auto keys = keys_of("\x1b\x1b[A");
  // The first escape adds no empty key of its own here, unlike an escape typed alone.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], "\x1b[A");
}

TEST(KeyTranslate, BytesAboveAsciiPassUnchangedWithoutUtf8) {
  auto keys = keys_of("\x84", false);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], "\x84");
}

TEST(KeyTranslate, ClosedInputIsReported) {
  ByteReader read = [](int) { return kReadEnd; };
  EXPECT_TRUE(read_terminal_key(read, true).end);
  // Input ends inside a sequence: after escape and '[' the reader reports the end even to a timed
  // read, and that must not pass for a dropped key.
  std::deque<int> in = {27, '['};
  ByteReader half = [&](int) {
    if (in.empty()) return kReadEnd;
    int c = in.front();
    in.pop_front();
    return c;
  };
  EXPECT_TRUE(read_terminal_key(half, true).end);
}

}  // namespace
}  // namespace quelm::platform
