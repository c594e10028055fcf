/*
 * Turns one pointer event into a change of the winding being built: it takes the last area back,
 * or finds the superelement and makes it a new coil side (series) or part of the current one
 * (parallel). Progress is split between the caller's WdgPickArgs and the pick state of the
 * windings, which holds the current coil side and the last answers. Both must be carried unchanged
 * from one event to the next. Database lists, record fields and the drawing are updated together
 * at each step.
 */
#include "model/windings/wdg_region_pick.h"

#include <cstdlib>
#include <string>

#include "base/messages.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/point_search.h"
#include "model/draw/se_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/windings/wdg_edit_services.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace wdg_region_pick_detail {

constexpr int kBoxOk = 4;
constexpr int kBoxNoYes = 1;
constexpr int kFill = 1;
constexpr const char* kNoMesh = " No mesh at pointer location";
constexpr const char* kDataError = "Data error: Goto Mesh: Delete Mesh, Define Mesh new";
constexpr const char* kInWinding = "Region belongs to a winding, try next or delete";
constexpr const char* kAllSeries = "Connect all following winding parts in series ? ";
constexpr const char* kSeriesOrParallel = "Connect in series or parallel to preceeding area";
// Two labels, each padded to kConnectionWidth characters; their order matches kConnectParallel = 1
// and kConnectSeries = 2.
constexpr const char* kConnections = "   parallel       series    ";
constexpr int kConnectionWidth = 14;

void box(const char* text) {
  int answer = 1;
  message_n_unless_script(text, kBoxOk, answer);
}

// Undoes the latest area. area_sr holds one entry per area, so the count and the list shrink
// together.
void take_back(WdgPickArgs& a) {
  if (a.areas > 1) {
    const int sr = a.area_sr[static_cast<std::size_t>(a.areas - 1)];
    std::vector<std::int32_t> ses;
    int key = sr;
    get_sr_se(kByKey, key, ses);
    // Painting in the background colour wipes the region from the picture; the records are changed
    // by del_sr_from_wb.
    for (std::int32_t se : ses) draw_se_fill(kByKey, se, grf::view().background_colour, 0);
    // An area joined in parallel shares the coil side of the area before: once that coil side
    // is out of the winding, taking back the earlier area finds it out already (status 2).
    int status = 0;
    std::string message;
    del_sr_from_wb(sr, a.winding, status, message);
    if (a.winding == 0) {
      // Its last coil side gone, the winding went with it: the next pick starts a new one.
      a.areas = 0;
      a.area_sr.clear();
      windings().pick.coil_side = 0;
      return;
    }
    --a.areas;
    a.area_sr.resize(static_cast<std::size_t>(a.areas));
    // The next parallel area must join the coil side that is now last: after areas in subregions 7
    // and 9, taking back 9 makes 7 current again.
    windings().pick.coil_side = a.area_sr.back();
  } else if (a.areas == 1) {
    // With a single area left the whole winding is dissolved, and the zeros below make the next
    // pick start afresh.
    del_coil_sides(a.winding);
    a.areas = 0;
    a.area_sr.clear();
    a.winding = 0;
    windings().pick.coil_side = 0;
  } else {
    box(kNoMesh);
  }
}

// The coil side gets the winding, the direction +1, wire-and-current kind and the turns.
void join_winding(int sr, const WdgPickArgs& a) {
  change_sr(sr, [&](SrFields& f) {
    f.wbkey = a.winding;
    f.type = kWdgWiresCurrent;
    f.curdir = 1;
    f.nturns = a.sr_turns;
  });
}

// Sets the stored colour as well as the picture, so that a later redraw from the records shows the
// same.
void colour_superelements(int sr, int colour) {
  std::vector<std::int32_t> ses;
  int key = sr;
  get_sr_se(kByKey, key, ses);
  for (std::int32_t se : ses) {
    change_se(se, [&](SeFields& f) { f.col = colour; });
    draw_se_fill(kByKey, se, colour, kFill);
  }
}

}  // namespace wdg_region_pick_detail

