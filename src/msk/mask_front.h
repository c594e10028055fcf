// The program's front to the mask library: loading masks by name, and the message door of the
// mask screen (the message line, texts on the screen and the questions with a row of buttons),
// which the program installs as its message sink (base/messages.h).
#pragma once

#include <string>
#include <string_view>

#include "base/messages.h"

namespace quelm::msk {

// Shows the named mask (placement 0) or lays it over the screen in the rectangle of placement
// 1..24. The first call takes the mask directory from FEM_MASK and starts the mask library.
void open_mask(std::string_view name, int placement);
// The name (without directory and extension) of the mask on the screen and its placement;
// handing both back to `open_mask` shows that mask again.
void get_mask_on_screen(std::string& name, int& placement);

// A question with the caller's buttons (consecutive texts of `width` characters, at most four)
// on the question line of the mask screen; `answer` holds the proposed button on entry and the
// chosen one on return. A run without a screen keeps the proposal.
void ask_choice(std::string_view question, std::string_view buttons, int width, int& answer);

// The message door on the mask screen.
class ScreenMessages : public MessageSink {
 public:
  // The text on the message line, where it waits for a key (the screen's row shows its first 70
  // characters; without a console the text goes whole to standard error); in message-queue mode
  // it goes to the queue instead (80 characters).
  void write_mess(std::string_view text) override;
  // The same, always on the screen.
  void write_mess_local(std::string_view text) override;
  // Writes the text at (row, column) with a video attribute (rows 23 and 24 lie below the
  // mask), cut at column 80; a negative attribute -n clears n columns from there instead. While
  // the mask library shows no screen (a quiet run, or not started yet) a text goes to standard
  // error like the message line.
  void write_mess_at(int row, int column, int attribute, std::string_view text) override;
  // Writes the text (at most 80 characters) over the whole fixed message row 24 of the mask
  // screen, reverse and blinking; without a screen whole on standard error.
  void write_mess_row(std::string_view text) override;
  // Asks the question (cut to 70 characters) with the buttons of the set and returns the
  // chosen button's number in `answer`, whose value on entry is the proposed button. A run
  // without a console (options -b, -g) answers 1 at once and shows nothing; before the mask
  // library has shown a screen the proposed button (within the set) is the answer.
  void choice_dialog(std::string_view question, int set, int& answer) override;
  // Whether nobody can answer a question on the screen: a quiet run (-b, -g) or the mask
  // library not started.
  bool unattended_run() override;
};

}  // namespace quelm::msk
