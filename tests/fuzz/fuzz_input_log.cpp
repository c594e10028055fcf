// A mask input log (".MLO") played back: each line of the log is asked for by the reader its
// form fits (a mask line, a field, a menu choice, a comment, a message key), so that every
// reader meets what the file holds, until the playback ends at the end of the log or at a line
// that fits no reader. A line that fits no reader ends a run without a console (the program's
// exit, thrown from the playback after it has reported the line and closed the log): that is
// the designed end of such a log, not a finding.
#include <string>

#include "base/errors.h"
#include "fuzz_input.h"
#include "msk/input_log.h"
#include "msk/mask_library.h"

namespace {

// The readers in turn, by the choice byte: a log of any form meets each of them.
void play_back(std::uint8_t choice) {
  using namespace quelm;
  for (int k = 0; msk::msk_replaying() && k < 4096; ++k) {
    int term = 0, status = 0, value = 0, found = 0;
    float real = 0.0f;
    std::string text;
    switch ((choice + k) % 7) {
      case 0: msk::mskread_mask("MFMAIN"); break;
      case 1: msk::mskread_int("NUMBER", value, term, status); break;
      case 2: msk::mskread_real("RADIUS", real, term, status); break;
      case 3: msk::mskread_char("FILNAM", text, 40, term, status); break;
      case 4: msk::mskread_menu(value, term); break;
      case 5: msk::msklog_read(text, 80, found); break;
      default: msk::msklog_read_message_key(); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quelm;
  fuzz::setup_once();
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  const std::string name = fuzz::input_file(data + 1, size - 1, "replay.MLO");
  msk::mskopen_rlog_file(name);
  try {
    play_back(choice);
  } catch (const ProgramExit&) {
    // The end of a quiet run at a line that fits no reader.
  }
  if (msk::msk_replaying()) msk::mskclose_rlog();
  return 0;
}
