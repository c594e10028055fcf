/*
 * Computes flux linkage with self or mutual inductance for regions picked in the model, from a
 * mask menu. The menu loop hands the list unit to one routine per calculation, while two further
 * items open menus of their own. A calculation turns a list entry into a kind code, resolves the
 * pointer position to a kind and key, and sends the results to the mask and the journal. The last
 * kinds and turns are kept in the evaluation menu state, where later proposals come from. A full
 * stop during a pick returns to the menu without a result.
 */
#include "ui/stagemenus/flux_inductance_menu.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/flux_journal.h"
#include "calc/eval/flux_linkage.h"
#include "calc/eval/point_flux.h"
#include "calc/multirun/entity_tests.h"
#include "io/files/file_units.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/smx/smx_menu.h"
#include "ui/stagemenus/analysis_menu.h"
#include "ui/stagemenus/index_matrix_menu.h"
#include "ui/stagemenus/mask_field_io.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace flux_menu_detail {

constexpr std::string_view kRegionTexts =
    " Winding       "
    " Subregion     "
    " Superelement  "
    " Element       "
    " Node          "
    " VP = 0.0      ";
constexpr std::string_view kRegion2Texts =
    " Element       "
    " Node          "
    " VP = 0.0      ";
// Kind code at entry number less one, in the order of kRegionTexts: entry 2, Subregion, gives 6.
// Texts and codes have to be changed together.
constexpr std::array<int, 6> kKinds = {7, 6, 5, 1, 0, 11};
constexpr std::array<int, 3> kKinds2 = {1, 0, 11};
constexpr int kNone = 11;  // zero potential: no region
constexpr int kEntryVpZero = 6, kEntry2VpZero = 3;
constexpr int kEntryElement = 4, kEntryNode = 5;
constexpr int kKeyStop = 46;
constexpr int kHighlightWidth = 20;
constexpr int kHighlightAttr = 5;
constexpr int kPickPlain = 6, kPickMarked = -6;

// The entity found for a region: its kind code and key.
struct Region {
  // A region that was not picked keeps kind 11 and key 0, which is how VP = 0.0 reaches the
  // calculation.
  int kind = kNone;
  int key = 0;
};

EvalMenuState& settings() { return eval_menu_state(); }

void show_choice(const char* name, int entry, std::string_view texts, int attr) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditShow, texts, kFluxChoiceWidth, attr, entry, term, status);
}

// Draws the proposal highlighted, takes the input and draws the outcome in attribute 1.
// Termination code and status are dropped, so callers have only the returned entry to judge by and
// check its range.
int edit_choice(const char* name, int entry, std::string_view texts) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditShow, texts, kFluxChoiceWidth, 5, entry, term, status);
  msk::mskchoice(name, msk::kEditInput, texts, kFluxChoiceWidth, 5, entry, term, status);
  msk::mskchoice(name, msk::kEditShow, texts, kFluxChoiceWidth, 1, entry, term, status);
  return entry;
}

void show_real(const char* name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 4, term, status);
}

void show_real_n(const char* name, float value) {
  int term = 0, status = 0;
  msk::mskreal_n(name, msk::kEditShow, value, 4, term, status);
}

// Both calculations share the mask, so a self result would otherwise stand beside a mutual one.
void clear_results() {
  for (const char* name : {"CURI_R", "TURNJ", "CURJ_R", "FLUXR", "SIMPR", "MIMPR"})
    blank_field(name);
  blank_choice_field("REGCUR");
}

void show_self_results(float turns, float flux, float current, float inductance) {
  show_real_n("TURNI", turns);
  show_real("FLUXR", flux);
  show_real("CURI_R", current);
  show_real("SIMPR", inductance);
}

void show_mutual_results(float turns, float flux, float current, float inductance) {
  show_real_n("TURNJ", turns);
  show_real("CURJ_R", current);
  show_real("MIMPR", inductance);
  show_real("FLUXR", flux);
}

void message23(std::string_view text) { write_mess_at(23, 1, 5, text); }
void prompt24(std::string_view text) { write_mess_at(24, 4, 4, text); }
void clear24() { write_mess_at(24, 4, -75, ""); }

