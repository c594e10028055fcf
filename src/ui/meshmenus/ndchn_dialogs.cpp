/*
 * Turns picked points into node chains, with the parameters asked in panels and shown in the mask.
 * The three define functions first save the temporary work buffer, which the menu's UNDO restores,
 * then ask their parameters and loop on pick until the full stop. NdchnSettings belongs to the
 * caller and carries values from one dialog to the next, so select_geometry_area must have filled
 * s.area before define_on_geometry can use it. Choices are entry numbers of one shared list, and a
 * base is subtracted to get the codes that the chain builders take.
 */
#include "ui/meshmenus/ndchn_dialogs.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/cad/ndchn_two_point_builder.h"
#include "model/chains/ndchn_state.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/locator.h"
#include "model/draw/logged_inputs.h"
#include "model/draw/log_readers.h"
#include "model/draw/message_boxes.h"
#include "model/draw/value_panels.h"
#include "model/geometry/construction_helpers.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/input_log.h"
#include "msk/mask_front.h"
#include "msk/msk_state.h"
#include "store/buffers/work_buffer_tmp.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace ndchn_dialogs_detail {

constexpr const char* kMask = "MFNDCHN";
// Cut into fields of kEntryWidth characters, so the position of a text is its entry number: "
// SQUARE   " fills characters 20 to 29 and is entry 3. A text of another length would shift all
// entries behind it.
constexpr std::string_view kDistributions =
    " SET POS.  EQUIDIST  SQUARE    EXPONENT  DENSE END DENSE BEG DENSE     2 POINTS  POLYLINE ";
constexpr int kEntryWidth = 10;
constexpr int kDenseBegin = 6;
constexpr int kTwoPointsEntry = 8;
// The extra 0.1 percent keeps an exact half circle, whose computed angle may round to slightly
// over pi, from raising the 180 degree question.
constexpr float kHalfTurnLimit = 3.1447344f;  // pi * 1.001
constexpr float kRadiusTolerance = 1e-6f;

void row23(std::string_view text) { write_mess_at(23, 1, 1, text); }
void row24(std::string_view text) { write_mess_at(24, 3, 1, text); }
void clear23() { write_mess_at(23, 1, -80, " "); }
void clear24() { write_mess_at(24, 3, -75, " "); }

bool replaying() { return state().msk.masks->log_replaying; }
bool writing() { return state().msk.masks->log_writing; }

// One choice of the entries first..last: from the log while one is replayed, else in the choice
// panel (which records it while a log is written).
void choose(std::string_view field, std::string_view title, int first, int last, int& value,
            bool small = false) {
  // The replay flag is tested again after the read: if the replay is over by then, the choice is
  // asked in the panel instead. A logged value outside first..last becomes first.
  if (replaying()) {
    std::string name(field);
    model::read_log_int(name, value, 6);
    if (replaying()) {
      if (value < first || value > last) value = first;
      return;
    }
  }
  model::choice_panel_gr(false, writing(), field, title, kDistributions, kEntryWidth, first, last,
                         value, 1, small);
}

void show_choice(const char* field, int value) {
  int term = 0, status = 0;
  msk::mskchoice(field, msk::kEditShow, kDistributions, kEntryWidth, 1, value, term, status);
}
void show_int(const char* field, int value) {
  int term = 0, status = 0;
  msk::mskint(field, msk::kEditShow, value, 1, term, status);
}
void show_real(const char* field, float value) {
  int term = 0, status = 0;
  msk::mskreal(field, msk::kEditShow, value, 1, term, status);
}

// One point of the locator in `mode`; false at the full stop.
bool pick(int mode, float& x, float& y) {
  // Any key but kLocEnd counts as a point. The polar coordinates of the locator are dropped, since
  // the callers work with x and y.
  int key = 0, status = 1;
  float r = 0.0f, phi = 0.0f;
  model::locate_rph(mode, x, y, key, r, phi, status);
  return key != model::kLocEnd;
}

// The chain from (x1, y1) to (x2, y2) about the centre (xc, yc) with the settings.
void build_chain(float x1, float y1, float x2, float y2, float xc, float yc, bool ccw,
                 NdchnSettings& s) {
  // A chain needs its two end nodes, so a smaller count is raised to 2. This is done on a copy,
  // and s.nodes stays as entered.
  int n = std::max(s.nodes, 2), status = 0;
  float r1 = 0, r2 = 0, phi1 = 0, phi2 = 0, step = 0.0f;
  // The ends are passed relative to the centre and the centre itself separately; with the centre
  // at (0, 0) they pass unchanged. The list entries 2..4 become the distribution codes 1..3.
  model::ndchn_between_points(x1 - xc, y1 - yc, x2 - xc, y2 - yc, xc, yc, s.function_type - 1,
                              s.density_mode, n, s.delta, r1, r2, phi1, phi2, 1, status, step,
                              1.0f, ccw ? 1 : 0, 1);
  if (status == model::kChainTooShort)
    write_mess_row("Distance between points less Pick-distance,Input error or use Zoom ");
}

}  // namespace ndchn_dialogs_detail

