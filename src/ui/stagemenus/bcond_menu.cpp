/*
 * Runs the menu stage that puts boundary conditions on mesh nodes. The loop in fem_bcond shows the
 * mask, reads an item and hands the two pointing items to a Visit object, which asks for a kind
 * code, if need be a value, and then for nodes or a region in the drawing. The collected node keys
 * or region corners go to the model functions that write the condition. Values and segment buffers
 * live in the shared menu state, while the undo mark and the last kind belong to one visit. An
 * entry copy taken before all else lets QUIT drop the visit's changes, and EXIT saves the work
 * buffer and the parameters.
 */
#include "ui/stagemenus/bcond_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "model/airgap/band_closing_steps.h"
#include "model/chains/ndchn_conditions.h"
#include "model/chains/ndchn_open_check.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/mech_model_data.h"
#include "model/mesh/mesh_delete.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/inf_layer.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/stage_entry_copy.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace bcond_menu_detail {

// Nine codes of six characters each, padded with blanks. Their order must match the Item enum,
// because the menu returns the position in this string: RESET stands fourth and is kReset = 4.
constexpr std::string_view kItems = "DEFBCDSETPOTUNF_BCRESET UNDO  CLRDSPDSPBCDQUIT  EXIT  ";
constexpr int kItemCount = 9;
enum Item { kExternal = 1, kInternal, kInfinite, kReset, kUndo, kClear, kDisplay, kQuit, kSave };
constexpr int kHighlightWidth = 18;
constexpr int kHighlightAttr = 5;
constexpr int kKindWidth = 19;
constexpr int kMarkColour = 1;
constexpr int kBackground = 0;
constexpr int kMarkSymbol = 3;
constexpr float kPerMm = 0.001f;
constexpr std::size_t kMaxBoundaryNodes = 80000;

// Entries of kKindWidth = 19 characters. The kind code is the entry's place counted from 0, so the
// fourth entry, the negative period, is kind 3. The thermal and mechanical lists keep codes 0 to 4
// in the same roles, which lets the code test kinds 3 and 4 as periodic for all of them; a new
// entry may therefore only be added at the end.
constexpr std::string_view kMagneticKinds =
    " No Condit.: B-norm V-Pot = 0: B-tang  V-Pot constant     V-Pot neg. period "
    " V-Pot pos. period  V-Pot as given     V-Pot cos          B-Pot linear      ";
constexpr std::string_view kThermalKinds =
    " No Condit.: T-norm Temp  = 0: T-tang  Temp  constant     Temp  neg. period "
    " Temp  pos. period ";
constexpr std::string_view kMechKindsXy =
    " No Constraint      Displacement x=y=0 Displacemt = const Negativ period    "
    " Positiv period     displacem x=0 y<>0 displacem y=0 x<>0";
constexpr std::string_view kMechKindsRphi =
    " No Constraint      Displacement x=y=0 Displacemt = const Negativ period    "
    " Positiv period     displac r=0 phi<>0 displac phi=0 r<>0";

constexpr const char* kNotSelected = " Node has been NOT SELECTED! Try again:";
constexpr const char* kNotBoundary = "This node is not a boundary node!";
constexpr const char* kNoMesh = " Node can not be selected - mesh not defined!!";
constexpr const char* kUnequal =
    " Different numbers of nodes in both segments or illegal sequence of nodes!";
constexpr const char* kNotice = " NOTICE: Input value of field line A*r = const. in [V*s]!!";

void blank_line(int row) { write_mess_at(row, 1, -75, " "); }

