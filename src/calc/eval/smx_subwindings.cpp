/*
 * Turns the user's three sequences into one numbered sub-winding table and back, and finds or
 * draws sub-windings through that table. The table lives in the shared state behind smx(), and an
 * entry's position plus one is its number everywhere, so changing the order renumbers the
 * sub-windings. Point lookups try the superelement, then the subregion, then the winding against
 * the table, and the attached SM winding is read from the entry found. Drawing goes from a number
 * or branch to superelement lists.
 */
#include "calc/eval/smx_subwindings.h"

#include <algorithm>
#include <cstdlib>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/eval/smx_matrix.h"
#include "calc/eval/sub_winding_items.h"
#include "grf/grf_primitives.h"
#include "model/db/db_access.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/model_contour.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/windings/winding_branches.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace smx_subwindings {
namespace {

constexpr std::size_t kNameLength = 6;
// Four characters of the item's name plus the two blanks that smx_item_name appends fill the six
// of kNameLength.
constexpr std::size_t kItemNameLength = 4;
constexpr std::size_t kMaxOutlineSuperelements = 4000;
constexpr int kMessageBoxOk = 4;
constexpr std::size_t kMessageBoxLength = 60;

void message_box(std::string_view text) {
  int answer = 0;
  model::message_n_unless_script(blank_pad(text, kMessageBoxLength), kMessageBoxOk, answer);
}

// The entries of the three sequences in table order.
std::vector<SmxSubWinding> table_of(const SmxSequences& seq) {
  // The areas follow one another without gaps: with 3, 3 and 2 entries, the first rotor entry
  // becomes sub-winding 7. The SM windings stay 0 here and are carried over by smx_seq_to_table.
  std::vector<SmxSubWinding> table;
  for (const std::vector<SmxSeqEntry>& area : seq.areas) {
    for (const SmxSeqEntry& e : area) {
      SmxSubWinding s;
      s.key = e.key;
      s.kind = e.kind;
      s.name = blank_pad(e.name, kNameLength);
      table.push_back(s);
    }
  }
  return table;
}

// Checks the entry's item; a winding entry takes the winding's present name.
bool check_entry(SmxSubWinding& s) {
  // A missing item keeps its stored name. Only windings are renamed, so a subregion keeps the name
  // it was entered with.
  if (!smx_item_exists(s.kind, s.key)) return false;
  if (s.kind == kSubWinding) s.name = smx_item_name(s.kind, s.key);
  return true;
}

}  // namespace
}  // namespace smx_subwindings

std::string smx_item_name(int kind, int key) {
  using namespace smx_subwindings;
  if ((kind != kSubSubregion && kind != kSubWinding) || !smx_item_exists(kind, key))
    return std::string(kNameLength, ' ');
  int k = key;
  std::string name;
  if (kind == kSubSubregion) {
    model::SrFields f;
    model::read_sr(model::kByKey, k, f);
    name = f.name;
  } else {
    model::WbFields f;
    model::read_wb(model::kByKey, k, f);
    name = f.name;
  }
  // A name such as ABCDEF is cut to ABCD and a shorter one is padded, so the result has six
  // characters either way.
  return blank_pad(first_chars(name, kItemNameLength), kItemNameLength) + "  ";
}

bool smx_item_exists(int kind, int key) {
  const model::ModelDb& d = model::db();
  switch (kind) {
    case kSubSuperelement: return d.se_table.in_use(key);
    case kSubSubregion: return d.sr_table.in_use(key);
    case kSubWinding: return d.wb_table.in_use(key);
    default: return false;
  }
}

void smx_seq_to_table(const SmxSequences& seq, int nsslot, int nlayer, int& valid) {
  using namespace smx_subwindings;
  valid = 1;
  // Only a message: 24 slots in 2 layers need 48 stator entries, but 47 still give a table with
  // valid 1 if the other checks pass.
  if (nsslot * nlayer != seq.count(kAreaStator1) + seq.count(kAreaStator2))
    write_mess(kStatorNotComplete);
  const int total = seq.count(1) + seq.count(2) + seq.count(3);
  if (total == 0) {
    smx().table.clear();
    write_mess(kNoSequence);
    valid = 0;
    return;
  }
  if (total > kMaxSubWindings) {
    // The table keeps what it held: a count above 500 is never kept.
    write_mess(kTooManySubWindings);
    valid = 0;
    return;
  }
  std::vector<SmxSubWinding> table = table_of(seq);
  // This refers to the live table, so the attachments must be copied before the assignment below
  // replaces it.
  const std::vector<SmxSubWinding>& old = smx().table;
  // A sub-winding keeps the SM windings it is attached to while it keeps its place.
  for (std::size_t i = 0; i < table.size() && i < old.size(); ++i) {
    // The match is by position: putting C before A and B compares C with A and A with B, so both
    // attachments are lost.
    if (old[i].key == table[i].key && old[i].kind == table[i].kind)
      table[i].sm_windings = old[i].sm_windings;
  }
  // The new table is stored before its items are checked, so it stays in place even when valid
  // becomes 0.
  smx().table = table;
  for (SmxSubWinding& s : smx().table) {
    // The check stops at the first missing item, and windings after it keep the names from the
    // sequence.
    if (!check_entry(s)) {
      write_mess(kItemsMissing);
      valid = 0;
      return;
    }
  }
}