// Pointer input until an entity of `kind` lies under the pointer; false for the full stop.
bool pick(int kind, int mode, Region& found) {
  // A miss shows a message and asks again; the full stop is the only way out without an entity,
  // and it leaves found untouched.
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int key = 0, status = 0;
    model::locate_rph(mode, x, y, key, r, phi, status);
    if (key == kKeyStop) return false;
    const calc::RegionPick p = calc::pick_region_at_point(x, y, key, kind);
    if (p.error == 0) {
      found.kind = p.kind;
      // The sign of the key is dropped here, so the calculations get its magnitude.
      found.key = std::abs(p.key);
      return true;
    }
    model::message_ok("Nothing found at pointer location ");
  }
}

// FLUXLI: the flux of region 1 (less that of region 2 for a node or an element) and the
// inductance against region 1's own current.
void self_item(int unit) {
  ControlState& c = control();
  EvalMenuState& s = settings();
  if (field_problem_type(c) == kProblemMagnetostatic)
    message23(" Compute flux leakage/self-inductance with two regions or one w.coil:");
  else if (c.field_freq == 0.0f)
    message23(" Computes flux, leakage/self-inductance regions or one w.coil:");
  else
    message23(" Computes voltage, leakage/self-impedance regions or one w.coil:");
  // Kind 0, a node, falls under the first test, so after a node the list proposes Winding. Kind 6
  // proposes entry 2 and kind 11 entry 6.
  int entry1 = s.flux_kind1 <= 0 ? 1 : flux_entry_of_kind(s.flux_kind1);
  if (entry1 < 1) entry1 = 1;
  // Kinds outside the short list give 3 or 0, and both end as VP = 0.0: a 7 left by the mutual
  // item gives 3.
  int entry2 = flux_entry2_of_kind(s.flux_kind2);
  if (entry2 < 1) entry2 = kEntry2VpZero;
  Region r1, r2;
  clear_results();
  show_choice("REG01", entry1, kRegionTexts, 1);
  show_choice("REG02", entry2, kRegion2Texts, 1);
  prompt24("- Choose type of region: ");
  entry1 = edit_choice("REG01", entry1, kRegionTexts);
  clear24();
  if (entry1 >= 1 && entry1 < kEntryVpZero) {
    const int kind = flux_kind_of_entry(entry1);
    // The full stop leaves before flux_kind1 is stored, so the earlier proposal survives.
    if (!pick(kind, kPickPlain, r1)) return;
    s.flux_kind1 = kind;
  } else {
    s.flux_kind1 = kNone;
  }
  entry1 = flux_entry_of_kind(s.flux_kind1);
  calc::select_flux_mask();
  show_choice("REG01", entry1, kRegionTexts, 1);
  // Only an element or a node is set against a second region. For the other types r2 stays at VP =
  // 0.0 with key 0.
  if (entry1 == kEntryElement || entry1 == kEntryNode) {
    // The proposal follows the type of region 1 and replaces the one taken from the stored kind;
    // the user may still combine an element with a node.
    entry2 = entry1 == kEntryElement ? 1 : 2;
    entry2 = edit_choice("REG02", entry2, kRegion2Texts);
    if (entry2 == 1 || entry2 == 2) {
      const int kind = flux_kind_of_entry2(entry2);
      // A stop here ends the item although flux_kind1 already holds the new type.
      if (!pick(kind, kPickPlain, r2)) return;
      s.flux_kind2 = kind;
    } else {
      s.flux_kind2 = kNone;
    }
    show_choice("REG02", flux_entry2_of_kind(s.flux_kind2), kRegion2Texts, 1);
  }
  {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int key = 0, status = 0;
    model::locate_rph(4, x, y, key, r, phi, status);
  }
  // The self calculation fills the same result type as the mutual one; its ind_re and ind_im go to
  // the journal as the self values.
  calc::MutualInductance out;
  calc::calc_flux_inductance(r1.kind, r2.kind, r1.key, r2.key, out);
  s.turns_i = out.turns;
  calc::select_flux_mask();
  if (field_problem_type(c) == kProblemMagnetodynamic && c.field_freq == 0.0f)
    message23("Frequency = 0: Flux, Inductance computed");
  write_mess_at(24, 1, -75, "");
  // The mask gets the real parts; the imaginary ones go to the journal alone.
  show_self_results(out.turns, out.flux_re, out.cur_re, out.ind_re);
  calc::FluxJournalValues v;
  v.flux_re = out.flux_re;
  v.flux_im = out.flux_im;
  v.cur1_re = out.cur_re;
  v.cur1_im = out.cur_im;
  v.turns1 = out.turns;
  v.self_re = out.ind_re;
  v.self_im = out.ind_im;
  calc::journ_flux(unit, calc::kJournalSelf, r1.kind, r2.kind, r1.kind, v);
}