// Pairs of a periodic condition must meet by one turn about the origin or by one shift.
bool pairs_map(std::span<const std::int32_t> a, std::span<const std::int32_t> b) {
  // Pairing is by position, so segments of unequal length cannot match, and the front() calls
  // below need at least one node.
  if (a.size() != b.size() || a.empty()) return false;
  const model::NodTable& t = model::db().nod_table;
  auto at = [&](std::int32_t k) {
    const auto u = static_cast<std::size_t>(k);
    return std::pair<double, double>{t.x[u], t.y[u]};
  };
  // The largest distance of a node from the origin sets the scale of the tolerance: with nodes out
  // to 2.0 the tolerance is about 0.002. The small constant keeps it above zero when all nodes lie
  // at the origin.
  double size = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto [x1, y1] = at(a[i]);
    const auto [x2, y2] = at(b[i]);
    size = std::max({size, std::hypot(x1, y1), std::hypot(x2, y2)});
  }
  const double tol = 1e-3 * size + 1e-9;
  bool turn = true, shift = true;
  const auto [ax, ay] = at(a.front());
  const auto [bx, by] = at(b.front());
  // The first pair fixes the candidate angle and the candidate shift, and all pairs are then
  // tested against both. Example: (1,0) to (0,1) gives 90 degrees, and (2,0) to (0,2) fits that
  // turn. The shift fails there, since the offsets (-1,1) and (-2,2) differ by 1.41.
  const double turn0 = std::atan2(by, bx) - std::atan2(ay, ax);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto [x1, y1] = at(a[i]);
    const auto [x2, y2] = at(b[i]);
    const double r1 = std::hypot(x1, y1), r2 = std::hypot(x2, y2);
    // A turn about the origin keeps the radius, so differing radii rule it out whatever the angle.
    if (std::fabs(r1 - r2) > tol) turn = false;
    const double c = std::cos(turn0), s = std::sin(turn0);
    if (std::hypot(c * x1 - s * y1 - x2, s * x1 + c * y1 - y2) > tol) turn = false;
    if (std::hypot((x2 - x1) - (bx - ax), (y2 - y1) - (by - ay)) > tol) shift = false;
  }
  // One of the two mappings must hold for the whole segment; a mixture of turned and shifted pairs
  // leaves both flags false.
  return turn || shift;
}

// The working data of one stay in the stage. It is created anew on each call of fem_bcond, so the
// undo mark and the proposed kind start afresh, unlike the values in the menu state.
struct Visit {
  int problem_type = 0;
  int cosys = 0;
  int undo_mark = 0;
  int last_kind = 1;
  int locator_key = 0;
  std::vector<int> table;

  bool mechanical() const { return problem_type == kProblemMechanical; }
  bool thermal() const { return problem_type == kProblemThermal; }
  std::string_view kinds() const { return bcond_kind_list(problem_type, cosys); }