namespace rp = wdg_region_pick_detail;

void pick_wdg_region(float x, float y, int key_code, WdgPickArgs& a) {
  if (key_code == kKeyEndPicking) return;
  WdgPickState& st = windings().pick;
  // A new winding starts with the default answers, so those given for the winding before do not
  // carry over.
  if (a.winding == 0) {
    st.connection = kConnectSeries;
    st.all_series = 1;
  }
  // Tested before the search, so taking back works wherever the pointer is.
  if (key_code == 0) {
    rp::take_back(a);
    return;
  }
  int se = 0, found = 0;
  find_se_at_xy(x, y, se, found);
  if (found != 0) return rp::box(rp::kNoMesh);
  if (se == 0) return rp::box(rp::kDataError);
  int se_key = std::abs(se), sr = 0, wb = 0;
  // sr can come back as 0 for a superelement without subregion; the series branch creates one
  // then.
  get_upkeys_se(kByKey, se_key, sr, wb);
  if (wb != 0) {
    rp::box(rp::kInWinding);
    a.winding = 0;
    return;
  }

  int mode = kConnectSeries;
  // areas is still the count before this pick, so the question comes with the second area only.
  // Answer 1 is No and 2 is Yes; No keeps all_series at 1, which brings up the question below for
  // this and every later area.
  if (a.winding != 0 && a.areas == 1) {
    int answer = 2;  // Yes proposed
    message_n(rp::kAllSeries, rp::kBoxNoYes, answer);
    st.all_series = answer;
  }
  if (a.winding != 0 && a.areas >= 1 && st.all_series == 1) {
    // The previous answer is offered as the default and the new one is kept for the next area.
    mode = st.connection;
    input_num4(rp::kSeriesOrParallel, 2, rp::kConnections, rp::kConnectionWidth, mode);
    st.connection = mode;
  }
  // An area that would join no coil side starts one.
  if (st.coil_side == 0 || a.winding == 0) mode = kConnectSeries;

  // Counted only after all refusals, so a refused pick adds no area.
  ++a.areas;
  if (a.winding == 0) {
    nxt_wbkey(a.winding);
    WbFields w;
    w.col = a.colour;
    w.name = std::string(a.name);
    w.nturns = a.wb_turns;
    writ_wb(a.winding, w);
  }
  write_mess_at(22, 1, -75, "");

  if (mode == kConnectParallel) {
    // The move changes the lists of the subregions; the superelement's own srkey is set separately
    // just below, and the two must agree.
    move_se_to_sr(sr, st.coil_side, se_key);
    change_se(se_key, [&](SeFields& f) {
      f.srkey = st.coil_side;
      f.col = a.colour;
    });
    rp::join_winding(st.coil_side, a);
    draw_se_fill(kByKey, se_key, a.colour, rp::kFill);
    // The shared key is entered once more, so a series area in subregion 5 followed by a parallel
    // one gives area_sr = {5, 5} and areas = 2.
    a.area_sr.push_back(st.coil_side);
  } else {
    if (sr == 0) {
      nxt_srkey(sr);
      SrFields s;
      s.col = a.colour;
      s.name = "    ";
      writ_sr(sr, s);
      add_se_to_sr(sr, se_key);
      change_se(se_key, [&](SeFields& f) { f.srkey = sr; });
    }
    add_sr_to_wb(a.winding, sr);
    change_sr(sr, [&](SrFields& f) { f.nturns = a.sr_turns; });
    // The entire subregion becomes the coil side, so all its superelements take the colour, not
    // just the one picked.
    rp::colour_superelements(sr, a.colour);
    st.coil_side = sr;
    a.area_sr.push_back(sr);
    SrFields s;
    int key = sr;
    read_sr(kByKey, key, s);
    if (s.wbkey == 0) {
      rp::join_winding(sr, a);
    } else {
      rp::box(rp::kInWinding);
    }
  }
  write_mess_at(22, 1, -75, "");
  write_mess_at(23, 1, -75, "");
}

}  // namespace quelm::model