float skin_depth_mm(float frequency, float conductivity, float mu_r) {
  constexpr float kPi = 3.1415927f;
  // With 50 Hz, 5.8e7 S/m and mu_r 1 the root is about 0.0187 and the result about 9.35 mm. The
  // three arguments must be positive; define_free_line sees to that before it calls.
  return 500.0f * std::sqrt(1e7f / (mu_r * frequency * kPi * kPi * conductivity));
}

void define_free_line(NdchnSettings& s) {
  using namespace ndchn_dialogs_detail;  // NOLINT(google-build-using-namespace)
  store::save_wrkbuf_tmp();
  model::NdchnMenuDefaults& defaults = model::ndchn_state().menu_defaults;
  // The node count starts from the menu defaults and not from the last dialog's settings, because
  // the skin-depth branch uses s.nodes for nodes per skin depth.
  s.nodes = defaults.nodes;
  state().grf.disp_panel->after_bar = 0;
  msk::open_mask(kMask, 0);
  row23(" Define node-chain along straight line: ");
  row24("Select input mode with <T-bar>, activate with <return>      ");
  if (!replaying())
    model::choice_panel_gr(false, false, "FMODEF", "Type", kDistributions, kEntryWidth, 2, 4,
                           s.function_type, 0);
  choose("FMODEF", "Type", kFunctionEquidistant, kFunctionExponent, s.function_type);
  // The equidistant branch does not ask for the density, so it leaves with this start value, entry
  // 6, which becomes density mode 2.
  int density = kDenseBegin;
  if (s.function_type == kFunctionEquidistant) {
    model::input_int_gr("NUMND", "No Nodes:", s.nodes, 1, model::PanelKind::Large);
  } else if (s.function_type == kFunctionSquare) {
    choose("MODE", "Type", 5, 7, density);
    model::input_int_gr("NUMND", "No Nodes:", s.nodes, 1, model::PanelKind::Large);
  } else {
    model::input_real_gr("FRENCY", "Freq.", s.frequency, 1);
    if (s.frequency > 0.0f) {
      // A reference to the shared default: the conductivity entered here is the start value of the
      // next call, even in a later visit to the menu.
      float& sigma = model::ndchn_state().default_conductivity;
      model::input_real_gr("CONDUC", "Cond.", sigma, 1);
      // Together with the limit on mu_r below and the frequency test above, this keeps the divisor
      // in skin_depth_mm above zero.
      if (sigma < 1.0f) sigma = 1.0f;
      model::input_real_gr("FEPERM", "mue_r", s.mu_r, 1);
      if (s.mu_r < 1.0f) s.mu_r = 1.0f;
      float delta_mm = skin_depth_mm(s.frequency, sigma, s.mu_r);
      // The computed depth is just a proposal that the user may overwrite. The panel works in
      // millimetres and the settings in metres, so 9.35 is stored as 0.00935.
      model::input_real_gr("DELTA", "delta(mm)", delta_mm, 1);
      s.delta = delta_mm / 1000.0f;
      s.nodes = 3;
      choose("MODE", "Type", 5, 7, density, true);
      model::input_int_gr("NUMND", "Nodes/d", s.nodes, 1);
    } else {
      // Without a frequency there is no skin depth: the chain is equidistant.
      s.function_type = kFunctionEquidistant;
      s.nodes = 2;
      choose("MODE", "Type", 5, 7, density);
      model::input_int_gr("NUMND", "No Nodes:", s.nodes, 1, model::PanelKind::Large);
    }
  }
  // A negative count is taken by its size, -5 as 5. Zero passes here and is raised to 2 in
  // build_chain.
  s.nodes = std::abs(s.nodes);
  // The entries 5, 6 and 7 become the modes 1 (dense end), 2 (dense begin) and 3 (both).
  s.density_mode = density - kDensityEntryBase;
  show_choice("FMODEF", s.function_type);
  if (s.function_type == kFunctionEquidistant) {
    show_int("NUMND", s.nodes);
  } else if (s.function_type == kFunctionSquare) {
    show_choice("MODE", density);
    show_int("NUMND", s.nodes);
  } else {
    show_real("FRENCY", s.frequency);
    show_real("CONDUC", model::ndchn_state().default_conductivity);
    show_real("FEPERM", s.mu_r);
    show_real("DELTA", 1000.0f * s.delta);
    show_choice("MODE", density);
  }
  row24("Select two end nodes with <pointer>, activate with left M-button: ");
  set_action("Define NC lines");
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Points are taken in separate pairs: the loop picks the end point at its top and a new start
  // point at its bottom. A full stop at the end point drops the start point already picked.
  bool more = pick(-5, x1, y1);
  clear23();
  clear24();
  while (more) {
    if (!pick(-5, x2, y2)) break;
    float r1 = 0, r2 = 0, phi1 = 0, phi2 = 0, span = 0;
    int arc = 0;
    // The arc check gets copies, because a second check may need them shifted to another centre
    // while build_chain still needs the picked coordinates.
    float ax = x1, ay = y1, bx = x2, by = y2;
    ndchn_arc_check(ax, ay, bx, by, r1, r2, phi1, phi2, arc, span);
    float xc = 0.0f, yc = 0.0f;
    const int system = control().coord_system;
    int answer = kAnswerYes;
    model::message_n(" Node-Chains on a Circle ?", 1, answer);
    bool build = true, ccw = false;
    if (answer == kAnswerNo) {
      // A straight chain for this pair only.
      control().coord_system = kCoordCartesian;
    } else {
      // Ends at equal distance from the origin, such as (3, 4) and (0, 5), lie on a circle about
      // it and keep the centre (0, 0). Otherwise a third point fixes the circle, and the arc check
      // is repeated about its centre. A full stop at the third pick leaves the centre at the
      // origin and the first check's result in force.
      if (std::fabs(std::hypot(x1, y1) - std::hypot(x2, y2)) > kRadiusTolerance) {
        int ok = 1;
        model::message_n("Please select a point on arc between previously selected points.", 4, ok);
        float x3 = 0, y3 = 0;
        if (pick(-5, x3, y3)) {
          model::circle_center_three_pts(x1, y1, x3, y3, x2, y2, xc, yc);
          ax = x1 - xc;
          ay = y1 - yc;
          bx = x2 - xc;
          by = y2 - yc;
          ndchn_arc_check(ax, ay, bx, by, r1, r2, phi1, phi2, arc, span);
        }
      }
      ccw = arc != 0;
      // Answering No here skips this pair, and the loop goes on with the next one.
      if (span > kHalfTurnLimit) {
        int again = kAnswerYes;
        model::message_n(" Angle greater 180 degrees !Generate ? YES/NO", 1, again);
        build = again == kAnswerYes;
      }
    }
    if (build) build_chain(x1, y1, x2, y2, xc, yc, ccw, s);
    // Puts back the system that a straight chain switched to Cartesian. It has to follow
    // build_chain, which runs under the switched system, and precede the next pick.
    control().coord_system = system;
    if (!pick(-5, x1, y1)) break;
  }
  grf::g_flush();
  defaults.nodes = s.nodes;
  clear23();
  clear24();
  model::choice_panel_gr(false, false, "FMODEF", "Type", kDistributions, kEntryWidth, 2, 4,
                         s.function_type, 0);
}

