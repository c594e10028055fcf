// What the two parts of the model script export share: the call being written and the helpers
// of its lines. The calculation, drawing and result blocks are in script_export_calc.cpp.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/fixed_text.h"

namespace quelm::ui {

struct ScriptExportCall {
  int unit = 0;
  int group = 0;
  int entry = 0;
  FixedText<15> name;

  bool is(std::string_view n) const { return name == n; }
  bool is_one_of(std::initializer_list<std::string_view> names) const {
    for (std::string_view n : names)
      if (name == n) return true;
    return false;
  }
};

// A file name between quotes of a script line: the name without trailing blanks, "DUMMY" for a
// name shorter than `dummy_below` characters (0: none), without a leading "./" or ".\" (with
// `any_dot`) or only without a leading "./"; escaped for a Lua string in single quotes. Only
// the current-directory prefix goes: a name that starts with a point otherwise (a hidden file,
// "../x.poc") would lose two characters of its own and name another file.
std::string script_file_name_text(std::string_view name, int dummy_below, bool any_dot);

// The 13-character field of a value: "( F13.3 )" where it holds the value as the script reads it
// back, more decimals where they are needed (io::script_f_number).
std::string f13(double value);

// Step 6 of the export: the calculation block (moving parts, force paths, file names).
void write_calc_block(ScriptExportCall& c);
// The run, drawing and result-query lines that end the call of a calculation or query macro.
void write_run_lines(const ScriptExportCall& c);
// The result query of a result macro (after the closing line, whichever it was).
void write_result_query(ScriptExportCall& c);

}  // namespace quelm::ui