// MUTIND: the flux of circuit j (less its second part for an element) against the current of
// circuit i (circuit j a node: a message, and back to the menu).
void mutual_item(int unit) {
  ControlState& c = control();
  EvalMenuState& s = settings();
  message23(field_problem_type(c) != kProblemMagnetostatic
                ? " Compute mutual impedance between circuits \"i\" & \" j\":  "
                : " Compute mutual inductance between circuits \"i\" & \" j\":  ");
  clear_results();
  int entry1 = flux_entry_of_kind(s.mutual_kind);
  if (entry1 < 1) entry1 = 1;
  prompt24("- Choose the type of region \"i\" with exciting current:");
  entry1 = edit_choice("REG01", entry1, kRegionTexts);
  clear24();
  // VP = 0.0 carries no exciting current, so it ends the item just as an entry out of range does.
  if (entry1 < 1 || entry1 >= kEntryVpZero) return;
  Region ri;
  if (!pick(flux_kind_of_entry(entry1), kPickMarked, ri)) return;
  s.flux_kind1 = ri.kind;
  int kind_i = ri.kind;
  float flux_re = 0.0f, flux_im = 0.0f, cur_re = 0.0f, cur_im = 0.0f, turns = 0.0f;
  // Circuit i is evaluated first because its current enters the mutual calculation below and its
  // turns the journal. Its own flux is not used further.
  calc::calc_flux_wdg(kind_i, ri.key, flux_re, flux_im, cur_re, cur_im, turns);
  calc::select_flux_mask();
  show_real("CURI_R", cur_re);
  show_real_n("TURNI", turns);
  show_choice("REG01", entry1, kRegionTexts, 1);
  if (time_harmonic_field(c)) show_real("CURI_I", cur_im);
  prompt24("- Choose the type of region \"j\" with mutual coupling ");
  // Circuit j is proposed as Winding each time, whereas circuit i starts from the stored
  // mutual_kind.
  int entry_j = edit_choice("REGCUR", 1, kRegionTexts);
  clear24();
  Region rj;
  if (entry_j >= 1 && entry_j < kEntryVpZero) {
    if (!pick(flux_kind_of_entry(entry_j), kPickMarked, rj)) return;
    s.flux_kind2 = rj.kind;
  }
  // A node as circuit j has no current of its own to couple with: the item ends here.
  if (s.flux_kind2 <= 0) {
    write_mess(" A node is no circuit: choose a winding, region or element as circuit j");
    return;
  }
  Region second;
  // Kind 0 already means a node, so -1 marks that there is no second part.
  second.kind = -1;
  entry_j = flux_entry_of_kind(s.flux_kind2);
  calc::select_flux_mask();
  show_choice("REGCUR", entry_j, kRegionTexts, 1);
  // A winding, entry 1, is taken whole. Entries 2 to 5 lead to a second question; answering it
  // with Winding or VP = 0.0 leaves the second part out.
  if (entry_j >= 2 && entry_j <= kEntryNode) {
    int entry = edit_choice("REGCUR", entry_j, kRegionTexts);
    if (entry >= 2 && entry <= kEntryNode && !pick(flux_kind_of_entry(entry), kPickMarked, second))
      return;
  }
  calc::MutualInductance out;
  // The flux of j is related to the current of i, hence cur_re and cur_im from above; the current
  // in out is that of j itself.
  calc::calc_mutual_ind(rj.kind, second.kind, rj.key, second.key, cur_re, cur_im, out);
  s.turns_j = out.turns;
  write_mess_at(23, 1, -75, "");
  calc::select_flux_mask();
  show_choice("REG02", flux_entry2_of_kind(rj.kind), kRegion2Texts, 1);
  show_mutual_results(out.turns, out.flux_re, out.cur_re, out.ind_re);
  if (field_problem_type(c) == kProblemMagnetodynamic && c.field_freq == 0.0f)
    message23("Frequency = 0: Flux, M-Inductance computed");
  // A current in j adds flux of its own, so the result is no longer purely mutual. The user is
  // told, but the values stay on the mask and still go to the journal.
  if (out.cur_re != 0.0f || out.cur_im != 0.0f)
    write_mess(" Mutual inductance wrong, current in circuit j is not zero! ");
  calc::FluxJournalValues v;
  v.flux_re = out.flux_re;
  v.flux_im = out.flux_im;
  v.cur1_re = cur_re;
  v.cur1_im = cur_im;
  v.cur2_re = out.cur_re;
  v.cur2_im = out.cur_im;
  v.turns1 = turns;
  v.turns2 = out.turns;
  v.mutual_re = out.ind_re;
  v.mutual_im = out.ind_im;
  calc::journ_flux(unit, calc::kJournalMutual, ri.kind, rj.kind, ri.kind, v);
}

}  // namespace flux_menu_detail

