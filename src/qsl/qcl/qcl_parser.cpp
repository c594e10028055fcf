/*
 * Turns command-line text into items and runs them. qcl_parse_line appends a line to the
 * instance's buffer and drives the parse functions, each of which picks the next through rec.next
 * and may push items that refer to the buffer by offset. Unfinished text stays buffered and is
 * parsed again from its start with the next line. Once a text is complete, qcl_execute_all walks
 * the items, evaluating nested commands recursively and passing statements to the script context;
 * qcl_clear_items must follow, or the same text would run again. qcl_complete borrows the same
 * parser and then restores the instance.
 */
#include "qsl/qcl/qcl_parser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qsl/qcl/qcl_command_table.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
// Leaves out the newline, which ends a word-form command and must not be skipped as a mere gap.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Backslashes directly in front of position `at` of the text.
std::size_t backslashes_before(std::string_view text, std::size_t at) {
  // Callers test whether the count is odd: one backslash escapes the character at `at`, while two
  // are an escaped backslash and leave that character its meaning.
  std::size_t n = 0;
  while (n < at && text[at - 1 - n] == '\\') ++n;
  return n;
}

// The view points into the buffer, so it is good only while those bytes stay unchanged.
std::string_view item_text(const QclInterpreter& rec, const QclItem& item) {
  return {rec.buffer.data() + item.start, item.length};
}

bool push_item(QclInterpreter& rec, const QclItem& item) {
  if (rec.item_count >= kQclMaxItems) return false;
  rec.items[static_cast<std::size_t>(rec.item_count++)] = item;
  return true;
}

void append(QclInterpreter& rec, std::string_view piece) {
  // Cuts the piece to the room left, so used never passes kQclBufferSize.
  const std::size_t n = std::min(piece.size(), kQclBufferSize - rec.used);
  std::memcpy(rec.buffer.data() + rec.used, piece.data(), n);
  rec.used += n;
}

bool parse_mode(QclInterpreter& rec) {
  if (rec.mode == 0) rec.mode = 1;
  // A switch that had more text behind it on its line was temporary; the mode before it returns
  // here.
  if (rec.pending_mode != 0) {
    rec.mode = rec.pending_mode;
    rec.pending_mode = 0;
  }
  const char* b = rec.buffer.data();
  const std::size_t end = rec.text_end;
  std::size_t& pos = rec.pos;
  if (end - pos >= 4) {
    const std::string_view word(b + pos, 4);
    // The word must end here, so ":qslx" is not taken for a switch.
    const bool at_end = end - pos == 4 || is_space(b[pos + 4]);
    int switched_to = 0;
    if (at_end && word == ":qsl") switched_to = 2;
    if (at_end && word == ":qcl") switched_to = 1;
    if (switched_to != 0) {
      pos += 4;
      const int before = rec.mode;
      if (switched_to == 2 && before != 2) qcl_out("Qsl command must end with ';' to be executed.\n");
      rec.mode = switched_to;
      std::size_t look = pos;
      while (look < end && is_blank(b[look])) ++look;
      // Decides how long the switch lasts. In mode 1, ":qsl" alone on its line leaves pending_mode
      // 0 and mode 2 stays; ":qsl x = 1;" stores 1, and the next parse_mode goes back to it.
      rec.pending_mode = look >= end || b[look] == '\n' ? 0 : before;
    }
  }
  rec.next = rec.mode == 2 ? QclParseState::kStatement : QclParseState::kCommand;
  return true;
}

// With the item stack full, parsing stops and the text counts as incomplete.
bool stack_full(QclInterpreter& rec) {
  if (rec.item_count < kQclMaxItems) return false;
  rec.next = QclParseState::kNone;
  return true;
}