  // For mechanical problems two masks are opened in turn, the general one first and MFBCONM after
  // it; the order matters because the second is laid over the first.
  void show_menu_mask() const {
    if (thermal()) {
      msk::open_mask("MFBCONT", 0);
    } else if (problem_type == kProblemMagnetodynamic) {
      msk::open_mask(cosys == kCoordRz ? "C_MFBCOZ" : "C_MFBCON", 0);
    } else {
      msk::open_mask(cosys == kCoordRz ? "MFBCONZ" : "MFBCON", 0);
      if (mechanical()) msk::open_mask("MFBCONM", 0);
    }
  }
  // After the pointing: the mask that shows the segment keys and the value of the kind.
  void show_pick_mask() const {
    if (thermal())
      msk::open_mask("MFBCONT", 0);
    else if (problem_type == kProblemMagnetodynamic)
      msk::open_mask(cosys == kCoordRz ? "C_MFBCOZ" : "C_MFBCON", 0);
    else if (mechanical())
      msk::open_mask("MFBCONM", 0);
    else
      msk::open_mask(cosys == kCoordRz ? "MFBCONZ" : "MFBCON", 0);
  }
  // There is one undo level: a new copy replaces the one before. It has to be taken before an item
  // touches the model, otherwise UNDO would bring back a state that is already changed.
  void undo_copy() {
    store::save_wrkbuf_tmp();
    undo_mark = 1;
  }
  // Takes and edits a place in the list counted from 1 but returns the kind code counted from 0.
  // Offering 2 and accepting it gives kind 1. The field is shown, edited and shown again so that
  // the mask ends with the accepted text.
  int choose(const char* field, int offered) {
    int term = 0, status = 0, choice = offered;
    msk::mskchoice(field, msk::kEditShow, kinds(), kKindWidth, 1, choice, term, status);
    msk::mskchoice(field, msk::kEditInput, kinds(), kKindWidth, 5, choice, term, status);
    msk::mskchoice(field, msk::kEditShow, kinds(), kKindWidth, 1, choice, term, status);
    return choice - 1;
  }
  void edit_value(const char* field, float& value) {
    int term = 0, status = 0;
    msk::mskreal(field, msk::kEditShow, value, 4, term, status);
    msk::mskreal(field, msk::kEditInput, value, 4, term, status);
    msk::mskreal(field, msk::kEditShow, value, 4, term, status);
  }
  void value_input();
  bool pick_node(const char* prompt, int& node, float& x, float& y);
  // Shows the node keys at both ends of a segment, or 0 and 0 for an empty one, which tells the
  // user that the picks gave no nodes.
  void show_keys(std::span<const std::int32_t> segment) {
    int term = 0, status = 0;
    int first = segment.empty() ? 0 : segment.front();
    int last = segment.empty() ? 0 : segment.back();
    msk::mskint("FIRSTN", msk::kEditShow, first, 1, term, status);
    msk::mskint("LASTN", msk::kEditShow, last, 1, term, status);
  }
  // Ends a pick whose node lies on no usable boundary loop: reports it, adds a second message if
  // there is no mesh at all, and paints over the mark that pick_node had drawn.
  bool refuse_no_loop(float x, float y) {
    blank_line(23);
    model::message_ok(kNotBoundary);
    if (!model::band::mesh_defined()) model::message_ok(kNoMesh);
    model::draw_symbol(x, y, kBackground, kMarkSymbol);
    return false;
  }
  void external();
  void internal();
};

// Asks for the value of kind 2. Mechanical problems do not get here, since both callers return on
// their kinds 2 to 4.
void Visit::value_input() {
  BcondMenuState& s = bcond_menu_state();
  if (cosys == kCoordRz && !thermal()) {
    write_mess_at(23, 1, 12, kNotice);
    edit_value("VECPOT", s.bcond_value_re);
    if (problem_type == kProblemMagnetodynamic) edit_value("VEC_IM", s.bcond_value_im);
    blank_line(23);
  } else if (thermal()) {
    // The thermal value is kept in the second component, with the first held at zero; both are
    // later passed on together.
    s.bcond_value_re = 0.0f;
    edit_value("VECPOT", s.bcond_value_im);
  } else {
    // Outside the r-z system the stored value is 1000 times the one in the mask. A stored 5 is
    // shown as 0.005, and an input of 0.02 is stored as 20. Scaling and scaling back must stay
    // paired around the edits, or the value would drift with each visit.
    s.bcond_value_re *= kPerMm;
    s.bcond_value_im *= kPerMm;
    edit_value("VECPOT", s.bcond_value_re);
    if (problem_type == kProblemMagnetodynamic) edit_value("VEC_IM", s.bcond_value_im);
    s.bcond_value_re /= kPerMm;
    s.bcond_value_im /= kPerMm;
  }
}

// Repeats the pointing until a node is found and returns true, or returns false on the end key. A
// found node is marked in the drawing, and x and y hold its pick for a later removal of the mark.
bool Visit::pick_node(const char* prompt, int& node, float& x, float& y) {
  write_mess_at(24, 1, 4, prompt);
  for (;;) {
    int key = 0;
    {
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = 1;
      model::locate_rph(3, x, y, key, pick_r, pick_phi, pick_status);
    }
    locator_key = key;
    if (key == model::kKeyEndPicking) {
      blank_line(24);
      return false;
    }
    // Preset to a failure, so only a search that reports 0 and a positive node key ends the loop.
    int status = 1;
    model::find_ndchn_of_nod(x, y, node, status);
    if (status == 0 && node > 0) break;
    model::message_ok(kNotSelected);
  }
  model::draw_symbol(x, y, kMarkColour, kMarkSymbol);
  return true;
}

