// The command-line parser and executor: the command buffer that collects lines until a
// command is complete, the parser with its command mode and statement mode (":qsl" / ":qcl"),
// literal values, the choice of the table entry and of the argument conversions, the
// execution of nested commands, and the name completion of the tab key.
//
// Grammar in short: a command is a name and its arguments, either in call form "name(a, b)"
// (may span lines) or in word form "name a b" (ends at ";" or the line end); an argument is a
// literal or a nested command; "#" starts a comment; a backslash makes the next character part
// of an argument; a line ending in an odd number of backslashes continues on the next line.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "qsl/qcl/qcl_types.h"

namespace quelm::qsl {

enum QclItemKind : int { kQclItemCommand = 0, kQclItemLiteral = 1, kQclItemEnd = 2,
                         kQclItemStatement = 3 };

// One parsed piece of the command buffer.
struct QclItem {
  std::size_t start = 0;
  std::size_t length = 0;
  int kind = kQclItemCommand;
  char end_char = 0;       // ';' word form, ')' call form (command items)
  bool word_form = false;  // command items
  char separator = 0;      // ' ' word form, ',' call form (command items)
};

enum class QclParseState { kNone, kMode, kCommand, kArgs, kStatement };

inline constexpr std::size_t kQclBufferSize = 10240;
// The most the lines of one command take together: the buffer keeps room for a line end.
inline constexpr std::size_t kQclLongestText = kQclBufferSize - 1;
inline constexpr int kQclMaxItems = 256;
inline constexpr std::size_t kQclMaxArgs = 100;

// End codes of an instance.
inline constexpr int kQclGoOn = 0;
inline constexpr int kQclTerminate = 1;
inline constexpr int kQclResume = 2;

// The parser record of one running loop or command file.
struct QclInterpreter {
  QclParseState next = QclParseState::kNone;
  std::array<char, kQclBufferSize> buffer{};
  std::size_t used = 0;
  std::array<QclItem, kQclMaxItems> items{};
  int item_count = 0;
  int current = -1;  // the item the completion works on; -1 none
  int end_code = kQclGoOn;
  int mode = 0;          // 0 not yet set, 1 commands, 2 script statements
  int pending_mode = 0;  // the mode that returns at the next mode check; 0 none
  QclInterpreter* outer = nullptr;
  QclInterpreter* inner = nullptr;
  // Parse position and the end of the parsed text.
  std::size_t pos = 0;
  std::size_t text_end = 0;
  // Where the running parse state began (a nested command is read again from there).
  std::size_t state_start = 0;
  // The last line went beyond kQclLongestText with the text buffered before it: the length
  // they would have made, and what was buffered (both dropped); 0 when the line was taken.
  std::size_t dropped_length = 0;
  std::size_t dropped_before = 0;
};

// Appends a line and parses the whole buffer; true when complete commands or statements can
// be executed now. A line that would take the buffered text beyond kQclLongestText is dropped
// with that text (false, `dropped_length` set): the reader says so with `qcl_dropped_text`.
bool qcl_parse_line(QclInterpreter& rec, std::string_view text);
// Why the last line was dropped, naming it by `line` ("line 3 of z.qcl", "the line"): "line 3 of
// z.qcl is longer than 10239 characters, the most a command takes (12000): it is not run". Empty
// when the last line was taken.
std::string qcl_dropped_text(const QclInterpreter& rec, std::string_view line);
// Executes the parsed items in order; a failing command ends the walk with its exception.
void qcl_execute_all(QclInterpreter& rec);
// Empties the item stack and the command buffer.
void qcl_clear_items(QclInterpreter& rec);
// Executes the command item at `position` and its arguments; the position ends behind the
// command's end item. Without a result (a top-level command) the result is printed.
void cmd_execute_command_internal(QclInterpreter& rec, int& position, QclValue* result);
// The value of a literal token: int (digits that fit 32 bits), float (digits, ".", digits),
// else a text with its escapes resolved.
QclValue qcl_parse_literal(std::string_view token);
// Resolves backslash escapes: \a \f \n \r \t \v give control characters, any other escaped
// character stands for itself.
std::string qcl_unescape(std::string_view source);
// The tab key: completes the name at the edit position or prints the candidates (then true).
bool qcl_complete(std::string& line, std::size_t& edit_position, QclInterpreter& rec);

}  // namespace quelm::qsl