bool parse_command(QclInterpreter& rec) {
  if (stack_full(rec)) return false;
  const char* b = rec.buffer.data();
  const std::size_t end = rec.text_end;
  std::size_t& pos = rec.pos;
  while (pos < end && is_space(b[pos])) ++pos;
  // Only blanks are left and no command is open, so the text is complete. This is also the answer
  // for an empty text.
  if (pos >= end) {
    rec.next = QclParseState::kNone;
    return true;
  }
  const std::size_t start = pos;
  while (pos < end && b[pos] != '(' && b[pos] != ';' && !is_space(b[pos])) ++pos;
  QclItem item;
  item.start = start;
  item.length = pos - start;
  item.kind = kQclItemCommand;
  // Taken before blanks are skipped: `current` marks the item that qcl_complete extends, and a
  // name followed by a blank is finished typing.
  const bool name_at_end = pos >= end;
  while (pos < end && is_blank(b[pos])) ++pos;
  // The character after the name picks the form: "foo(1, 2)" takes commas up to ")", while "foo 1
  // 2;" takes blanks up to ";", a line end or the end of the text.
  if (pos < end && b[pos] == '(') {
    item.end_char = ')';
    item.word_form = false;
    item.separator = ',';
    ++pos;
  } else {
    item.end_char = ';';
    item.word_form = true;
    item.separator = ' ';
  }
  push_item(rec, item);
  if (name_at_end) rec.current = rec.item_count - 1;
  rec.next = QclParseState::kArgs;
  return true;
}

// Closes the open command: pushes its end item and chooses what is parsed next.
bool close_command(QclInterpreter& rec, bool enclosing, bool word_form, bool by_line_end,
                   std::size_t delimiter_pos) {
  if (!push_item(rec, {rec.pos, 1, kQclItemEnd, 0, false, 0})) {
    rec.next = QclParseState::kNone;
    return false;
  }
  // Text follows the closed command, so its last item is not at the end of the input and
  // completion must not extend it.
  if (rec.pos < rec.text_end) rec.current = -1;
  if (!enclosing) {
    rec.next = QclParseState::kCommand;
  } else {
    rec.next = QclParseState::kArgs;
    // The line end closes an enclosing word-form command as well.
    if (by_line_end && word_form) rec.pos = delimiter_pos;
  }
  return true;
}

// Reads one argument of the innermost open command, or finds that the argument is itself a command
// and hands over to parse_command. Which command is open is not stored but worked out from the
// items on each call.
bool parse_args(QclInterpreter& rec) {
  if (stack_full(rec)) return false;
  const char* b = rec.buffer.data();
  const std::size_t end = rec.text_end;
  std::size_t& pos = rec.pos;
  const std::size_t state_start = pos;

  int open = -1;
  bool enclosing = false;
  int unpaired_ends = 0;
  // Walks back from the newest item, pairing end items with commands. For the items a, b, end, the
  // end cancels b, so a is open; a second unpaired command further down means that the open one is
  // nested.
  for (int i = rec.item_count - 1; i >= 0; --i) {
    const QclItem& it = rec.items[static_cast<std::size_t>(i)];
    if (it.kind == kQclItemEnd) ++unpaired_ends;
    if (it.kind != kQclItemCommand) continue;
    if (unpaired_ends > 0) {
      --unpaired_ends;
    } else if (open < 0) {
      open = i;
    } else {
      enclosing = true;
      break;
    }
  }
  if (open < 0) {  // nothing open: the next command
    rec.next = QclParseState::kCommand;
    return true;
  }
  const QclItem command = rec.items[static_cast<std::size_t>(open)];
  const bool word = command.word_form;

  while (pos < end && (word ? is_blank(b[pos]) : is_space(b[pos]))) ++pos;
  if (pos >= end) {
    // The end of the text closes a word-form command, and an enclosing one on the next call. The
    // "(" form instead stays open, and the false below makes the text wait for another line.
    if (word) return close_command(rec, enclosing, word, false, pos);
    rec.next = QclParseState::kNone;
    return false;
  }

  const std::size_t token_start = pos;
  const std::string_view all(b, end);
  while (pos < end) {
    const char c = b[pos];
    const bool delimiter = c == command.separator || c == command.end_char || c == '\n';
    // A delimiter behind a backslash belongs to the token. The backslash itself stays in it until
    // qcl_parse_literal resolves the escapes.
    if (delimiter && (pos == token_start || b[pos - 1] != '\\')) break;
    ++pos;
  }
  std::size_t token_end = pos;
  // Trailing blanks go, but an escaped one is part of the argument and stays.
  while (token_end > token_start && is_space(b[token_end - 1]) &&
         backslashes_before(all, token_end - 1) % 2 == 0)
    --token_end;

  // The delimiter decides whether the command closes after the token.
  bool closes = false;
  bool by_line_end = false;
  const std::size_t delimiter_pos = pos;
  if (pos >= end) {
    closes = word;
  } else if (b[pos] == command.end_char) {
    closes = true;
    ++pos;
  } else if (b[pos] == '\n') {
    // Within parentheses a line end only separates arguments, so a call can run over several
    // lines.
    ++pos;
    if (word) {
      closes = true;
      by_line_end = true;
    }
  } else if (!word) {  // the separator ","
    ++pos;
  } else {  // a blank in the word form
    while (pos < end && is_space(b[pos])) ++pos;
    if (pos >= end) {
      closes = true;
    } else if (b[pos] == ';') {
      closes = true;
      ++pos;
    }
  }

  if (token_end > token_start) {
    const std::string_view token(b + token_start, token_end - token_start);
    const std::string_view lead = token.substr(0, std::min(token.find('('), token.find(' ')));
    // Behind "?" a command name is plain text, so that help can be asked about a command without
    // running it.
    const bool under_help = item_text(rec, command) == "?";
    if (!under_help && qcl_is_command_name(lead)) {
      // Nothing has been pushed for this token yet, so going back to where this call began lets
      // parse_command read the same characters as a nested command.
      pos = state_start;
      rec.next = QclParseState::kCommand;
      return true;
    }
    if (!push_item(rec, {token_start, token_end - token_start, kQclItemLiteral, 0, false, 0})) {
      rec.next = QclParseState::kNone;
      return false;
    }
    rec.current = rec.item_count - 1;
  }
  if (closes) return close_command(rec, enclosing, word, by_line_end, delimiter_pos);
  rec.next = QclParseState::kArgs;
  return true;
}