// The loop entries from place p1 to place p2 (1-based, as `index_in_list` gives them), forward
// or backward; empty when p2 comes first in the walking direction or is missing (0).
std::vector<std::int32_t> stretch(std::span<const std::int32_t> loop, int p1, int p2,
                                  bool forward) {
  std::vector<std::int32_t> out;
  const int n = static_cast<int>(loop.size());
  // Place 0 stands for a node missing from the loop, so it yields an empty segment instead of an
  // index of -1.
  if (p1 < 1 || p2 < 1 || p1 > n || p2 > n) return out;
  if (forward) {
    for (int i = p1; i <= p2; ++i) out.push_back(loop[static_cast<std::size_t>(i - 1)]);
  } else {
    // Backward still needs p1 <= p2 and only reverses the output: places 3 and 5 give entries 5,
    // 4, 3, where forward gives 3, 4, 5.
    for (int i = p2; i >= p1; --i) out.push_back(loop[static_cast<std::size_t>(i - 1)]);
  }
  return out;
}

// Sets a condition along one picked segment, or along two for the periodic kinds 3 and 4. Nothing
// is written to the nodes until the final call, so each return before it leaves the conditions as
// they were.
void Visit::external() {
  BcondMenuState& s = bcond_menu_state();
  undo_copy();
  const int kind = choose("BNDCND", last_kind + 1);
  last_kind = kind;
  // These mechanical entries, constant displacement and the two periods, end the item without any
  // input.
  if (mechanical() && kind >= 2 && kind <= 4) return;
  switch (kind) {
    case 0: set_action("BC: no cons"); break;
    case 1: set_action("BC: VP = 0"); break;
    case 2:
      set_action("BC: VP const");
      value_input();
      break;
    case 3: set_action("BC: neg. period"); break;
    case 4: set_action("BC: pos. period"); break;
    case 5: set_action(mechanical() ? "BC:X CONST" : "BC:VP given"); break;
    case 6:
      if (mechanical()) set_action("BC:Y CONST");
      break;
    default: break;
  }
  write_mess_at(23, 1, 5, " Define segment(s) with the boundary condition:");
  // With this flag the segment follows the node chains between the two picks and the first node
  // need not lie on a boundary loop. Otherwise it is cut out of the loop found from the first
  // node.
  const bool chain_path = mechanical() || thermal() || kind > 5;
  int n1 = 0, n2 = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!pick_node(" - Select 1st node of 1st segment:", n1, x1, y1)) {
    model::draw_symbol(x1, y1, kBackground, kMarkSymbol);
    return;
  }
  const int loop_status = model::boundary_node_list(n1, s.bcond_boundary_list);
  // The cut comes before the place search, so a node beyond the limit counts as not in the loop.
  if (s.bcond_boundary_list.size() > kMaxBoundaryNodes) s.bcond_boundary_list.resize(kMaxBoundaryNodes);
  int p1 = 0;
  const bool in_loop = model::index_in_list(s.bcond_boundary_list, n1, p1) == 0;
  if ((loop_status == 41 || loop_status == 42 || !in_loop) && !chain_path) {
    refuse_no_loop(x1, y1);
    return;
  }
  if (!pick_node(" - Select 2nd node of 1st segment:", n2, x2, y2)) return;
  int p2 = 0;
  // A second node outside the loop gets place 0, which makes the stretch empty, and the item then
  // ends further down without setting anything.
  if (model::index_in_list(s.bcond_boundary_list, n2, p2) != 0) p2 = 0;
  blank_line(24);
  show_pick_mask();
  if (chain_path)
    model::ndchn_nodes_ordered(n1, n2, s.bcond_segment_1);
  else
    s.bcond_segment_1 = stretch(s.bcond_boundary_list, p1, p2, true);
  show_keys(s.bcond_segment_1);
  s.bcond_segment_2.clear();
  if (kind == 3 || kind == 4) {
    int m1 = 0, m2 = 0;
    float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    if (!pick_node(" - Select 1st node of 2nd segment:", m1, u1, v1)) return;
    std::vector<std::int32_t> loop2;
    const int st2 = model::boundary_node_list(m1, loop2);
    int q1 = 0;
    if (st2 == 41 || st2 == 42 || model::index_in_list(loop2, m1, q1) != 0) {
      refuse_no_loop(u1, v1);
      return;
    }
    blank_line(24);
    if (!pick_node(" - Select 2nd node of 2nd segment:", m2, u2, v2)) return;
    int q2 = 0;
    if (model::index_in_list(loop2, m2, q2) != 0) q2 = 0;
    blank_line(23);
    blank_line(24);
    show_pick_mask();
    // Two facing sides are passed in opposite directions when walking round one loop, so the
    // second segment is listed backward to bring partners to the same position. With places 10 and
    // 12 picked, the order is 12, 11, 10, and node 12 is paired with the first node of segment 1.
    s.bcond_segment_2 = stretch(loop2, q1, q2, false);
    show_keys(s.bcond_segment_2);
    // Two empty segments (second picks before the first ones) set nothing and say nothing.
    if (s.bcond_segment_1.empty() && s.bcond_segment_2.empty()) return;
    // The length is compared first, then the geometry; a refused pair of segments leaves the nodes
    // without the new condition.
    if (s.bcond_segment_1.size() != s.bcond_segment_2.size() ||
        !pairs_map(s.bcond_segment_1, s.bcond_segment_2)) {
      model::message_ok(kUnequal);
      return;
    }
  }
  blank_line(23);
  if (s.bcond_segment_1.empty()) return;
  // Kinds without a period pass an empty partner list and the count 0.
  const std::span<const std::int32_t> partners =
      kind == 3 || kind == 4 ? std::span<const std::int32_t>(s.bcond_segment_2)
                             : std::span<const std::int32_t>();
  model::set_nccond_nodes(kind, s.bcond_segment_1, partners, static_cast<int>(partners.size()),
                          s.bcond_value_re, s.bcond_value_im);
}

