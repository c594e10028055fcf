// The lines of a model script that assign a macro's stored parameters to the fields of the
// script table `m` (`write_rvar_data1n_script`, `write_rvar_data2_script`,
// `write_ivar_data2_script`), and the line helpers of the model script export.
//
// A parameter line is 80 characters: the script variable (characters 39 to 53 of the macro's
// 53-character text line) in columns 1 to 15, "   =  ", the value in columns 22 to 34 (13
// characters) or an integer in columns 22 to 31 followed by "   --    ", then " --   " and the
// label (characters 1 to 38 of the text line) from column 41, two blanks at the end. The label
// after "--" is a comment of the script language. A text line of 40 characters or less names no
// script variable and gives no line, nor does one whose characters 39 to 53 hold no name the
// script can assign to (a label running into them).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::model {

struct TemplateField;
struct TemplateRecord;

// Width of the lines of a model script.
inline constexpr std::size_t kScriptLineWidth = 80;

// The real parameter line of a 53-character text line and a 13-character value field.
std::string script_real_line(std::string_view text_line, std::string_view value13);
// The integer parameter line of a text line and a 10-character value field.
std::string script_int_line(std::string_view text_line, std::string_view value10);
// True when the text line names a script variable: longer than 40 characters, with a name
// (letters, digits and "_", parts joined by ".", an index in brackets at the end) in 39 to 53.
bool names_script_variable(std::string_view text_line);

// Lines of the script file on `unit`: a text line blank-padded to 80 characters (a longer one,
// such as a line holding a long file name, is written whole); a blank line (one blank); the
// first 78 characters of the 80-character line. Write errors are not reported here.
void write_script_line(int unit, std::string_view text);
void write_script_blank(int unit);
void write_script_line78(int unit, std::string_view text);

// `write_rvar_data1n_script`: for dimension j = 1 to `count` of the macro at (group, entry),
// the line of its stored text line j with its stored value j in "( G13.3 )", or with as many
// more significant digits as the value needs to read back as stored where three would round it
// (`io::script_g_number`: 101.6 is "    101.6    ", not "     102.    "). Nothing for a count
// below 1 or a place outside the tables.
void write_rvar_data1n_script(int& group, int& entry, int count, int unit);
// `write_rvar_data2_script`: the count lines 1 and 2 of `int_param_text` with the stored count
// reals 1 and 2 in "( F13.3 )". The lines are worded by the move action of the calculation data
// (`m.move_action`: rotation, linear, no move).
void write_rvar_data2_script(int& group, int& entry, int unit);
// `write_ivar_data2_script`: count lines 1 and 2 with the stored count integers 1 and 2 in
// "( I10 )", then count line 3 with the stored count real 3 in "( F13.3 )".
void write_ivar_data2_script(int& group, int& entry, int unit);

// The parameter lines a macro's template block writes: 15, or, for a template whose fields
// reach beyond par(15), as many as its highest par place (the cage rotor's 28, Linmot 4's 18),
// so that every dimension its reader takes has its line. 15 for a name that is no template's.
int template_line_count(std::string_view name);

// The template of the name at (group, entry) whose stored text lines do not label the places
// its reader fills: some line 1 to `template_line_count` names a variable that the reader does
// not take into par at that place (by the variable's name or second name), so that the lines,
// written with the stored values, would give the reader other values than the dialog's. Null
// for a name that is no template's, a template without a field list (its reader keeps its own)
// and one whose lines label its reader's places.
const TemplateRecord* relabelled_template(std::string_view name, int group, int entry);
// The template's parameters in the order its reader reads them, each under the reader's name:
// par, gpar and ipar fields with the stored value at their place, curve names as 'dummy'.
// Each line carries the label of the stored text line that names its variable (blank where
// none does); a name longer than 15 characters is written whole. For the templates whose
// dialog lines do not label the reader's places.
void write_template_fields_script(const TemplateRecord& record, int group, int entry, int unit);

// The variables the template's reader requires (not soft) that no line 1 to
// `template_line_count` of the macro's dialog (`input_text`) nor count line of the macro at
// (group, entry) assigns, by name or second name, nor the block writes itself (`written`, the
// curve names among them): a script of the block alone stops at the first of them.
std::vector<const TemplateField*> unassigned_fields(const TemplateRecord& record, int group,
                                                    int entry,
                                                    std::span<const std::string_view> written);
// Their lines: a par, gpar or ipar field with the stored value at its place, as
// `write_template_fields_script` writes it; a field without a place with the value `other` gives
// for its name in the dimension field of `write_rvar_data1n_script` (none when it gives false);
// the first curve name as
// `curve_1` (a quoted script text: the file the part was built with), the second as 'dummy'.
void write_unassigned_fields_script(std::span<const TemplateField* const> fields, int group,
                                    int entry, int unit,
                                    const std::function<bool(std::string_view, float&)>& other,
                                    std::string_view curve_1 = "'dummy'");

}  // namespace quelm::model