bool parse_statement(QclInterpreter& rec) {
  const char* b = rec.buffer.data();
  const std::size_t end = rec.text_end;
  std::size_t& pos = rec.pos;
  if (pos >= end) {
    rec.next = QclParseState::kNone;
    std::size_t last = end;
    while (last > 0 && b[last - 1] == ' ') --last;
    // A script text is complete only when it ends in ";", blanks aside: "x = 1" waits for more
    // lines, "x = 1; " runs.
    return last > 0 && b[last - 1] == ';' && rec.item_count > 0 &&
           rec.items[static_cast<std::size_t>(rec.item_count - 1)].kind == kQclItemStatement;
  }
  if (stack_full(rec)) return false;
  std::size_t line_end = pos;
  while (line_end < end && b[line_end] != '\n') ++line_end;
  if (line_end < end) ++line_end;
  QclItem* last = rec.item_count > 0 ? &rec.items[static_cast<std::size_t>(rec.item_count - 1)]
                                     : nullptr;
  // Adjoining lines grow into one item, so a script block of several lines reaches the context in
  // one piece. A mode switch between them leaves a gap and starts a new item.
  if (last && last->kind == kQclItemStatement && last->start + last->length == pos) {
    last->length = line_end - last->start;
  } else {
    push_item(rec, {pos, line_end - pos, kQclItemStatement, 0, false, 0});
  }
  pos = line_end;
  // Back to the mode state after each line, so that a switch at the start of the next line is
  // seen.
  rec.next = QclParseState::kMode;
  return true;
}

// Runs a script statement, creating the script context first when there is none.
void run_statement(std::string_view text) {
  QslContext& context = qsl_state().context;
  if (!context.created) {
    const int answer = qsl_context_init(&context);
    qcl_out(answer == 0   ? "qsl context successfully initialised\n"
            : answer == 1 ? "qsl context already initialised\n"
                          : "qsl context initialisation failed\n");
  }
  // Asked again because the initialisation above may have failed; the statement is then not run.
  if (context.created) qsl_do_string(context.L, text);
}

}  // namespace

