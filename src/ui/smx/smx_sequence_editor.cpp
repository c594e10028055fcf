/*
 * Lets the user build and edit a numbered list of superelements, subregions or winding coils by
 * pointing at them. `smx_edit_sequence` opens the mask and runs the menu loop; the editing items
 * call a local `Editor`, which works directly on the caller's vector. Stator sequences can only be
 * defined anew from some index on, while rotor sequences can also be changed, extended or cut at
 * single entries. Indices shown to the user count from 1, the vector from 0.
 */
#include "ui/smx/smx_sequence_editor.h"

#include <cmath>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "calc/eval/sub_winding_items.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_subregions_windings.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/log_answers.h"
#include "msk/mask_library.h"
#include "msk/menus.h"
#include "ui/pick_entity.h"
#include "model/windings/winding_data.h"

namespace quelm::ui {

namespace smx_sequence_editor {
namespace {

// Nine item names of six characters each, `QUIT` padded with two blanks; their order must match
// `Item`, because the menu answers with the position in this string.
constexpr std::string_view kItems = "DEFINEREPLACCHANGEINSERTDELETEDISPLADISPL1QUIT  RETURN";
constexpr int kItemCount = 9;
enum Item { kDefine = 1, kReplace, kChange, kInsert, kDelete, kDisplay, kDisplayOne, kQuit, kReturn };
constexpr int kHighlightWidth = 18;
constexpr int kHighlightAttr = 5;

constexpr std::string_view kDefTypes =
    " General Purpose         "
    " Synch. Maschine         ";
// One list serves two questions: entries 1 and 2 answer the yes/no prompts, entries 3 to 5 name
// the kinds that can be picked. The kind stored in a `SmxSeqEntry` is 2 above the entry, so
// W-Coil, entry 5, is stored as 7. Moving a line changes both mappings.
constexpr std::string_view kKinds =
    " No                      "
    " Yes                     "
    " Sup-element             "
    " Subregion               "
    " W-Coil                  ";
constexpr int kWidth = 25;
constexpr int kNo = 1, kYes = 2;
constexpr int kShownColour = 6;   // accepted items
constexpr int kMarkedColour = 8;  // items shown or being inserted
constexpr int kPromptRow = 23;
constexpr int kQuestionRow = 21;
constexpr int kLastIndex = 500;   // a definition run stops before this index
constexpr float kSlotTurn = 6.2831855f;

// Which text the winding prompt of each action shows.
enum class Action { Define, Change, Insert };

void prompt(int row, std::string_view text) { write_mess_at(row, 1, 5, text); }
void clear_prompt(int row) { write_mess_at(row, 1, -75, " "); }

int background() { return grf::view().background_colour; }

class Editor {
 public:
  // A slot count of zero or less gives pitch 0 instead of a division by zero; 36 slots give about
  // 0.1745 rad, or 10 degrees. `seq` is held by reference, so it must outlive the editor, and an
  // accepted edit reaches the caller's vector at once.
  Editor(int area, int max_count, int nsslot, std::vector<calc::SmxSeqEntry>& seq)
      : stator_(area != calc::kAreaRotor),
        max_(max_count),
        pitch_(nsslot > 0 ? kSlotTurn / static_cast<float>(nsslot) : 0.0f),
        nsslot_(nsslot),
        seq_(seq) {}

  int count() const { return static_cast<int>(seq_.size()); }

  void show_count() {
    int n = count(), term = 0, st = 0;
    msk::mskint("NUMREG", msk::kEditShow, n, 0, term, st);
  }

  void show_entry(const calc::SmxSeqEntry& e) {
    int term = 0, st = 0;
    int key = e.key, kind_choice = e.kind - 2;
    float turns = e.turns;
    std::string name = blank_pad(e.name, 6);
    msk::mskint("REGKEY", msk::kEditShow, key, 0, term, st);
    msk::mskchoice("REGTYP", msk::kEditShow, kKinds, kWidth, 0, kind_choice, term, st);
    msk::mskchar("REGNAM", msk::kEditShow, name, 0, term, st);
    msk::mskreal("RTURN", msk::kEditShow, turns, 0, term, st);
  }

