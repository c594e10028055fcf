/*
 * Turns script arguments into a colour plot or a flux-line plot and hands the drawing to
 * calc_color_gradation and draw_flines_cmd. A region or quantity arrives as a number or a keyword,
 * and both are resolved against tables whose row index is the code passed on. The quantity table
 * is built anew on each call because its words follow the problem type and the coordinate system.
 * The script commands read the arguments and raise Lua errors, while the direct functions take
 * plain values, switch the graphics on and return a status with a message.
 */
#include "qsl/commands/field_plot_commands.h"

#include <lua.hpp>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "ui/field_lines_command.h"
#include "qsl/backends/lua_color_gradation.h"
#include "qsl/commands/graphics_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

// These sizes also bound the numeric codes: code_argument accepts 0 to 19 for a region and 0 to 39
// for a quantity, including numbers whose row is empty.
constexpr int kRegionRows = 20, kQuantityRows = 40;
constexpr std::size_t kFlinesMessage = 60;
constexpr std::string_view kGradation = "color_gradation(), ";

// The keyword part of a row: up to its ">" without the blank before it.
std::string keyword_part(const std::string& row) {
  // "Babs | induc > Flux density" gives "Babs | induc"; a row without ">", such as a region row,
  // comes back whole.
  const std::size_t k = row.find('>');
  if (k == std::string::npos) return row;
  std::string part = row.substr(0, k);
  if (!part.empty() && part.back() == ' ') part.pop_back();
  return part;
}

// The description of a quantity row: the text after "> ".
std::string description(const std::string& row) {
  // Quantity rows 20 to 31 hold no "> ", so their description is empty.
  const std::size_t k = row.find("> ");
  return k == std::string::npos ? std::string() : row.substr(k + 2);
}

// A region or quantity argument: a number (the row's hint at verbosity 3) or a keyword.
// Returns the code, or -1 with `invalid` set to the argument's text.
int code_argument(lua_State* L, int arg, const std::vector<std::string>& rows,
                  std::string_view hint_format, bool whole_row, std::string& text) {
  // lua_isnumber also accepts text that reads as a number, so the string "14" is taken as code 14
  // and is not searched for as a keyword. Fractions are cut off: 14.9 gives 14 as well.
  if (lua_type(L, arg) == LUA_TNUMBER || (lua_type(L, arg) == LUA_TSTRING && lua_isnumber(L, arg))) {
    const int code = qsl_trunc(lua_tonumber(L, arg));
    text = std::to_string(code);
    if (code < 0 || code >= static_cast<int>(rows.size())) return -1;
    if (qsl_hints_on(L)) {
      const std::string& row = rows[static_cast<std::size_t>(code)];
      const std::string shown = whole_row ? row : keyword_part(row);
      std::string hint(hint_format);
      // The format must contain "%s": without it find returns npos and replace throws
      // std::out_of_range.
      hint.replace(hint.find("%s"), 2, shown);
      qsl_hint(hint);
    }
    return code;
  }
  text = qsl_text_arg(L, arg, 254);
  return color_gradation_lookup(rows, text);
}

std::string invalid(std::string_view what, std::string_view text) {
  return "the specified " + std::string(what) + " \"" + std::string(text) + "\" is invalid!";
}

}  // namespace

std::vector<std::string> color_gradation_regions() {
  std::vector<std::string> rows(kRegionRows);
  // Rows 0 to 11, 18 and 19 stay empty, so they can be reached by number but not by keyword.
  rows[12] = "tot | total";
  rows[13] = "sr | sreg";
  rows[14] = "se | spel";
  rows[15] = "el | elem";
  rows[16] = "wbr | wdg";
  rows[17] = "nd | node";
  return rows;
}

std::vector<std::string> color_gradation_quantities(int problem_type, int coord_system) {
  std::vector<std::string> rows(kQuantityRows);
  // The problem type changes rows 2 and 3, the coordinate system rows 5, 6, 8 and 9. The codes
  // keep their places but not their meaning: 2 is the eddy current density in a magnetodynamic
  // problem and demagnetization otherwise, and the keyword "demag" is found only in the second
  // case.
  const bool ac = problem_type == kProblemMagnetodynamic;
  const bool polar = coord_system == kCoordPolar;
  rows[1] = "Babs | induc > Flux density";
  rows[2] = ac ? "ecurr | ecurd > Eddy current density" : "demag > Demagnetization";
  rows[3] = ac ? "ecloss | eclosd > Eddy current loss density"
               : "Pvfe | feloss | pmfelosd > Loss density (iron and permanent magnets)";
  rows[4] = "ur | relperm > Relative permeability";
  rows[5] = polar ? "Br > Radial component of flux density" : "Bx > x component of flux density";
  rows[6] = polar ? "Bt > Circumferential component of flux density" : "By > y component of flux density";
  rows[7] = "Habs > Field strength";
  rows[8] = polar ? "Hr > Radial component of field strength" : "Hx > x component of field strength";
  rows[9] = polar ? "Ht > Circumferential component of field strength" : "Hy > y component of field strength";
  rows[10] = "Hterr > Error in field strength";
  rows[11] = "Bterr > Error in flux density";
  rows[12] = "Wm > Magnetic energy";
  rows[13] = "Bdev > B field deviation";
  rows[14] = "Mrdev > Mr field deviation";
  rows[15] = "Rem > Remanence";
  rows[16] = "Vpot | vpot > Vector potential";
  static constexpr const char* kLater[] = {"Displ",     "Sigma_x", "Sigma_y", "Tau_x_y",
                                           "Sigma_r",   "Sigma_phi", "Tau_r_phi", "Von_Mises",
                                           "Tresca",    "Rankin",  "Temp",    "Losses"};
  // Fills rows 20 to 31; 17 to 19 and 32 to 39 remain empty. A new entry in kLater needs the loop
  // bound raised with it.
  for (int i = 0; i < 12; ++i) rows[static_cast<std::size_t>(20 + i)] = kLater[i];
  return rows;
}