// True means that the items form a complete text ready to run. After false the caller feeds the
// next line, unless dropped_length is set: then the text, with anything buffered before it, has
// been thrown away.
bool qcl_parse_line(QclInterpreter& rec, std::string_view text) {
  rec.item_count = 0;
  rec.dropped_length = rec.dropped_before = 0;
  if (rec.used + text.size() > kQclLongestText) {
    rec.dropped_length = rec.used + text.size();
    rec.dropped_before = rec.used;
    rec.used = 0;
    return false;
  }
  bool continued = false;
  // An odd number of backslashes at the end continues the line. The last one is removed and no
  // newline is added, so "fo\" followed by "o 1" reads as "foo 1".
  if (backslashes_before(text, text.size()) % 2 == 1) {
    text.remove_suffix(1);
    continued = true;
  }
  // Append the text; a comment is kept as a single "#" at the end of the buffer until the
  // line that closes it.
  std::size_t at = 0;
  while (at < text.size()) {
    // The buffer ends in an open comment: text is skipped up to a newline, and a blank replaces
    // the "#" so that the words on both sides stay apart. Without a newline the rest is dropped.
    if (rec.used > 0 && rec.buffer[rec.used - 1] == '#') {
      const std::size_t nl = text.find('\n', at);
      if (nl == std::string_view::npos) break;
      rec.buffer[rec.used - 1] = ' ';
      at = nl + 1;
      continue;
    }
    const std::size_t hash = text.find('#', at);
    if (hash == std::string_view::npos || backslashes_before(text, hash) % 2 == 1) {
      append(rec, text.substr(at));
      break;
    }
    append(rec, text.substr(at, hash + 1 - at));
    at = hash + 1;
  }

  rec.current = -1;
  rec.next = QclParseState::kMode;
  rec.pos = 0;
  rec.text_end = rec.used;
  // Hides the comment mark from the parse functions while it stays in the buffer.
  if (rec.text_end > 0 && rec.buffer[rec.text_end - 1] == '#') --rec.text_end;
  bool result = false;
  // The answer that counts is that of the last function called, the one that set kNone.
  while (rec.next != QclParseState::kNone) {
    rec.state_start = rec.pos;
    switch (rec.next) {
      case QclParseState::kMode: result = parse_mode(rec); break;
      case QclParseState::kCommand: result = parse_command(rec); break;
      case QclParseState::kArgs: result = parse_args(rec); break;
      case QclParseState::kStatement: result = parse_statement(rec); break;
      case QclParseState::kNone: break;
    }
  }
  if (continued) return false;
  if (!result) {
    // The line end closes an open comment, so its mark becomes the newline: "foo(1, # x" leaves
    // "foo(1, " and a newline to go on from.
    if (rec.used > 0 && rec.buffer[rec.used - 1] == '#')
      rec.buffer[rec.used - 1] = '\n';
    else if (rec.used < kQclBufferSize)
      rec.buffer[rec.used++] = '\n';
    return false;
  }
  return true;
}

std::string qcl_dropped_text(const QclInterpreter& rec, std::string_view line) {
  if (rec.dropped_length == 0) return {};
  const std::string bound = std::to_string(kQclLongestText) +
                            " characters, the most a command takes (" +
                            std::to_string(rec.dropped_length) + ")";
  if (rec.dropped_before == 0) return std::string(line) + " is longer than " + bound + ": it is not run";
  return std::string(line) + " takes the command begun before it beyond " + bound +
         ": they are not run";
}

// The mode is kept, so a lasting switch also holds for the commands that follow.
void qcl_clear_items(QclInterpreter& rec) {
  rec.item_count = 0;
  rec.used = 0;
}

// Only digits and one point are read as a number: "12" gives an integer, "1.5" a float, and "12a"
// or "-3" a text.
QclValue qcl_parse_literal(std::string_view token) {
  std::size_t i = 0;
  std::int64_t whole = 0;
  bool fits = true;
  while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
    whole = whole * 10 + (token[i] - '0');
    // Holding the value at the limit keeps a long row of digits from overflowing the 64-bit sum;
    // 2147483648 is the first number refused.
    if (whole > INT32_MAX) fits = false, whole = INT32_MAX;
    ++i;
  }
  // A number too large for 32 bits stays a text, so that it fits no numeric parameter.
  if (fits && i == token.size() && i > 0) return qcl_int(static_cast<std::int32_t>(whole));
  if (fits && i < token.size() && token[i] == '.') {
    float value = static_cast<float>(whole);
    double place = 1.0;
    ++i;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
      place /= 10.0;
      value = static_cast<float>(static_cast<double>(value) + (token[i] - '0') * place);
      ++i;
    }
    if (i == token.size()) return qcl_float(value);
  }
  return qcl_text(qcl_unescape(token));
}