void smx_table_to_seq(const std::array<int, 3>& counts, SmxSequences& seq, int nsslot,
                      int nlayer, int& valid) {
  using namespace smx_subwindings;
  valid = 1;
  std::vector<SmxSubWinding>& table = smx().table;
  // The caller's sequences are left untouched in this case, since they are cleared only in the
  // loop below.
  if (table.empty()) {
    write_mess(kNoSequence);
    valid = 0;
    return;
  }
  bool missing = false;
  // This position runs on across the areas: counts of 2, 2 and 1 take entries 0 to 1, 2 to 3 and
  // 4. If the table runs out early, the remaining areas come out shorter or empty.
  std::size_t next = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    std::vector<SmxSeqEntry>& area = seq.areas[a];
    area.clear();
    for (int i = 0; i < counts[a] && next < table.size(); ++i, ++next) {
      SmxSubWinding& s = table[next];
      // A missing item is still copied to its sequence, which keeps the later entries in their
      // places and lets the user see it.
      if (!check_entry(s)) missing = true;
      SmxSeqEntry e;
      e.key = s.key;
      e.kind = s.kind;
      e.name = s.name;
      e.turns = 1.0f;
      // The turns are asked for only when the winding exists; all other entries keep 1.
      if (s.kind == kSubWinding && smx_item_exists(s.kind, s.key)) {
        e.turns = model::winding_turns_per_side(s.key);
      }
      area.push_back(e);
    }
  }
  // Unlike in smx_seq_to_table, an incomplete stator is invalid here. The test uses the counts
  // passed in, and both messages can appear in one call.
  if (nsslot * nlayer != counts[0] + counts[1]) {
    write_mess(kStatorNotComplete);
    valid = 0;
  }
  if (missing) {
    write_mess(kItemsMissing);
    valid = 0;
  }
}

void find_smwdg_entry(int kind, int key, int& index, int& status) {
  status = 1;
  const std::vector<SmxSubWinding>& table = smx().table;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].key == key && table[i].kind == kind) {
      index = static_cast<int>(i) + 1;
      status = 0;
      return;
    }
  }
}

void get_smwdg_at_point(float x, float y, int& index, int& status) {
  using namespace smx_subwindings;
  status = 1;
  int se = 0, found = 0;
  model::find_se_at_xy(x, y, se, found);
  // The search functions report success with 0. A point outside every superelement is searched
  // again for an orphan element, which tells damaged mesh data from a place without mesh.
  if (found != 0) {
    int orphan = 0, orphan_found = 1;
    model::find_orphan_ele_at_xy(x, y, orphan, orphan_found);
    message_box(orphan_found == 0 ? "Data error: Delete all Mesh, Define Mesh or SE-Mesh again"
                                  : " No mesh at pointer location");
    return;
  }
  if (se == 0) {
    message_box("Data error: Delete all Mesh, Define Mesh or SE-Mesh again");
    return;
  }
  // Each failed lookup leaves status at 1 and index unchanged, so the next, larger item can be
  // tried. If the point lies in no subregion or winding, the 1 from this lookup stands.
  find_smwdg_entry(kSubSuperelement, std::abs(se), index, status);
  if (status == 0) return;
  int sr = 0, sr_found = 1;
  model::find_upkeys_at_xy(x, y, sr, sr_found);
  if (sr_found == 0) {
    find_smwdg_entry(kSubSubregion, sr, index, status);
    if (status == 0) return;
  }
  int wb = 0, wb_found = 1;
  model::find_wb_at_xy(x, y, wb, wb_found);
  if (wb_found == 0) find_smwdg_entry(kSubWinding, wb, index, status);
}

void get_smwdg_key_at_point(float x, float y, int& wn_key, int& status) {
  int index = 0;
  get_smwdg_at_point(x, y, index, status);
  if (status != 0) return;
  const std::array<std::int32_t, 2>& keys =
      smx().table[static_cast<std::size_t>(index - 1)].sm_windings;
  // The pair (0, 7) gives 7 and (3, 7) gives 3; (0, 0) counts as not found, and wn_key is then not
  // written.
  const int key = keys[0] != 0 ? keys[0] : keys[1];
  if (key == 0) {
    status = 1;
    return;
  }
  wn_key = key;
}

void draw_smwdg_item(int kind, int key, int colour) {
  switch (kind) {
    case kSubSuperelement: model::draw_se_fill(model::kByKey, key, colour, 0); break;
    case kSubSubregion: model::draw_sr_fill(key, colour); break;
    case kSubWinding: model::draw_wdg_fill(key, colour); break;
    default: break;
  }
}

void draw_subwdg_outline(int index, int colour) {
  using namespace smx_subwindings;
  std::vector<std::int32_t> superelements;
  get_sw_se(index, superelements);
  // The list is cut to its first 4000 superelements; a number outside the table gives an empty
  // list.
  if (superelements.size() > kMaxOutlineSuperelements) superelements.resize(kMaxOutlineSuperelements);
  model::draw_se_boundary(superelements, colour);
  grf::g_flush();
}

void draw_wn_outline() {
  const int count = model::get_numwn();
  for (int i = 0; i < count; ++i) {
    // The first pass goes to the first record and later passes step on from it, so the calls must
    // run in this order.
    const int key = model::set_wnptr(i == 0 ? model::kFirstRecord : model::kNextRecord, 0);
    draw_wn(key, model::winding_branches().records[static_cast<std::size_t>(key)].colour);
  }
  // The contour comes last so that it is drawn over the winding outlines.
  model::draw_contour(0);
}

}  // namespace quelm::calc
