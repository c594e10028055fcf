// The line editor of the command-line console: reads one command line with cursor movement
// left and right, backspace and delete, a history of the last 1024 lines on the up and down
// keys, and key handlers that other parts of the interpreter register (name completion on
// tab). Long lines wrap at 80 columns; the whole prompt and line are drawn again after every
// edit, cursor moves alone only place the cursor.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::qsl {

inline constexpr int kQclHistorySize = 1024;
// The longest line the editor takes. A line typed or pasted beyond it is refused whole when it
// ends, with qcl_overlong_line_text, and the editor starts a new line.
inline constexpr std::size_t kQclLineMax = 10240;

inline constexpr int kQclKeyTab = 9;
inline constexpr int kQclKeyBackspace = 8;
inline constexpr int kQclKeyEnter = 13;
inline constexpr int kQclKeyEscape = 27;
inline constexpr int kQclKeyDelete = 127;
inline constexpr int kQclKeyEndInput = 4;  // Ctrl-D on an empty line ends the input

// The line being edited: its text and the edit position (0 to the length).
struct QclEditLine {
  std::string text;
  std::size_t pos = 0;
};

// A key handler gets the line (it may change text and position) and the record that the
// caller gave to qcl_read_line; it answers true when it printed something below the line.
using QclKeyHandler = std::function<bool(QclEditLine& line, void* record)>;
struct QclKeyBinding {
  int key = 0;
  QclKeyHandler handler;
};

// Where the last drawing left the cursor: its row below the prompt's first row, and the
// number of rows below the first that the drawing used.
struct QclRedrawState {
  int cursor_row = 0;
  int used_rows = 0;
};

// The editor's records for the whole run, shared by every interpreter instance.
struct QclLineEditorState {
  std::vector<QclKeyBinding> key_handlers;
  std::array<std::string, kQclHistorySize> history;
  int history_next = 0;   // slot of the next line stored
  int history_count = 0;  // lines stored, at most kQclHistorySize
};

QclLineEditorState& qcl_line_editor();

// Appends a handler; for a key registered twice the first registration acts.
void qcl_add_key_handler(int key, QclKeyHandler handler);
// Stores a copy of the line as the newest history line (also one equal to the previous); the
// 1025th line replaces the oldest.
void qcl_history_add(std::string_view line);
// The history line `age` steps back (0 the newest); empty when none is stored there.
std::string qcl_history_line(int age);
// The refusal of a line of `length` characters beyond kQclLineMax: "Error: the line is longer
// than 10240 characters, the most the editor takes (12000): it is not taken".
std::string qcl_overlong_line_text(std::size_t length);
// Shows the prompt and reads one line of at least one character; none when the input ends
// (Ctrl-D on an empty line) or no memory is left for the line.
std::optional<std::string> qcl_read_line(std::string_view prompt, void* record);
// Draws prompt and line and puts the cursor at the edit position.
void qcl_redraw_line(QclRedrawState& state, std::string_view prompt, const QclEditLine& line);
// The console's line reader of the runtime (QslConsoleIo::read_line): qcl_read_line without a
// parser record.
std::optional<std::string> qcl_console_read_line(std::string_view prompt);

}  // namespace quelm::qsl
