/*
 * Lets the user edit the rotor slot kinds on the mask SM_RNEU2, one kind at a time, and build the
 * geometry from them for a look. `sm_rneu2_fill` copies a kind from the shared record into the
 * mask tables, the input fields change those tables, `sm_rneu2_check` judges them and
 * `sm_rneu2_store` carries them back through the change log. The key file is written when the user
 * leaves by the save item. Building the geometry first clears a model found in the database and
 * reads the record again, so the kinds stored during the visit are remembered and put back.
 */
#include "ui/turbo/sm_rotor_slot_menu.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/draw/picture_management.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_build.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_protocol.h"
#include "model/turbo/sm_record_reset.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/menus.h"

namespace quelm::ui {

namespace sm_rotor_slot_menu {
namespace {

using model::sm;

constexpr std::string_view kMask = "SM_RNEU2";
constexpr int kEntries = 29;
// Each name fills six characters. The n-th name, the n-th text of kLabels and the n-th pointer of
// `entries` describe the same value, so the three have to be changed together.
constexpr std::string_view kFields =
    "rno2  rno3  rno4  rn01  rn02  rn03  rn04  rn05  rn06  rd01  rd02  rn07  rn08  rn09  rn10  "
    "rn11  rn12  rn13  rn14  rn15  rn16  rn17  rn18  rn19  rn20  rn21  rn22  rn23  rn24  ";
constexpr int kItemCount = 8;
constexpr std::string_view kItems = "rnm1  rnm2  rnm3  rnm4  rnm5  rnm6  rnm7  rnm8  ";
// The numbers follow the order of the names in kItems, counted from 1.
enum Item { kChange = 1, kSave, kNextSimilar, kLookThrough, kDrawKinds, kDrawRotor, kQuit, kSaveReturn };
constexpr int kMenuWidth = 17;
constexpr int kMenuAttr = 5;
constexpr int kMessageRow = 24;
constexpr int kMessageAttr = 5;
constexpr int kKindSlots = 2;  // mask kind of the change log
// A choice number is also the index of its text in the choice table: index 0 holds the text being
// shown, 1 the yes and 2 the no.
constexpr int kChoiceYes = 1;
constexpr int kChoiceNo = 2;
constexpr int kChoiceLength = 6;
constexpr std::string_view kYes = " yes  ";
constexpr std::string_view kNo = "  no  ";

// The protocol labels of the 29 entries (40 characters when written).
constexpr std::array<std::string_view, kEntries> kLabels = {
    "genormter Nutwinkelschr. zu vorherig.Nut", "Anzahl gleicher Art: .......... [mm]",
    "Schritt dazwischen: in Nutwinkelschr.",    "1. Teil Keil  Breite .......... [mm]",
    "1. Teil Keil  Hoehe ........... [mm]",     "2. Teil Keil  Breite1 ......... [mm]",
    "2. Teil Keil  Breite2 ......... [mm]",     "2. Teil Keil  Hoehe1 .......... [mm]",
    "2. Teil Keil  Hoehe2 .......... [mm]",     "Daempfer    Breite ............ [mm]",
    "Daempfer    Hoehe ............. [mm]",     "1. Teil Nut  Breite2 .......... [mm]",
    "1. Teil Nut  Hoehe ............ [mm]",     "1. Teil Nut  Anzahl Leiter ...... []",
    "2. Teil Nut  Breite2 .......... [mm]",     "2. Teil Nut  Hoehe ............ [mm]",
    "2. Teil Nut  Anzahl Leiter ...... []",     "3. Teil Nut  Breite2 .......... [mm]",
    "3. Teil Nut  Hoehe ............ [mm]",     "3. Teil Nut  Anzahl Leiter ...... []",
    "4. Teil Nut  Breite2 .......... [mm]",     "4. Teil Nut  Hoehe ............ [mm]",
    "4. Teil Nut  Anzahl Leiter ...... []",     "5. Teil Nut  Breite2 .......... [mm]",
    "5. Teil Nut  Hoehe ............ [mm]",     "5. Teil Nut  Anzahl Leiter ...... []",
    "6. Teil Nut  Breite2 .......... [mm]",     "6. Teil Nut  Hoehe ............ [mm]",
    "6. Teil Nut  Anzahl Leiter ...... []"};
constexpr std::string_view kLastLabel = "Letzte vor Spiegelung? ... [ja/nein]";

// The record field of an entry of kind k: a real or a count.
struct Entry {
  // One of the two pointers is set for an entry. Users test `real` first and otherwise follow
  // `count` without a test.
  float* real = nullptr;
  std::int32_t* count = nullptr;
};

// The pointers lead into `r` itself, so writing through them changes the record, and they are good
// only while `r` exists. k counts from 1.
std::array<Entry, kEntries> entries(model::SmModelCommon& r, int k) {
  const auto K = static_cast<std::size_t>(k - 1);
  std::array<Entry, kEntries> e{};
  e[0].real = &r.rotor_slot_step_prev[K];
  e[1].count = &r.rotor_slot_count_same[K];
  e[2].real = &r.rotor_slot_step_same[K];
  e[3].real = &r.K1B[K];
  e[4].real = &r.K1H[K];
  e[5].real = &r.K2B1[K];
  e[6].real = &r.K2B2[K];
  e[7].real = &r.K2H1[K];
  e[8].real = &r.K2H2[K];
  // The damper is part 0 of the width and height tables.
  e[9].real = &r.rotor_slot_width[K][0];
  e[10].real = &r.rotor_slot_height[K][0];
  // Parts 1 to 6 take three entries each, indexes 11 to 28; part 3 has 17, 18 and 19. All 29
  // entries are filled only when kSmSlotParts is 7.
  for (std::size_t j = 1; j < model::kSmSlotParts; ++j) {
    const std::size_t at = 11 + 3 * (j - 1);
    e[at].real = &r.rotor_slot_width[K][j];
    e[at + 1].real = &r.rotor_slot_height[K][j];
    e[at + 2].count = &r.rotor_slot_conductors[K][j];
  }
  return e;
}

// Everything of kind k the mask edits or the check marks, from one record into another.
void copy_kind(model::SmModelCommon& from, model::SmModelCommon& to, int k) {
  const auto a = entries(from, k);
  const auto b = entries(to, k);
  for (std::size_t e = 0; e < a.size(); ++e) {
    if (a[e].real != nullptr) *b[e].real = *a[e].real;
    else *b[e].count = *a[e].count;
  }
  // These two flags are not among the 29 entries and need their own copy; otherwise a restored
  // kind would lose its mark from the check.
  const auto K = static_cast<std::size_t>(k - 1);
  to.rotor_slot_last[K] = from.rotor_slot_last[K];
  to.rotor_slot_entered[K] = from.rotor_slot_entered[K];
}

// Every list gets n elements whatever the type of an entry, so one index works for reals and
// counts alike and the unused partner stays 0.
msk::FormValues table(int n, int length) {
  msk::FormValues t;
  t.reals.assign(static_cast<std::size_t>(n), 0.0f);
  t.ints.assign(static_cast<std::size_t>(n), 0);
  t.texts.assign(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(length), ' '));
  t.chars.assign(static_cast<std::size_t>(n), ' ');
  t.text_length = length;
  return t;
}

std::string line(std::string_view text) { return blank_pad(text, model::kSmMessageLength); }
// Padding to the full message length lets a short text wipe out a longer one; an empty text clears
// the row.
void put_message(int attr, std::string_view text) { msk::mskput_text(kMessageRow, 1, attr, line(text)); }

// The screen of one visit: the item tables and the current kind.
struct Screen {
  std::vector<int> data, menu, kind, last;
  msk::FormValues kind_value = table(1, 1);
  SmRotorSlotTables t;
  int k = 1;

