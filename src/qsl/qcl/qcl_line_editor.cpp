/*
 * Reads a command line key by key and keeps its picture on the terminal up to date. qcl_read_line
 * offers each key first to the registered handlers and then to its own switch, which edits a
 * QclEditLine and has qcl_redraw_line or place_cursor show the result. Both drawing functions move
 * relative to the rows noted in QclRedrawState, so anything that moves the cursor in between must
 * correct that record. Handlers and history sit in the shared editor state; storing a finished
 * line in the history is left to the caller.
 */
#include "qsl/qcl/qcl_line_editor.h"

#include <algorithm>
#include <new>
#include <utility>

#include "base/program_state.h"
#include "platform/console_screen.h"
#include "qsl/qcl/qcl_console.h"

namespace quelm::qsl {

namespace {

int as_int(std::size_t n) { return static_cast<int>(n); }

bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int next_key() {
  qcl_select_console();
  return platform::sc_getc();
}

// From the edit row of the last drawing to the last row of the text.
void to_last_row(const QclRedrawState& st) {
  qcl_printf("\r");
  // A row count of 0 is not sent here or in the other cursor moves, because terminals take a count
  // of 0 as 1 and would move a row too far.
  if (st.cursor_row != 0) qcl_printf("\033[%uA", static_cast<unsigned>(st.cursor_row));
  if (st.used_rows != 0) qcl_printf("\033[%uB", static_cast<unsigned>(st.used_rows));
}

// Places the cursor at the edit position without drawing the line again.
void place_cursor(QclRedrawState& st, std::size_t prompt_length, std::size_t pos) {
  qcl_printf("\r");
  if (st.cursor_row != 0) qcl_printf("\033[%uA", static_cast<unsigned>(st.cursor_row));
  // Counts cells from the start of the prompt: a prompt of 6 and position 80 give cell 86, which
  // is row 1, column 6. used_rows stays as it is, since the text has not changed.
  const int cell = as_int(prompt_length + pos);
  const int row = cell / kQclColumns;
  const int col = cell % kQclColumns;
  if (row != 0) qcl_printf("\r\033[%uB", static_cast<unsigned>(row));
  if (col != 0) qcl_printf("\r\033[%uC", static_cast<unsigned>(col));
  st.cursor_row = row;
}

// The pointer leads into the shared vector, so it holds only until the next registration, which
// may move the elements.
const QclKeyBinding* handler_of(int key) {
  for (const QclKeyBinding& b : qcl_line_editor().key_handlers)
    if (b.key == key) return &b;
  return nullptr;
}

// Shows the history line at `position` in place of the text.
void show_history(QclEditLine& line, int position) {
  line.text = position < 0 ? std::string() : qcl_history_line(position);
  line.pos = line.text.size();
}

}  // namespace

QclLineEditorState& qcl_line_editor() { return *state().qsl.line_editor; }

std::string qcl_overlong_line_text(std::size_t length) {
  return "Error: the line is longer than " + std::to_string(kQclLineMax) +
         " characters, the most the editor takes (" + std::to_string(length) +
         "): it is not taken";
}

void qcl_add_key_handler(int key, QclKeyHandler handler) {
  try {
    qcl_line_editor().key_handlers.push_back({key, std::move(handler)});
  } catch (const std::bad_alloc&) {
    // Not registered; the key is then inserted as text.
  }
}

void qcl_history_add(std::string_view line) {
  QclLineEditorState& e = qcl_line_editor();
  try {
    // The copy is made before the slot is assigned, so when memory runs out the old entry, the
    // next slot and the count are all unchanged.
    e.history[static_cast<std::size_t>(e.history_next)] = std::string(line);
  } catch (const std::bad_alloc&) {
    return;
  }
  e.history_next = (e.history_next + 1) % kQclHistorySize;
  if (e.history_count < kQclHistorySize) ++e.history_count;
}

std::string qcl_history_line(int age) {
  const QclLineEditorState& e = qcl_line_editor();
  if (age < 0 || age >= e.history_count) return {};
  // Adding twice the size keeps the sum positive before the remainder is taken. With history_next
  // 0 and age 0 it is 2047, so slot 1023; the greatest age, 1023, gives 1024 and slot 0.
  const int slot = (e.history_next - 1 - age + 2 * kQclHistorySize) % kQclHistorySize;
  return e.history[static_cast<std::size_t>(slot)];
}

// Climbs to the first row, erases leftovers, writes prompt and text over the old ones and then
// moves to the edit cell. The record must match the real cursor; a fresh one means that drawing
// starts on the current row. With a prompt of 6, a text of 100 and position 30, last is 1, row 0
// and col 36.
void qcl_redraw_line(QclRedrawState& st, std::string_view prompt, const QclEditLine& line) {
  const int lp = as_int(prompt.size());
  const int ll = as_int(line.text.size());
  const int p = as_int(line.pos);
  const int row = (lp + p) / kQclColumns;
  const int col = (lp + p) % kQclColumns;
  const int last = (lp + ll) / kQclColumns;
  if (st.cursor_row != 0) qcl_printf("\r\033[%uA", static_cast<unsigned>(st.cursor_row));
  // A text reaching further down than the old drawing covers it anyway, so erasing is skipped
  // then.
  if (last <= st.used_rows) {
    // Erase what the previous drawing left behind the new end of the text.
    qcl_printf("\r");
    if (last != 0) qcl_printf("\033[%uB", static_cast<unsigned>(last));
    if ((lp + ll) % kQclColumns != 0)
      qcl_printf("\033[%uC", static_cast<unsigned>((lp + ll) % kQclColumns));
    qcl_printf("\033[0K");
    // Ends on the old last row, which is why the climb back uses the old used_rows and that field
    // is updated only afterwards.
    for (int r = last; r < st.used_rows; ++r) qcl_printf("\n\r\033[2K");
    if (st.used_rows != 0) qcl_printf("\r\033[%uA", static_cast<unsigned>(st.used_rows));
  }
  st.used_rows = last;
  qcl_print_text("\r");
  qcl_print_text(prompt);
  qcl_print_text(line.text);
  qcl_print_text("\r");
  if (last != 0) qcl_printf("\r\033[%uA", static_cast<unsigned>(last));
  if (row != 0) qcl_printf("\r\033[%uB", static_cast<unsigned>(row));
  if (col != 0) qcl_printf("\r\033[%uC", static_cast<unsigned>(col));
  st.cursor_row = row;
}

std::optional<std::string> qcl_read_line(std::string_view prompt, void* record) {
  try {
    QclEditLine line;
    QclRedrawState st;
    int history_pos = -1;
    // Characters typed or pasted beyond kQclLineMax: not kept, and the line is refused whole
    // at its end (a line cut there would reach the parser as another command).
    std::size_t beyond = 0;
    qcl_redraw_line(st, prompt, line);
    int key = next_key();
    for (;; key = next_key()) {
      if (const QclKeyBinding* b = handler_of(key)) {
        to_last_row(st);
        const bool printed = b->handler(line, record);
        // The handler may have shortened the text; a position behind its end would make the later
        // insert throw.
        line.pos = std::min(line.pos, line.text.size());
        if (printed) {
          // The line is drawn afresh below the handler's output.
          st.used_rows = 0;
        } else if (st.used_rows != 0) {
          // Nothing was printed, so the cursor still stands on the last row of the old drawing. It
          // goes back to the first row, which the cursor_row of 0 below then states correctly.
          qcl_printf("\r\033[%uA", static_cast<unsigned>(st.used_rows));
        }
        st.cursor_row = 0;
        qcl_redraw_line(st, prompt, line);
        continue;
      }
      switch (key) {
        case kQclKeyEnter:
          if (line.text.empty()) break;
          to_last_row(st);
          qcl_print_text("\n");
          if (beyond != 0) {
            qcl_print_text(qcl_overlong_line_text(line.text.size() + beyond) + "\n");
            line = QclEditLine{};
            // The cursor is on a new row below the message, so the old row counts no longer apply.
            st = QclRedrawState{};
            beyond = 0;
            history_pos = -1;
            qcl_redraw_line(st, prompt, line);
            break;
          }
          return std::move(line.text);
        case kQclKeyEndInput:
          if (!line.text.empty()) break;
          qcl_print_text("\n");
          return std::nullopt;
        case kQclKeyBackspace:
          if (line.pos == 0) break;
          line.text.erase(line.pos - 1, 1);
          --line.pos;
          qcl_printf("\b \b");
          qcl_redraw_line(st, prompt, line);
          break;
        case kQclKeyDelete:
          if (line.pos >= line.text.size()) break;
          line.text.erase(line.pos, 1);
          qcl_redraw_line(st, prompt, line);
          break;
        case kQclKeyEscape: {
          const int first = next_key();
          // Reads on to the first letter, so that parameters are consumed and not inserted as
          // text: ESC [ 1 ; 5 C acts like ESC [ C.
          int letter = first;
          while (!is_letter(letter)) letter = next_key();
          if (first != '[') break;
          if (letter == 'A' || letter == 'B') {
            const int count = qcl_line_editor().history_count;
            // Position -1 stands for the empty line below the newest entry. With no history
            // stored, count - 1 is -1 too, so the up key also shows an empty line.
            history_pos = letter == 'A' ? std::min(history_pos + 1, count - 1)
                                        : std::max(history_pos - 1, -1);
            show_history(line, history_pos);
            qcl_redraw_line(st, prompt, line);
          } else if (letter == 'C' || letter == 'D') {
            if (letter == 'C' && line.pos < line.text.size()) ++line.pos;
            if (letter == 'D' && line.pos > 0) --line.pos;
            place_cursor(st, prompt.size(), line.pos);
          }
          break;
        }
        default:
          if (line.text.size() >= kQclLineMax) {
            // Only counted, so that the refusal can name the full length.
            ++beyond;
            break;
          }
          line.text.insert(line.pos, 1, static_cast<char>(key));
          ++line.pos;
          history_pos = 0;
          qcl_redraw_line(st, prompt, line);
          break;
      }
    }
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<std::string> qcl_console_read_line(std::string_view prompt) {
  // Handlers called through this reader get a null record and must not rely on one.
  return qcl_read_line(prompt, nullptr);
}

}  // namespace quelm::qsl