  void show_index(int index) {
    int term = 0, st = 0;
    msk::mskint("INDEX", msk::kEditShow, index, 0, term, st);
  }

  // The index the user types after the prompt; false when it lies outside low .. high.
  bool ask_index(std::string_view question, int low, int high, std::string_view refusal,
                 int& index) {
    prompt(kPromptRow, question);
    int term = 0, st = 0;
    index = 0;
    msk::mskint("INDEX", msk::kEditInput, index, 0, term, st);
    clear_prompt(kPromptRow);
    // On an empty sequence DISPLA and DISPL1 ask for 1 .. 0, so any input is refused here. An
    // index left at its initial 0 is refused as well, since no caller allows one below 1.
    if (index < low || index > high) {
      write_mess(refusal);
      return false;
    }
    return true;
  }

  bool ask_yes(int row, std::string_view question, int proposal) {
    prompt(row, question);
    int answer = proposal, term = 0, st = 0;
    msk::mskchoice("NOMOD", msk::kEditInput, kKinds, kWidth, 0, answer, term, st);
    clear_prompt(row);
    return answer == kYes;
  }

  // One pick of the kind the user chooses. 0 picked, 1 nothing found, 2 cancelled.
  int pick(Action action, calc::SmxSeqEntry& e) {
    int term = 0, st = 0;
    msk::mskchoice("REGTYP", msk::kEditInput, kKinds, kWidth, 0, kind_choice_, term, st);
    // `kind_choice_` lives on between picks, so the next question proposes the kind used last. No
    // and Yes are not kinds and fall back to 3, the superelement.
    if (kind_choice_ < 3 || kind_choice_ > 5) kind_choice_ = 3;
    const int kind = kind_choice_ + 2;
    if (kind == calc::kSubSuperelement) {
      prompt(kPromptRow, " Select sup-element with <locator> :");
    } else if (kind == calc::kSubSubregion) {
      prompt(kPromptRow, " Select subregion with <locator> :");
    } else {
      prompt(kPromptRow, action == Action::Define   ? " Select windings coil with <locator>:"
                         : action == Action::Change ? " Select windings coil with <locator> :"
                                                    : " Select windings-coil with <locator> :");
    }
    int key = 0, status = 1;
    pick_entity(kind, key, 1, 0, status, term);
    clear_prompt(kPromptRow);
    // The cancel key (46) is tested before the status, which lets `define_from` give up the whole
    // run on a cancel but ask again after a miss. `e` is untouched in both cases.
    if (term == 46) return 2;
    if (status != 0) return 1;
    e.key = key;
    e.kind = kind;
    e.name = calc::smx_item_name(kind, key);
    e.turns = 1.0f;
    if (kind == calc::kSubWinding) {
      e.turns = model::winding_turns_per_side(key);
    }
    show_entry(e);
    return 0;
  }

  void fill(const calc::SmxSeqEntry& e, int colour) { calc::draw_smwdg_item(e.kind, e.key, colour); }

  // The stator checks of entry b against the reference of entry 1; false with the message.
  bool on_layer(int b, const calc::SmxSeqEntry& e) {
    float r = 0.0f, a = 0.0f;
    calc::calc_region_centre(e.kind, e.key, r, a);
    if (b == 1) {
      ref_r_ = r;
      ref_a_ = a;
      return true;
    }
    // The radius may differ by 1 % from that of entry 1: with 0.100 the limits are 0.099 and
    // 0.101.
    if (std::fabs(ref_r_ - r) > 0.01f * ref_r_) {
      write_mess(" This element do not belongs to defined layer!!");
      return false;
    }
    // Entry b is expected (b - 1) pitches further than entry 1, within a tenth of a pitch. With 36
    // slots and entry 1 at 355 degrees, entry 2 is expected at 365; a centre given as 5 degrees
    // differs by 360 and passes by the second test, which covers one wrap past the full turn.
    const float d = std::fabs(static_cast<float>(b - 1) * pitch_ + ref_a_ - a);
    if (d <= 0.1f * pitch_ || std::fabs(d - kTwoPi) < 0.1f * pitch_) return true;
    write_mess(" Define counter-clock-wice or check number of stator slots");
    return false;
  }