// Sets a condition on the nodes of a region outlined by a polygon. Kinds 0 to 2 are accepted, and
// for mechanical problems also 5 and 6, the displacements fixed in one direction.
void Visit::internal() {
  BcondMenuState& s = bcond_menu_state();
  undo_copy();
  last_kind = 1;
  set_action("BC: Internal");
  const int kind = mechanical() ? choose("BNDCND", 2) : choose("BNDINT", 2);
  last_kind = kind;
  if (mechanical() && kind >= 2 && kind <= 4) return;
  if (kind == 2) {
    value_input();
  } else {
    // Clears only the value fields in the mask; the stored values stay and are offered again the
    // next time kind 2 is chosen.
    int term = 0, status = 0;
    float none = 0;
    msk::mskreal("VECPOT", msk::kEditClear, none, 0, term, status);
    if (problem_type == kProblemMagnetodynamic)
      msk::mskreal("VEC_IM", msk::kEditClear, none, 0, term, status);
  }
  if (!(kind >= 0 && kind <= 2) && !(mechanical() && (kind == 5 || kind == 6))) return;
  write_mess_at(23, 1, 5, " Select the region with nodes: ");
  // The buffers get their full length first because points are entered by index while n counts
  // them; they are cut down to n after the input.
  s.bcond_region_x.assign(kPolylineCapacity, 0.0f);
  s.bcond_region_y.assign(kPolylineCapacity, 0.0f);
  int n = 0;
  for (;;) {
    float x = 0, y = 0;
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(-3, x, y, key, pick_r, pick_phi, pick_status);
    locator_key = key;
    // The end key is passed on as well before the loop stops, so the polyline code sees the
    // closing event.
    add_polyline_pnt(n, x, y, s.bcond_region_x, s.bcond_region_y, 1, key, 0, -1, 0.0f);
    if (key == model::kKeyEndPicking) break;
  }
  blank_line(23);
  show_pick_mask();
  s.bcond_region_x.resize(static_cast<std::size_t>(n));
  s.bcond_region_y.resize(static_cast<std::size_t>(n));
  // Fewer than three corners enclose no area, so such an input changes nothing.
  if (n >= 3)
    model::set_bcond_interval_nodes(kind, s.bcond_value_re, s.bcond_value_im, s.bcond_region_x,
                                    s.bcond_region_y);
}

}  // namespace bcond_menu_detail