  // Has to run before `show_values` and `edit`, which pass these tables on to the field routines.
  void mark() {
    msk::mskmenu_display(kItemCount, kItems, menu);
    msk::mskmenu_display(kEntries, kFields, data);
    msk::mskmenu_display(1, "rno0  ", kind);
    msk::mskmenu_display(1, "rno1  ", last);
  }
  void show_kind() {
    int term = 0, status = 0;
    kind_value.ints[0] = k;
    msk::mskint("rno0  ", msk::kEditShow, kind_value.ints[0], 0, term, status);
  }
  void show_values() {
    int term = 0, status = 0;
    msk::mskchar("rno1  ", msk::kEditShow, t.last.texts[0], 0, term, status);
    msk::mskanz(kEntries, kFields, data, 0, t.data, status);
  }
  // The choice and then the data as two groups.
  void edit() {
    // Input goes into `t` alone; the record stays as it was until the tables are stored.
    int term = 0;
    msk::mskmut(1, "rno1  ", last, 0, 0, t.last, term);
    msk::mskmut(kEntries, kFields, data, 0, 0, t.data, term);
  }
  void refill() {
    // Takes the values from the record, so input that was not stored is lost.
    t = sm_rneu2_fill(k);
    show_values();
  }
};

// The model in the database is deleted and the record read again from the key file; the kinds
// stored in this visit are kept.
void delete_model(const std::array<bool, model::kSmSlotKinds>& stored) {
  // The copy has to be taken before `sm_init_record` resets the record.
  auto kept = std::make_unique<model::SmModelCommon>(sm());
  model::redraw_pictures();
  model::sm_clear_model();
  model::sm_init_record();
  int ok = 0;
  model::inputf(ok);
  // Stored kinds may not have reached the key file yet, so they are put back over what was just
  // read. All other values are now those of the file.
  for (int k = 1; k <= model::kSmSlotKinds; ++k)
    if (stored[static_cast<std::size_t>(k - 1)]) copy_kind(*kept, sm(), k);
  put_message(0, " Previous model is deleted !");
}

// A single non-zero count is enough, so a partly built model is cleared as well.
bool model_in_database() {
  return model::get_numnc() > 0 || model::get_numnd() > 0 || model::get_numel() > 0 ||
         model::get_numse() > 0 || model::get_numwb() > 0;
}

}  // namespace
}  // namespace sm_rotor_slot_menu

