// The pieces the items of the curve menu share: the field editors on the mask shown, the
// choice texts, the exchange of the menu state with the curve store, the curve completion and
// the items themselves (new curve, point editing, recalculation, lists, plots, loss data).
// Used by the curve menu (curve_menu.cpp) and its item files only.
#pragma once

#include <cstddef>
#include <string>

#include "ui/curves/curve_menu.h"

namespace quelm::ui::curve_items {

// Curve k or point i (1-based) as an array index.
inline std::size_t at(int one_based) { return static_cast<std::size_t>(one_based - 1); }

// Item numbers of the menu.
enum Item { kSelfil = 1, kNewcrv, kChange, kInsert, kDelete, kProp3d, kList, kDrwbh, kDrwnib,
            kDrwnue, kDrwdnu, kSelout, kSave, kSaveas, kReturn };

// The choice texts of MCRTYP and of MC_REC / RECTYP, 30 characters each.
inline constexpr int kChoiceWidth = 30;
const std::string& curve_types();
const std::string& curve_states();

// Field editors on the mask shown: show, or show-edit-show ("edit").
void show_real(const char* name, float v);
void edit_real(const char* name, float& v);
void show_int(const char* name, int v);
void edit_int(const char* name, int& v);
void show_text(const char* name, std::string v);
void edit_text(const char* name, std::string& v);
void choice(const char* name, int mode, const std::string& list, int& value);
// HI and BI edited as one group.
void edit_point_pair(float& h, float& b);
// HI and BI of a point shown, BI as the polarisation J = B - mu0 H when `input_b` is 0.
void show_point(float h, float b, int input_b);

// The menu state from the curve store (`mc_record_xchg` mode 1) and back (mode 2).
void load_state(CurveMenuState& s);
void store_state(CurveMenuState& s);
// The curve completion: the reluctivity tables of soft iron (remanence 0) or of a magnet;
// marks the record modified.
void complete_curve(CurveMenuState& s);
// Sorting of a family and the plot-table rebuild.
void sort_and_rebuild(CurveMenuState& s);
// The material and loss values of the record in their fields: BASEFR, BASIND, HYSFR, CHYST,
// CEDDY, EDDFR, INDCO, SPEZW and MAGNSA (magnitude); fo and Bo defaulted first.
void show_loss_fields();
// Per cent of a fill factor, rounded, right-aligned in three places.
std::string fill_percent(float fill);

// The items.
void new_curve(CurveMenuState& s);
void change_point(CurveMenuState& s);
void insert_point(CurveMenuState& s);
void delete_point(CurveMenuState& s);
void recalculate(CurveMenuState& s);
void list_curves(CurveMenuState& s);
void draw_curve(CurveMenuState& s, int item);
void input_loss_data(CurveMenuState& s);

// The help screen of the list-file formats on MFBLANK: the family by remanence (`txt`, type 4)
// or the .jhb list, for the induction or the polarisation; rows 2..22 and the message.
struct ListFileHelp {
  std::string lines[23];  // index = row; empty rows unused
  std::string message;
};
ListFileHelp list_file_help(bool txt, bool induction);

// The legend of a recalculation (AC mode 0, 1 or 2) with the new and the old fill factor.
std::string recalc_legend(int ac_mode, float fill_new, float fill_old);

}  // namespace quelm::ui::curve_items

namespace quelm::ui::curve_items {
// The hint of INSERT on row 23, written before the file test.
inline constexpr const char* kInsertHint = " You may insert a new point H(n+1),B(n+1)";
}  // namespace quelm::ui::curve_items