std::string qcl_unescape(std::string_view source) {
  std::string out;
  out.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    char c = source[i];
    // An unlisted character stands for itself, so an escaped comma or blank loses just its
    // backslash. A lone backslash at the end is kept.
    if (c == '\\' && i + 1 < source.size()) {
      c = source[++i];
      switch (c) {
        case 'a': c = '\a'; break;
        case 'f': c = '\f'; break;
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case 'v': c = '\v'; break;
        default: break;
      }
    }
    out += c;
  }
  return out;
}

// Runs the command at `position` and, unless it throws, leaves `position` behind that command's
// end item. A nested call hands its value back through `result`; with a null `result` the value is
// printed.
void cmd_execute_command_internal(QclInterpreter& rec, int& position, QclValue* result) {
  if (position >= rec.item_count ||
      rec.items[static_cast<std::size_t>(position)].kind != kQclItemCommand) {
    ++position;
    return;
  }
  // A view into the buffer, which must therefore stay unchanged while the arguments are evaluated.
  const std::string_view name = item_text(rec, rec.items[static_cast<std::size_t>(position)]);
  ++position;
  // The arguments, nested commands first from left to right; texts are released with the list.
  // At most kQclMaxArgs are evaluated: a command with more is refused, and the nested commands
  // behind the last one it could take do not run.
  std::vector<QclValue> args;
  bool too_many = false;
  int skipped_depth = 0;  // nested commands open among the items passed over
  while (position < rec.item_count) {
    const QclItem& item = rec.items[static_cast<std::size_t>(position)];
    // The limit is passed only when a further argument item shows up; a full list followed
    // directly by the end item is accepted.
    if (!too_many && item.kind != kQclItemEnd && args.size() == kQclMaxArgs) too_many = true;
    if (too_many) {
      if (item.kind == kQclItemCommand) ++skipped_depth;
      // Finds this command's own end item. Passing over a nested "b(1)", b raises the depth to 1
      // and its end item lowers it to 0; the next end item meets 0 and stops the walk.
      if (item.kind == kQclItemEnd && skipped_depth-- == 0) break;
      ++position;
      continue;
    }
    if (item.kind == kQclItemEnd) break;
    if (item.kind == kQclItemCommand) {
      QclValue value;
      cmd_execute_command_internal(rec, position, &value);
      // A nested command without a result adds no argument, not even an empty one.
      if (value.type != kQclVoid) args.push_back(std::move(value));
    } else {
      args.push_back(qcl_parse_literal(item_text(rec, item)));
      ++position;
    }
  }
  ++position;  // the end item

  const QclCommand* best = nullptr;
  std::uint32_t best_cost = 0;
  bool known = false;
  // Several entries may share a name. The one whose parameters match at the lowest cost wins, and
  // the earlier one on equal cost. `known` is kept apart so that wrong arguments and an unknown
  // name raise different exceptions.
  for (const QclCommand& command : qcl_commands()) {
    if (!qcl_available(command) || name != command.name) continue;
    known = true;
    std::uint32_t cost = 0;
    if (!too_many && qcl_match_args(args.data(), args.size(), command.params.data(),
                                    command.params.size(), nullptr, kQclMatchDepth, &cost) &&
        (!best || cost < best_cost)) {
      best = &command;
      best_cost = cost;
    }
  }
  if (!known) {
    char message[1024];
    std::snprintf(message, sizeof message, "command not found: %.*s",
                  static_cast<int>(name.size()), name.data());
    QUELM_THROW(qsl::CommandNotFoundException, message);
  }
  if (!best) QUELM_THROW(qsl::CommandInvalidArgumentsException, kQclInvalidArguments);

  std::vector<QclPlanStep> plan;
  // Matched a second time to collect the conversion steps, which the search above did not ask for,
  // and only for the chosen entry.
  qcl_match_args(args.data(), args.size(), best->params.data(), best->params.size(), &plan,
                 kQclMatchDepth, nullptr);
  qcl_apply_plan(args, plan);
  QclValue value;
  qcl_run_entry(*best, value, args, rec);
  // The table entry decides the type that the enclosing command or the printing sees.
  value.type = best->result;
  if (result)
    *result = std::move(value);
  else
    qcl_print_result(value);
}