SmRotorSlotTables sm_rneu2_fill(int k) {
  using namespace sm_rotor_slot_menu;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  SmRotorSlotTables t{table(kEntries, 1), table(1, kChoiceLength)};
  // After the two additions the list holds three texts, matching the choice numbers 1 and 2.
  t.last.texts.emplace_back(kYes);
  t.last.texts.emplace_back(kNo);
  const auto e = entries(r, k);
  for (std::size_t i = 0; i < e.size(); ++i) {
    if (e[i].real != nullptr) t.data.reals[i] = *e[i].real;
    else t.data.ints[i] = *e[i].count;
  }
  t.last.ints[0] = r.rotor_slot_last[static_cast<std::size_t>(k - 1)] ? kChoiceYes : kChoiceNo;
  t.last.texts[0] = t.last.texts[static_cast<std::size_t>(t.last.ints[0])];
  return t;
}

// Returns 0 when the tables may be stored and 1 when they hold no data. It also writes to the
// record: the message on refusal and the mark that kind k is entered.
int sm_rneu2_check(const SmRotorSlotTables& t, int k) {
  using namespace sm_rotor_slot_menu;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  const auto K = static_cast<std::size_t>(k - 1);
  // Every length and step, and the conductor counts of the six parts (not the slot count).
  double sum = 0;
  // Entries that are counts have 0 in this list and add nothing.
  for (float v : t.data.reals) sum += v;
  // Runs over indexes 13, 16, 19, 22, 25 and 28. Index 1, the slot count, is left out, so a table
  // with 4 slots and nothing else sums to 0 and is refused.
  for (std::size_t at = 13; at < kEntries; at += 3) sum += t.data.ints[at];
  int code = 0;
  if (sum <= 0) {
    r.sm_message_line = line(" none");
    code = 1;
  } else {
    r.rotor_slot_entered[K] = true;
  }
  // With lengths given but a slot count of 0 the result is still 0: the kind can be stored but
  // does not count as entered.
  if (t.data.ints[1] == 0) r.rotor_slot_entered[K] = false;
  return code;
}

void sm_rneu2_store(const SmRotorSlotTables& t, int k, int& changed) {
  using namespace sm_rotor_slot_menu;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  // The choice is not one of the 29 entries, so it is logged on its own ahead of them.
  model::aenderung_maske_l(changed, kKindSlots, r.rotor_slot_last[static_cast<std::size_t>(k - 1)],
                           t.last.ints[0], blank_pad(kLastLabel, 40));
  const auto e = entries(r, k);
  for (std::size_t i = 0; i < e.size(); ++i) {
    const std::string label = blank_pad(kLabels[i], 40);
    if (e[i].real != nullptr)
      model::aenderung_maske_r(changed, kKindSlots, *e[i].real, t.data.reals[i], label);
    else
      model::aenderung_maske_i(changed, kKindSlots, *e[i].count, t.data.ints[i], label);
  }
  r.prot_mask_header_done = false;
}

