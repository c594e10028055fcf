// Menus: a set of fields of the mask on the screen, chosen with the arrow keys.
//
// `mskmenu_display` builds the item table once after the mask is shown; `mskmenu` highlights the
// current item, moves the highlight along the table and returns the chosen item and the key
// that ended the choice. The menu is where the global control keys act: Ctrl-W repaint,
// Ctrl-G hardcopy, Ctrl-B command line, Ctrl-D script debugger, Ctrl-T notices, Ctrl-L starts
// and stops writing an input log, Ctrl-P plays one back. The choice goes to the log being
// written and comes from the log being played back.
#pragma once

#include <string_view>
#include <vector>

#include "msk/input_log.h"

namespace quelm::msk {

// Values per item in the item table: row, column, type, skip mark, and the items reached by
// UP, DOWN, LEFT and RIGHT.
inline constexpr int kItemValues = 8;

// The table is field-major: value k (1..8) of item i (1..n) is element (i-1) + (k-1)*n.
int msk_item_value(const std::vector<int>& table, int n, int item, int k);

// The same table item-major, as the msq twins of the menu and form routines read it: value k
// of item i is element (k-1) + (i-1)*ld, with the leading dimension ld (at least 8).
void msqmenu_display(int n, int ld, std::string_view names, std::vector<int>& table);
// The field-major table of an item-major one.
std::vector<int> msq_field_major(int n, int ld, const std::vector<int>& table);

// Reads one key with the cursor at (row, col). A repaint or hardcopy key is served at once (a
// hardcopy taken while a log is written marks its next line) and true returned: read again.
bool msk_menu_key(int row, int col, char& c, int& term, int& kind);

// Builds the item table of `n` items named by consecutive 6-character names. A name that the
// current mask lacks shows "Illegal fieldname @." and leaves the table built so far.
void mskmenu_display(int n, std::string_view names, std::vector<int>& table);

// Lets the user choose an item: `item` in is the item highlighted first (1 when out of range),
// out the chosen one; `term` the terminator that ended the choice. `width` cells from the
// item's position are highlighted with `attr`.
void mskmenu(int n, std::string_view names, const std::vector<int>& table, int width, int attr,
             int& item, int& term);

// Chooses one of the typed fields named like menu items: the current field is shown with its
// value (from `values`, by item, after its type) in `attr_high`, the others in `attr_normal`.
void mskselect_field(int n, std::string_view names, const std::vector<int>& table,
                     int attr_normal, int attr_high, FormValues& values, int& item, int& term);

}  // namespace quelm::msk
