// Script commands of the field plots: `color_gradation` (a colour plot of a magnetic or
// electric quantity over the model, a subregion, a superelement or a winding) and
// `field_lines` (flux lines), each optionally writing the picture to a file; with their
// plain-value companions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

int qsl_color_gradation(lua_State* L);
int qsl_field_lines(lua_State* L);

// The keyword tables of `color_gradation` as they are for the problem type and co-system:
// 20 region rows and 40 quantity rows, the row number being the code.
std::vector<std::string> color_gradation_regions();
std::vector<std::string> color_gradation_quantities(int problem_type, int coord_system);
// The first row that holds the text before its ">" (a substring search), or -1; a match in
// the last row counts as none.
int color_gradation_lookup(const std::vector<std::string>& rows, std::string_view text);

// Direct functions: the point in script units; the status, with the trimmed message on
// failure (else emptied).
int color_gradation_direct(TPoint p, int region, int quantity, float lower, float upper,
                           std::string_view file, std::string& message);
int field_lines_direct(std::string_view file, int number, std::string& message);

}  // namespace quelm::qsl