  // `on_layer` takes its reference only when entry 1 is picked. A run that starts later has to
  // fetch it from the stored entry first, or the checks would compare with zeros or with an
  // earlier run.
  void reference_from_first() {
    if (seq_.empty()) return;
    calc::calc_region_centre(seq_[0].kind, seq_[0].key, ref_r_, ref_a_);
  }

  // A definition run from index b (DEFINE from 1, REPLAC from the index asked).
  void define_from(int b, int& changed) {
    // A cancel goes back to this copy, because entries are overwritten one by one during the run.
    // `changed` is then left as it was, so edits accepted earlier still count.
    const std::vector<calc::SmxSeqEntry> before = seq_;
    int more = kYes;
    while (b < kLastIndex && more == kYes) {
      show_index(b);
      calc::SmxSeqEntry e;
      const int picked = pick(Action::Define, e);
      if (picked == 2) {
        seq_ = before;
        show_count();
        return;
      }
      // A pick that finds nothing or fails the stator checks asks for entry b again.
      if (picked == 1) {
        write_mess(" This region not found !!");
        continue;
      }
      if (stator_ && !on_layer(b, e)) {
        fill(e, background());
        continue;
      }
      if (b <= count()) {
        seq_[static_cast<std::size_t>(b - 1)] = e;
      } else {
        seq_.push_back(e);
      }
      fill(e, kShownColour);
      ++b;
      // With 36 slots the run ends by itself after entry 36, when b has become 37, and the
      // question for more is skipped.
      if (stator_ && b > nsslot_) {
        write_mess_row(" Sub-windings definition for this windings-layer finished!!");
        break;
      }
      int term = 0, st = 0;
      more = kYes;
      msk::mskchoice("MORMOD", msk::kEditInput, kKinds, kWidth, 0, more, term, st);
    }
    // Entries behind the last pick are dropped: REPLAC from index 3 of 10 with two picks leaves b
    // at 5 and 4 entries. As b is at most `count() + 1`, the resize never adds blank entries.
    seq_.resize(static_cast<std::size_t>(b - 1));
    show_count();
    changed = 1;
  }

  void change(int& changed) {
    if (count() == 0) return write_mess(" Sequence not defined yet !! ");
    // In a stator layer the index stands for the slot, and this path runs no `on_layer` check, so
    // single entries are not exchanged there.
    if (stator_) return write_mess(" Function does not support the stator sequence definition !! ");
    int index = 0;
    if (!ask_index(" Input the index to be changed: ", 1, count(), "  Index I out of range !!", index))
      return;
    calc::SmxSeqEntry e;
    if (pick(Action::Change, e) != 0) return write_mess(" Region not found !!");
    seq_[static_cast<std::size_t>(index - 1)] = e;
    fill(e, kShownColour);
    changed = 1;
  }

  void insert(int& changed) {
    if (count() == 0) return write_mess(" Sequence not defined yet !! ");
    if (stator_) return write_mess(" Function doesnt support the stator sequence definition !! ");
    if (count() >= max_) return write_mess("Cannot define more regions. Contact software manager!!");
    int index = 0;
    if (!ask_index(" Input the index of element to be inserted: ", 1, count(),
                   " Input index out of range !!", index))
      return;
    calc::SmxSeqEntry e;
    if (pick(Action::Insert, e) != 0) return write_mess(" Region not found !!");
    fill(e, kMarkedColour);
    // The new entry takes the index asked and the later ones move up by one. The highest index
    // allowed is `count()`, so adding behind the last entry goes through REPLAC instead.
    seq_.insert(seq_.begin() + (index - 1), e);
    show_count();
    fill(e, kShownColour);
    changed = 1;
  }