int color_gradation_lookup(const std::vector<std::string>& rows, std::string_view text) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    const std::size_t at = row.find(text);
    // The search ends at ">" or, without one, at the end of the row. "Radial" is found at 5 in "Br
    // > Radial component of flux density", beyond k = 3, and does not match, while "Br" at 0 does.
    // An empty row has k = 0 and is skipped whatever the text. The comparison is case-sensitive.
    const std::size_t k = std::min(row.find('>'), row.size());
    if (at == std::string::npos || at >= k) continue;
    return r + 1 == rows.size() ? -1 : static_cast<int>(r);
  }
  return -1;
}

int color_gradation_direct(TPoint p, int region, int quantity, float lower, float upper,
                           std::string_view file, std::string& message) {
  int status = 0;
  std::string text;
  // The picture must be ready before the back end draws. The point is scaled from script units
  // here, while the limits lower and upper pass unchanged.
  qsl_graphics_on();
  calc_color_gradation(qsl_length(p.x), qsl_length(p.y), region, quantity, lower, upper,
                       file, status, text);
  return qsl_direct_text(status, text, message);
}

int field_lines_direct(std::string_view file, int number, std::string& message) {
  int status = 0;
  std::string text;
  qsl_graphics_on();
  ui::draw_flines_cmd(file, number, status,
                      text, kFlinesMessage, qsl_state().script_model_flag != 0);
  return qsl_direct_text(status, text, message);
}

int qsl_color_gradation(lua_State* L) {
  qsl_printf("Processing color gradation of magnetic or electric quantities...\n");
  const std::vector<std::string> regions = color_gradation_regions();
  const std::vector<std::string> quantities =
      color_gradation_quantities(field_problem_type(control()), control().coord_system);
  const TPoint p{luaL_checknumber(L, 1), luaL_checknumber(L, 2)};
  std::string text, message;
  const int region = code_argument(
      L, 3, regions,
      "Please enclose the region specifier by quotes, e. g. using \"%s\" for compatibility with "
      "future versions.",
      true, text);
  // The refusal is held back until the remaining arguments have been read. The text is copied into
  // message at once, since the quantity lookup reuses the same variable; if both are invalid, the
  // quantity is the one reported.
  if (region < 0) message = invalid("region", text);
  const int quantity = code_argument(
      L, 4, quantities,
      "Please enclose the quantity specifier by quotes, e. g. using \"%s\"  for compatibility "
      "with future versions.",
      false, text);
  const bool bad_quantity = quantity < 0;
  if (bad_quantity) message = invalid("quantity", text);
  const auto lower = static_cast<float>(luaL_checknumber(L, 5));
  const auto upper = static_cast<float>(luaL_checknumber(L, 6));
  const std::string file = qsl_file_name_arg(L, 7);
  // This must stay ahead of the trace line below, which indexes the table with quantity: a refused
  // one is -1, and the code relies on qsl_error not returning.
  if (!message.empty()) qsl_error(L, std::string(kGradation) + message);
  if (qsl_trace_on(L))
    qsl_printf("Displaying %s\n", description(quantities[static_cast<std::size_t>(quantity)]).c_str());
  std::string failure;
  if (color_gradation_direct(p, region, quantity, lower, upper, file, failure) != 0)
    qsl_error(L, std::string(kGradation) + failure);
  lua_pushinteger(L, 0);
  return 1;
}

// Both arguments are read before field_lines_direct switches the graphics on, so an argument error
// leaves the picture untouched.
int qsl_field_lines(lua_State* L) {
  const std::string file = qsl_file_name_arg(L, 1);
  const int number = qsl_int_arg(L, 2);
  std::string failure;
  if (field_lines_direct(file, number, failure) != 0) qsl_error(L, "field_lines(), " + failure);
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace quelm::qsl