void sm_menu_rneu2(int& changed, bool* model_replaced) {
  using namespace sm_rotor_slot_menu;  // NOLINT(google-build-using-namespace)
  // Outside interactive mode both outputs keep the values the caller gave them.
  if (msk::msk_get_mode() != msk::kRunInteractive) return;
  int ok = 0;
  model::inputf(ok);
  Screen s;
  // The tables of a new Screen are empty, and `show_values` reads their first element, so they are
  // filled before anything is shown.
  s.t = sm_rneu2_fill(s.k);
  std::array<bool, model::kSmSlotKinds> stored{};
  // Marks the kind as stored as well, which is what makes `delete_model` keep it.
  auto store = [&] {
    sm_rneu2_store(s.t, s.k, changed);
    stored[static_cast<std::size_t>(s.k - 1)] = true;
  };
  msk::open_mask(kMask, 0);
  s.mark();
  s.show_kind();
  s.show_values();
  int item = kChange;
  for (;;) {
    s.mark();
    int term = 0;
    msk::mskmenu(kItemCount, kItems, s.menu, kMenuWidth, kMenuAttr, item, term);
    switch (item) {
      case kChange:
        s.edit();
        // Proposes saving as the next item; a refused save below leads back to changing.
        item = kSave;
        break;
      case kSave:
        if (sm_rneu2_check(s.t, s.k) == 0) {
          store();
          put_message(0, "");
        } else {
          put_message(kMessageAttr, sm().sm_message_line);
          item = kChange;
        }
        break;
      case kNextSimilar:
        if (s.k < model::kSmSlotKinds) {
          // The values of the kind before are the start values of the next.
          ++s.k;
          put_message(0, "");
          s.show_kind();
          s.show_values();
          // Goes straight into the input with the carried-over values. They belong to the new kind
          // only after a save or a drawing.
          s.edit();
          item = kSave;
        } else {
          // After the last kind the menu returns to kind 1 and loads its own values from the
          // record instead of carrying any over.
          s.k = 1;
          put_message(kMessageAttr, " Last kind of slots, <= 5 !");
          s.show_kind();
          s.refill();
        }
        break;
      case kLookThrough:
        // Steps on and wraps round: with five kinds, 4 leads to 5 and 5 to 1.
        s.k = s.k % model::kSmSlotKinds + 1;
        s.show_kind();
        s.refill();
        break;
      case kDrawKinds:
      case kDrawRotor: {
        // A negative selector names a single kind, so kind 3 is passed as -3; the rotor drawing
        // passes 2.
        const int selector = item == kDrawKinds ? -s.k : 2;
        // Rereads the record but leaves the mask tables alone, so the input of the present kind is
        // still there to be stored on top of it.
        if (model_in_database()) delete_model(stored);
        // Tables without data are not stored, yet the geometry is still built from what the record
        // holds.
        if (sm_rneu2_check(s.t, s.k) == 0) {
          store();
          put_message(0, "");
        }
        int marker = 0, status = 0;
        std::string message;
        model::sm_build_geometry(selector, marker, status, message);
        // Set even when the build reports an error, because the former model may already be gone.
        // The main menu then asks for a new model before a run. The pointer may be null.
        if (model_replaced != nullptr) *model_replaced = true;
        item = kDrawKinds;
        if (status != 0) {
          put_message(kMessageAttr, blank_pad(message, 60) + std::string(15, ' '));
          item = kChange;
        } else {
          put_message(0, "");
        }
        break;
      }
      case kQuit:
        // Leaves without writing the key file. Stored kinds remain in the record, and `changed`
        // keeps what the stores made of it.
        put_message(0, "");
        return;
      case kSaveReturn:
        // Writes the record as it stands; input reaches it only through a save or a drawing
        // beforehand.
        model::outputf();
        put_message(0, "");
        return;
      default:
        break;
    }
  }
}

}  // namespace quelm::ui