void define_free_points(NdchnSettings& s) {
  using namespace ndchn_dialogs_detail;  // NOLINT(google-build-using-namespace)
  store::save_wrkbuf_tmp();
  // The free chains are equidistant and dense at their end; the settings stay so for the items
  // after this one (DEF_NC keeps the density mode of every distribution but the square one).
  s.density_mode = 1;
  s.function_type = kFunctionEquidistant;
  row23(" Define node-chain free:");
  row24("Select nodes with <pointer>, activate with left M-button, exit with < . >:");
  set_action("Define NC poly");
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool more = pick(-5, x1, y1);
  if (more) {
    more = pick(5, x2, y2);
    model::draw_symbol(x1, y1, grf::view().background_colour, 3);
  }
  while (more) {
    float r1 = 0, phi1 = 0, r2 = 0, phi2 = 0;
    int status = 0;
    // A point refused as too close does not become the previous one.
    def_ndchn_2pts_geom(x1, y1, x2, y2, 1, r1, r2, phi1, phi2, status);
    // The loop does not copy the new point into x1, y1 itself: the next chain starts from whatever
    // the call above left there.
    more = pick(5, x2, y2);
  }
  grf::g_flush();
  clear23();
  clear24();
}

bool select_geometry_area(NdchnSettings& s) {
  using namespace ndchn_dialogs_detail;  // NOLINT(google-build-using-namespace)
  clear23();
  clear24();
  row23(" Select area with <pointer>, activate with left M-button:");
  set_action("Select NC area");
  float x = 0, y = 0;
  pick(-100, x, y);
  // A full stop returns before s.area is touched, so an area selected earlier stays valid. A
  // failed search below, in contrast, clears area_selected.
  if (!pick(6, x, y)) return false;
  int status = 0;
  std::string message;
  ndchn_polyline_mode(1, x, y, s.area, status, message);
  s.area_selected = status == 0;
  clear23();
  return s.area_selected;
}