// Entry 4 gives kind 1; an entry outside 1 to 6, such as 0 or 7, counts as no region and gives 11.
int flux_kind_of_entry(int entry) {
  using namespace flux_menu_detail;
  return entry >= 1 && entry <= 6 ? kKinds[static_cast<std::size_t>(entry - 1)] : kNone;
}

int flux_kind_of_entry2(int entry) {
  using namespace flux_menu_detail;
  return entry >= 1 && entry <= 3 ? kKinds2[static_cast<std::size_t>(entry - 1)] : kNone;
}

// Entries count from 1, so 0 can signal an unknown code; the proposals for region 1 and circuit i
// then fall back to entry 1.
int flux_entry_of_kind(int kind) {
  using namespace flux_menu_detail;
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (kKinds[i] == kind) return static_cast<int>(i) + 1;
  return 0;
}

// Superelements, subregions and windings cannot be a second region, so their kinds show as VP =
// 0.0 instead of failing.
int flux_entry2_of_kind(int kind) {
  switch (kind) {
    case 1: return 1;
    case 0: return 2;
    case 5:
    case 6:
    case 7:
    case 11: return 3;
    default: return 0;
  }
}

void fem_flux_menu(int list_unit) {
  using namespace flux_menu_detail;
  // A unit of 0 or less skips the rewind here and the end mark at EXIT, though the items still
  // pass it to journ_flux.
  if (list_unit > 0) io::file_rewind(list_unit);
  int item = kFluxSelf;
  for (;;) {
    calc::select_flux_mask();
    std::vector<int> table;
    msk::mskmenu_display(kFluxMenuCount, kFluxMenuItems, table);
    {
      float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
      int key = 0, status = 0;
      model::locate_rph(-100, x, y, key, r, phi, status);
    }
    int term = 0;
    // The item is proposal and answer in one: after MUTIND the next pass proposes MUTIND again.
    msk::mskmenu(kFluxMenuCount, kFluxMenuItems, table, kHighlightWidth, kHighlightAttr, item,
                 term);
    switch (item) {
      case kFluxMutual: mutual_item(list_unit); break;
      case kFluxIndexMatrix: fem_index_matrix(); break;
      case kFluxSmMatrix: synchro_mtx(); break;
      case kFluxExit:
        if (list_unit > 0) io::file_endfile(list_unit);
        return;
      default:
        self_item(list_unit);
        item = kFluxSelf;
        break;
    }
  }
}

}  // namespace quelm::ui
