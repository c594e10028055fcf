// Input logs of the stage-menu tests: the lines a session at the terminal would have recorded
// (menu choices, field answers, pointer picks), written to a file and played back.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_view_hooks.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "msk/input_log.h"
#include "msk/msk_state.h"
#include "msk/mask_front.h"
#include "support/test_support.h"

namespace quelm::ui::test {

struct StageLog {
  std::vector<std::string> lines;
  explicit StageLog(const std::string& mask) { lines.push_back(mask + "  1 22  1 80"); }
  static std::string name6(const std::string& n) { return (n + "      ").substr(0, 6); }
  StageLog& menu(int item) {
    char text[32];
    std::snprintf(text, sizeof text, "  MENUE:%3d <RETURN> ", item);
    lines.emplace_back(text);
    return *this;
  }
  StageLog& real(const std::string& field, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "  %s %11.4E <RETURN>    0", name6(field).c_str(), value);
    lines.emplace_back(text);
    return *this;
  }
  StageLog& integer(const std::string& field, int value) {
    char text[64];
    std::snprintf(text, sizeof text, "  %s %8d <RETURN>    0", name6(field).c_str(), value);
    lines.emplace_back(text);
    return *this;
  }
  // A text field's answer, the text as wide as the caller's buffer.
  StageLog& text(const std::string& field, const std::string& value, int width) {
    char line[160];
    std::snprintf(line, sizeof line, "  %s %-*s <RETURN>    0", name6(field).c_str(), width,
                  value.c_str());
    lines.emplace_back(line);
    return *this;
  }
  // The answer to a question on the question line: the mask MFYESNO shown over the menu's in
  // rows 21 and 22, and its button field ("YN": 1 No, 2 Yes; "YNCAOK" for three or four
  // buttons).
  StageLog& question(const std::string& field, int value) {
    lines.emplace_back("MFYESNO 21 22  1 80");
    char text[64];
    std::snprintf(text, sizeof text, "  . %s %8d <RETURN>    0", name6(field).c_str(), value);
    lines.emplace_back(text);
    return *this;
  }
  StageLog& pick(double x, double y, int key = -1) {
    char text[80];
    std::snprintf(text, sizeof text, "%%%%GLOCAT: %.6f %.6f %d", x, y, key);
    lines.emplace_back(text);
    return *this;
  }
  StageLog& stop() { return pick(0.0, 0.0, 46); }
  // A field of a group typed in one change, as the log of a form holds it (no terminator of
  // its own), and the end of the group.
  StageLog& group_real(const std::string& field, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "  %s %15.7E", name6(field).c_str(), value);
    lines.emplace_back(text);
    return *this;
  }
  StageLog& group_int(const std::string& field, int value) {
    char text[64];
    std::snprintf(text, sizeof text, "  %s %8d", name6(field).c_str(), value);
    lines.emplace_back(text);
    return *this;
  }
  StageLog& end_group() {
    lines.emplace_back("   <RETURN> ");
    return *this;
  }
  // Written into the directory and played back from the next answer on. The mask of the first
  // line is put on the screen first: the first mask the program shows settles the mask folder
  // and the log state, which must not happen in the middle of the playback.
  void play(const quelm::test::ScratchDir& dir, const std::string& name) const {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    quelm::test::write_file(dir.file(name), text);
    msk::mskclose_rlog();
    msk::open_mask(lines.front().substr(0, lines.front().find(' ')), 0);
    msk::mskopen_rlog_file(dir.file(name));
  }
  // Whether the playback took every line: it ends at the end of the file only at the read after
  // the last line, or earlier with an error on a line that did not fit.
  bool all_read() const {
    return state().msk.masks->log_line_count >= static_cast<int>(lines.size());
  }
};

// Opens the model's temporary work file, which the menus' undo copy writes.
inline void open_tmp_unit(const quelm::test::ScratchDir& dir) {
  int unit = 0;
  io::file_open(dir.file("model.TMP"), io::kFormBinary, io::kModeNew, unit);
  state().io.file_units->work_unit(io::WorkFile::Tmp) = unit;
}

}  // namespace quelm::ui::test