bool define_on_geometry(NdchnSettings& s) {
  using namespace ndchn_dialogs_detail;  // NOLINT(google-build-using-namespace)
  store::save_wrkbuf_tmp();
  state().grf.disp_panel->after_bar = 0;
  if (!s.area_selected) {
    clear24();
    write_mess(" Define geometry area first !!");
    return false;
  }
  msk::open_mask(kMask, 0);
  row23(" Define node-chain on geometry: ");
  row24("Select input mode with <T-bar>, activate with <return>      ");
  s.function_type = kFunctionEquidistant;
  choose("FMODEF", "Type:", kFunctionEquidistant, kFunctionExponent, s.function_type);
  show_choice("FMODE", s.function_type);
  model::input_int_gr("NUMND", "No Nodes:", s.nodes, 1, model::PanelKind::Large);
  s.nodes = std::abs(s.nodes);
  // Counts of 0 and 1, and -1 after the line above, become 2, the two ends of a chain.
  if (s.nodes <= 1) s.nodes = 2;
  show_int("NUMND", s.nodes);
  if (s.function_type == kFunctionSquare) {
    int density = kDenseBegin;
    choose("MODE", "Type", 5, 7, density);
    show_choice("MODE", density);
    s.density_mode = density - kDensityEntryBase;
  }
  int pick_entry = kTwoPointsEntry;
  choose("PMODE", "Pick", 8, 9, pick_entry);
  show_choice("PMODE", pick_entry);
  clear24();
  // Entry 8 becomes 1, the user picks both ends; entry 9 becomes 2, the end comes from the
  // outline.
  s.pick_mode = pick_entry - kPickEntryBase;
  row24("Select line with <pointer>, activate with left M-button:");
  set_action("Define on area");
  // The polyline calls below share this record, so the settings must be in it before the loop. The
  // reference length is not asked here: it is the delta that define_free_line last set, in metres.
  NdchnMenuData& a = s.area;
  a.dist_type = s.function_type - 1;
  a.side = s.density_mode;
  a.merge = s.pick_mode;
  a.n = s.nodes;
  a.ref_len = s.delta;
  float x = 0, y = 0;
  bool more = pick(5, x, y);
  auto vertex_key = [&a]() {
    // last_index counts from 1, so 3 reads vertices[2]. An index outside the outline gives the key
    // 0.
    const int i = a.last_index;
    return i >= 1 && i <= static_cast<int>(a.vertices.size())
               ? a.vertices[static_cast<std::size_t>(i - 1)].key
               : 0;
  };
  while (more) {
    int status = 0;
    std::string message;
    // Mode 2 looks up a picked point on the outline, mode 3 finds the end in polyline mode, and
    // mode 4 builds the chain from the begin and end stored in the record. A failed lookup drops
    // the pair and starts again with a new first point.
    ndchn_polyline_mode(2, x, y, a, status, message);
    if (status != 0) {
      more = pick(5, x, y);
      continue;
    }
    a.bx = x;
    a.by = y;
    // Must be read before the end point is looked up, since that lookup uses the same last_index.
    a.bkey = vertex_key();
    a.bidx = a.last_index - 1;
    float x2 = x, y2 = y;
    if (s.pick_mode == 1) {
      if (!pick(5, x2, y2)) break;
      ndchn_polyline_mode(2, x2, y2, a, status, message);
    } else {
      ndchn_polyline_mode(3, x2, y2, a, status, message);
    }
    if (status != 0) {
      more = pick(5, x, y);
      continue;
    }
    a.ex = x2;
    a.ey = y2;
    a.ekey = vertex_key();
    // Set again for each chain, so that a count altered by an earlier call does not carry over.
    a.n = s.nodes;
    ndchn_polyline_mode(4, x2, y2, a, status, message);
    more = pick(5, x, y);
    grf::g_flush();
  }
  model::choice_panel_gr(false, false, "FMODEF", "Type", kDistributions, kEntryWidth, 2, 4,
                         s.function_type, 0);
  clear23();
  return true;
}

}  // namespace quelm::ui