BcondMenuState& bcond_menu_state() { return *state().ui.bcond_menu; }

// The thermal list does not depend on the coordinate system. A mechanical problem gets the x/y
// texts only in the Cartesian system and the r/phi texts in all others. The returned view refers
// to constants and stays valid.
std::string_view bcond_kind_list(int problem_type, int coord_system) {
  using namespace bcond_menu_detail;  // NOLINT(google-build-using-namespace)
  if (problem_type == kProblemThermal) return kThermalKinds;
  if (problem_type == kProblemMechanical)
    return coord_system == kCoordCartesian ? kMechKindsXy : kMechKindsRphi;
  return kMagneticKinds;
}

void fem_bcond() {
  using namespace bcond_menu_detail;  // NOLINT(google-build-using-namespace)
  // Must be taken before the first item runs, since QUIT goes back to exactly this state.
  const store::StageEntryCopy entry;
  const int graphics = model::graphics_on();
  Visit visit;
  visit.cosys = control().coord_system;
  // Shared by all exits: clears the action text and puts back the graphics switch as it was on
  // entry.
  auto leave = [&] {
    set_action("");
    grf::view().graphics_on = graphics;
  };
  int stop = 0;
  // The stage needs closed node chains; with a nonzero result it ends before any mask is opened.
  model::check_nc_closed(stop);
  if (stop != 0) {
    leave();
    return;
  }
  visit.problem_type = model::get_prob_type();
  int item = kExternal;
  for (;;) {
    visit.show_menu_mask();
    // Runs once after an item that pointed in the drawing. The key is then reset, so items without
    // pointing skip this call.
    if (visit.locator_key != 0) {
      float x = 0, y = 0;
      int key = 0;
      {
        float pick_r = 0.0f, pick_phi = 0.0f;
        int pick_status = 1;
        model::locate_rph(40, x, y, key, pick_r, pick_phi, pick_status);
      }
      visit.locator_key = 0;
    }
    msk::mskmenu_display(kItemCount, kItems, visit.table);
    blank_line(24);
    int term = 0;
    msk::mskmenu(kItemCount, kItems, visit.table, kHighlightWidth, kHighlightAttr, item, term);
    // An item number outside 1 to 9 falls back to the external item. The variable survives the
    // loop, so the menu proposes the item used last.
    if (item < 1 || item > kItemCount) item = kExternal;
    switch (item) {
      case kInternal: visit.internal(); break;
      case kInfinite:
        // Not offered for mechanical and thermal problems: there the item does nothing and keeps
        // the earlier undo copy.
        if (!visit.mechanical() && !visit.thermal()) {
          visit.undo_copy();
          model::def_bcond_inf_layer();
        }
        break;
      case kReset:
        visit.undo_copy();
        model::del_all_bcond();
        model::del_infinite_bcond();
        break;
      case kUndo:
        // The mark allows one restore per copy; a second UNDO in a row does nothing until another
        // item has made a new copy.
        if (visit.undo_mark == 1) {
          store::rest_wrkbuf_tmp();
          visit.undo_mark = 0;
        }
        break;
      case kClear: model::redraw_pictures(); break;
      case kDisplay:
        visit.undo_copy();
        grf::bcond_colour() = 1;
        model::draw_bcond_nodes(grf::bcond_colour());
        break;
      case kQuit:
        // This visit's changes go; what earlier stages left unsaved stays.
        entry.restore();
        leave();
        return;
      case kSave:
        store::save_wrkbuf();
        store::save_par();
        // The conditions may have changed, so mechanical results computed earlier no longer count
        // as valid.
        model::mech_state().results_valid = 0;
        leave();
        return;
      default: visit.external(); break;
    }
  }
}

}  // namespace quelm::ui