// An exception from a command leaves at once, so the items behind it do not run.
void qcl_execute_all(QclInterpreter& rec) {
  int position = 0;
  while (position < rec.item_count) {
    QclItem& item = rec.items[static_cast<std::size_t>(position)];
    if (item.kind == kQclItemCommand) {
      cmd_execute_command_internal(rec, position, nullptr);
      // The call has already moved past the command's end item; another step would skip the item
      // after it.
      continue;
    }
    if (item.kind == kQclItemStatement && item.length > 0)
      run_statement(item_text(rec, item));
    ++position;
  }
}

bool qcl_complete(std::string& line, std::size_t& edit_position, QclInterpreter& rec) {
  const std::size_t saved_used = rec.used;
  // Position 0 stands for the whole line; otherwise the text behind the cursor plays no part.
  const std::size_t upto = edit_position == 0 ? line.size() : std::min(edit_position, line.size());
  // The parse must not disturb the buffered text nor the mode of the instance.
  const int saved_mode = rec.mode;
  const int saved_pending = rec.pending_mode;
  const std::string_view prefix(line.data(), upto);
  const std::size_t before = rec.used;
  // The parse may end an open comment: it turns the "#" that ends the buffer into a blank or a
  // line end.
  const char saved_last = saved_used > 0 ? rec.buffer[saved_used - 1] : '\0';
  // A prefix that does not fit, or that ends inside an escape, is not parsed and offers nothing to
  // complete.
  if (before + prefix.size() <= kQclBufferSize - 1 &&
      backslashes_before(prefix, prefix.size()) % 2 == 0) {
    qcl_parse_line(rec, prefix);
  } else {
    rec.item_count = 0;
    rec.current = -1;
  }
  // Only the length goes back. The parsed bytes remain behind it, and item_text below still reads
  // the typed word from them.
  rec.used = saved_used;
  if (saved_used > 0) rec.buffer[saved_used - 1] = saved_last;
  rec.mode = saved_mode;
  rec.pending_mode = saved_pending;
  if (rec.item_count == 0 || rec.current < 0) return false;
  const QclItem& item = rec.items[static_cast<std::size_t>(rec.current)];
  if (item.length == 0) return false;
  if (item.kind == kQclItemStatement) return true;
  if (item.kind == kQclItemEnd) return false;
  const std::string typed(item_text(rec, item));
  std::vector<std::string_view> candidates;
  qcl_for_each_command([&](const QclCommand& command) {
    const std::string_view name = command.name;
    // Only longer names count, so a name typed in full is not a candidate for itself.
    if (name.size() > typed.size() && name.starts_with(typed)) candidates.push_back(name);
    return candidates.size() < 256;
  });
  if (candidates.empty()) return false;
  // The continuation common to all candidates.
  std::size_t common = candidates.front().size();
  for (std::string_view c : candidates) {
    std::size_t k = typed.size();
    while (k < common && k < c.size() && c[k] == candidates.front()[k]) ++k;
    // Shrinks to what each candidate so far shares with the first: for "li" typed, with "list" and
    // "listen", it ends at 4 and "st" is inserted.
    common = k;
  }
  if (common > typed.size()) {
    std::string insert(candidates.front().substr(typed.size(), common - typed.size()));
    // A single candidate is final, so the blank for its first argument is added as well.
    if (candidates.size() == 1) insert += ' ';
    const std::size_t at = edit_position == 0 ? line.size() : upto;
    line.insert(at, insert);
    edit_position = at + insert.size();
    return false;
  }
  std::size_t longest = 0;
  for (std::string_view c : candidates) longest = std::max(longest, c.size());
  const int width = static_cast<int>(longest) + 2;
  // With a longest name of 14 the width is 16 and a row holds 5 names. The minimum of 1 matters
  // for a width above 80, where the quotient is 0 and the remainder below would divide by zero.
  const std::size_t per_row = std::max<std::size_t>(1, 80 / static_cast<std::size_t>(width));
  std::string text = "\n";
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    char cell[300];
    std::snprintf(cell, sizeof cell, "%-*.*s", width, static_cast<int>(candidates[i].size()),
                  candidates[i].data());
    text += cell;
    if ((i + 1) % per_row == 0 && i + 1 < candidates.size()) text += "\n";
  }
  text += "\n";
  qcl_out(text);
  // True tells the line editor that a list was printed, so it draws prompt and line again below
  // it.
  return true;
}

}  // namespace quelm::qsl