  void remove(int& changed) {
    if (count() == 0) return write_mess(" Sequence not defined yet !! ");
    if (stator_) return write_mess(" Function doesnt support the stator sequence definition !! ");
    int index = 0;
    if (!ask_index(" Input the index of element to be deleted: ", 1, count(),
                   " Input index out of range !!", index))
      return;
    const calc::SmxSeqEntry e = seq_[static_cast<std::size_t>(index - 1)];
    show_entry(e);
    fill(e, kMarkedColour);
    if (ask_yes(kQuestionRow, " Would you like to delete this point ? [Y/N]", kNo)) {
      fill(e, background());
      seq_.erase(seq_.begin() + (index - 1));
      changed = 1;
    } else {
      fill(e, kShownColour);
    }
    show_count();
  }

  void display() {
    int index = 0;
    if (!ask_index(" Input the first index to be shown: ", 1, count(),
                   " Input index  out of range !!", index))
      return;
    for (int i = index; i <= count(); ++i) {
      const calc::SmxSeqEntry& e = seq_[static_cast<std::size_t>(i - 1)];
      show_index(i);
      show_entry(e);
      fill(e, kMarkedColour);
      const bool next = ask_yes(kQuestionRow, " Show next element ? [Y/N]", kYes);
      fill(e, kShownColour);
      if (!next) break;
    }
  }

  void display_one() {
    int index = 0;
    if (!ask_index(" Input the index of element to be shown: ", 1, count(),
                   " Input index out of range !!", index))
      return;
    const calc::SmxSeqEntry& e = seq_[static_cast<std::size_t>(index - 1)];
    show_entry(e);
    fill(e, kMarkedColour);
  }

  void replace(int& changed) {
    int b = 0;
    // `count() + 1` is allowed, so REPLAC can also continue a sequence at its end; on an empty
    // one, index 1 works like DEFINE.
    if (!ask_index(" Input the first index to be changed: ", 1, count() + 1,
                   " Input index out of range !!", b))
      return;
    if (b > 1 && stator_) reference_from_first();
    define_from(b, changed);
  }

 private:
  bool stator_;
  int max_;
  float pitch_;
  int nsslot_;
  std::vector<calc::SmxSeqEntry>& seq_;
  int kind_choice_ = 3;
  float ref_r_ = 0.0f, ref_a_ = 0.0f;
};

}  // namespace
}  // namespace smx_sequence_editor

void smx_edit_sequence(int deftype, int area, int max_count, int nsslot,
                       std::vector<calc::SmxSeqEntry>& seq, int& changed) {
  using namespace smx_sequence_editor;
  changed = 0;
  if (!msk::msk_answered()) return;
  msk::open_mask("MFSWIND", 0);
  int term = 0, st = 0;
  int type = deftype, area_choice = area;
  msk::mskchoice("DEFTYP", msk::kEditShow, kDefTypes, kWidth, 0, type, term, st);
  msk::mskchoice("ARTYP", msk::kEditShow, calc::kAreaChoices, calc::kChoiceWidth, 0, area_choice,
                 term, st);
  Editor editor(area, max_count, nsslot, seq);
  editor.show_count();
  std::vector<int> table;
  msk::mskmenu_display(kItemCount, kItems, table);
  int item = kDefine;
  for (;;) {
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
    switch (item) {
      case kDefine: editor.define_from(1, changed); break;
      case kReplace: editor.replace(changed); break;
      case kChange: editor.change(changed); break;
      case kInsert: editor.insert(changed); break;
      case kDelete: editor.remove(changed); break;
      case kDisplay: editor.display(); break;
      case kDisplayOne: editor.display_one(); break;
      // The edits are already in `seq` and are not taken back here; after QUIT the cleared flag
      // alone tells the caller.
      case kQuit: changed = 0; return;
      case kReturn: return;
      default: break;
    }
  }
}

}  // namespace quelm::ui
