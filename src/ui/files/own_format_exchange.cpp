#include "ui/files/own_format_exchange.h"

#include <array>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/cad/cad_extent.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/db/db_access.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/geometry/polygon_tests.h"
#include "model/chains/chain_limits.h"
#include "model/geometry/window_extent.h"
#include "ui/geometry_pick.h"
#include "ui/polyline_input.h"

namespace quelm::ui {

namespace {

// Files are in millimetres. The writers divide the metres by this factor, the readers multiply
// by it: a file written and read back gives the model's points again (but for about 2 % of
// them one unit in the last place off; times 1000 on writing moves more than half of them),
// at the price of figures such as 9.99999905 for a point at 10 mm.
constexpr float kMillimetre = 0.001f;
constexpr float kExchangePickDistance = 0.001f;
constexpr int kTitleLength = 40;
constexpr int kMaxChainNodes = 20000;
constexpr int kMaxRangePoints = 10000;
constexpr int kChoiceRange = 6;  // all chains, inside, outside
constexpr int kRangeLocator = -6;
constexpr int kGeomPickMode = 8;
constexpr int kStoreFine = 0;

const std::string kStars(56, '*');
constexpr const char* kNchHeading = "***        NODE-CHAINS FILE IN QUELM OWN FORMAT      ***";
constexpr const char* kGeoHeading = "***         GEOMETRY FILE IN QUELM OWN FORMAT        ***";

// The pick distance of the exchange while it runs.
class PickDistance {
 public:
  PickDistance() : kept_(grf::view().max_dist) { grf::view().max_dist = kExchangePickDistance; }
  ~PickDistance() { grf::view().max_dist = kept_; }
  PickDistance(const PickDistance&) = delete;
  PickDistance& operator=(const PickDistance&) = delete;

 private:
  float kept_;
};

void write_heading(int unit, const char* heading, const std::string& title) {
  std::string t = title.substr(0, std::min<std::size_t>(title.size(), kTitleLength));
  t.resize(kTitleLength, ' ');
  io::write_fmt(unit, "(A)", kStars);
  io::write_fmt(unit, "(A)", heading);
  io::write_fmt(unit, "(A)", kStars);
  io::write_fmt(unit, "(A)", "TITLE OF PROBLEM : " + t);
}

// Skips the four title lines; 0, or the number of the line that did not read.
int skip_heading(int unit) {
  for (int k = 0; k < 4; ++k) {
    std::string line;
    if (io::read_fmt(unit, "(A)", io::text_ref(line, 80)) != io::kIostatOk) return k + 1;
  }
  return 0;
}

// The outcome of one list-directed record.
enum class Read { Ok, End, Bad };

template <class... A>
Read read_record(int unit, A&... values) {
  const int status = io::read_list(unit, values...);
  if (status == io::kIostatOk) return Read::Ok;
  return status < 0 ? Read::End : Read::Bad;
}

// A line that did not read, or the end of the file before the records its counts announce. A
// line the unit refused (longer than the bound of every text read) is told with the bound,
// beyond the title's 40 characters.
void read_error(int unit, std::string& title, int line, int& status) {
  status = kExchangeReadError;
  title = "Error while reading line No." + io::fmt_string("(I6)", line);
  if (io::file_line_refused(unit)) {
    title = io::file_read_refusal(unit, title);
    return;
  }
  title.resize(kTitleLength, ' ');
}

// A node of the file in metres: polar (type 2: mm and degrees) or cartesian mm.
void to_metres(int type, float a, float b, float& x, float& y) {
  if (type == 2) {
    const float phi = b * 3.1415927f / 180.0f;
    x = a * std::cos(phi);
    y = a * std::sin(phi);
  } else {
    x = a;
    y = b;
  }
  x *= kMillimetre;
  y *= kMillimetre;
}

struct Chain {
  int start, end;
};

std::vector<Chain> model_chains() {
  std::vector<Chain> out;
  const int n = model::get_numnc();
  int key = 0;
  for (int i = 0; i < n; ++i) {
    int start = 0, end = 0, middle = 0;
    model::read_ndchn(i == 0 ? model::kFirstRecord : model::kNextRecord, key, start, end, middle);
    out.push_back({start, end});
  }
  return out;
}

void write_chains(int unit, const std::vector<Chain>& chains) {
  io::write_list(unit, 0);
  io::write_list(unit, static_cast<std::int32_t>(chains.size()));
  for (const Chain& c : chains) {
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    model::node_xy(c.start, x1, y1);
    model::node_xy(c.end, x2, y2);
    io::write_list(unit, 2);
    io::write_list(unit, x1 / kMillimetre, y1 / kMillimetre);
    io::write_list(unit, x2 / kMillimetre, y2 / kMillimetre);
  }
}

void write_nch(int unit, const std::string& title) {
  int answer = 1;
  model::message_n("Select all NCs or inside or outside range ", kChoiceRange, answer);
  write_heading(unit, kNchHeading, title);
  const std::vector<Chain> all = model_chains();
  if (answer != 2 && answer != 3) {
    write_chains(unit, all);
    return;
  }
  std::vector<float> xs(kMaxRangePoints), ys(kMaxRangePoints);
  int n = 0;
  while (true) {
    float x = 0.0f, y = 0.0f;
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(kRangeLocator, x, y, key, pick_r, pick_phi, pick_status);
    if (key == model::kKeyEndPicking) break;
    add_polyline_pnt(n, x, y, xs, ys, 1, key, 1, 0, 0.0f);
  }
  if (n < 3) return;
  const std::span<const float> px(xs.data(), static_cast<std::size_t>(n));
  const std::span<const float> py(ys.data(), static_cast<std::size_t>(n));
  std::vector<Chain> chosen;
  for (const Chain& c : all) {
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    model::node_xy(c.start, x1, y1);
    model::node_xy(c.end, x2, y2);
    const bool in1 = model::pnt_in_poly(px, py, x1, y1) == 0;
    const bool in2 = model::pnt_in_poly(px, py, x2, y2) == 0;
    if ((answer == 2 && in1 && in2) || (answer == 3 && !in1 && !in2)) chosen.push_back(c);
  }
  if (chosen.size() >= 3) write_chains(unit, chosen);
}

// One pass over the chains of the file: `take` gets each chain's points (metres). Returns
// false on a read error (status and title set) or a co-system it does not know.
template <class Take>
bool nch_pass(int unit, std::string& title, int& line, int& status, Take&& take) {
  io::file_rewind(unit);
  if (const int missing = skip_heading(unit); missing != 0) {
    line = missing;
    return read_error(unit, title, line, status), false;
  }
  line = 5;
  int type = 0;
  Read r = read_record(unit, type);
  if (r != Read::Ok) return read_error(unit, title, line, status), false;
  if (type < 0 || type > 2) {
    status = kExchangeUnknownCoords;
    return false;
  }
  int count = 0;
  ++line;
  r = read_record(unit, count);
  if (r != Read::Ok) return read_error(unit, title, line, status), false;
  std::vector<float> xs, ys;
  for (int c = 0; c < count; ++c) {
    int m = 0;
    ++line;
    r = read_record(unit, m);
    if (r != Read::Ok) return read_error(unit, title, line, status), false;
    m = std::clamp(m, 0, kMaxChainNodes);
    xs.assign(static_cast<std::size_t>(m), 0.0f);
    ys.assign(static_cast<std::size_t>(m), 0.0f);
    for (int k = 0; k < m; ++k) {
      float a = 0.0f, b = 0.0f;
      ++line;
      r = read_record(unit, a, b);
      if (r != Read::Ok) return read_error(unit, title, line, status), false;
      to_metres(type, a, b, xs[static_cast<std::size_t>(k)], ys[static_cast<std::size_t>(k)]);
      // A node that is not finite, or beyond the model's extent, is no node of a model.
      if (!model::within_model_extent(xs[static_cast<std::size_t>(k)], ys[static_cast<std::size_t>(k)]))
        return read_error(unit, title, line, status), false;
    }
    take(xs, ys);
  }
  return true;
}

void delete_all_chains() {
  while (model::get_numnc() > 0) {
    int key = 0, start = 0, end = 0, middle = 0;
    model::read_ndchn(model::kFirstRecord, key, start, end, middle);
    model::del_ndchn_rec(key);
  }
  model::redraw_pictures();
  grf::g_flush();
}

}  // namespace

void eximp_nc_own_format(int unit, int action, std::string& title, int& line, int& status) {
  status = 0;
  line = 0;
  const PickDistance pick;
  if (action == kExchangeWrite) {
    write_nch(unit, title);
    return;
  }
  if (action != kExchangeResetRead && action != kExchangeReadAdd) return;
  // The co-system is checked before anything is deleted: a file that cannot be read leaves
  // the model as it was.
  model::WindowBox box;
  model::extent_nodes(box);
  std::string first_title = title;
  const bool readable = nch_pass(unit, first_title, line, status, [&](const std::vector<float>& xs, const std::vector<float>& ys) {
    for (std::size_t k = 0; k < xs.size(); ++k) box.add(xs[k], ys[k]);
  });
  if (!readable) {
    if (status == kExchangeReadError) title = first_title;
    return;
  }
  // Chains the node or node-chain table has no room for refuse the whole file: the model is
  // put back as the read found it (the chains a reset deleted included) and the table named.
  model::ChainRoomUndo undo;
  if (action == kExchangeResetRead) delete_all_chains();
  box.frame(1);
  nch_pass(unit, title, line, status, [&](std::vector<float> xs, std::vector<float> ys) {
    for (std::size_t k = 0; k < xs.size(); ++k) {
      int hit = 0, node = 0, chain = 0;
      model::find_ndchn_point(xs[k], ys[k], hit, kStoreFine, node, chain);
    }
    model::ndchn_state().store_mode = 1;
    int stored = 0;
    model::store_ndchn_geom(xs, ys, static_cast<int>(xs.size()), 0, kStoreFine, stored);
    if (stored != 0) status = kExchangeGenerationError;
  });
  if (undo.put_back_said()) {
    status = model::kStatusModelLimit;
    model::redraw_pictures();
  }
}

void eximp_geom_own_format(int unit, int action, std::string& title, int& status) {
  const PickDistance pick;
  if (action == kExchangeWrite) {
    status = 0;
    write_heading(unit, kGeoHeading, title);
    const int n = model::get_numln();
    io::write_list(unit, n);
    int key = 0;
    for (int i = 0; i < n; ++i) {
      int p1 = 0, p2 = 0;
      if (!model::read_lin(i == 0 ? model::kFirstRecord : model::kNextRecord, key, p1, p2)) break;
      float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
      model::read_pnt(model::kByKey, p1, x1, y1);
      model::read_pnt(model::kByKey, p2, x2, y2);
      io::write_list(unit, x1 / kMillimetre, y1 / kMillimetre, x2 / kMillimetre, y2 / kMillimetre);
    }
    grf::g_flush();
    return;
  }
  if (action != kExchangeResetRead && action != kExchangeReadAdd) return;
  // A pass over the lines of the file; false on a read error or an early end (status 5002,
  // the line in the title).
  const auto pass = [&](auto&& take) {
    io::file_rewind(unit);
    if (const int missing = skip_heading(unit); missing != 0)
      return read_error(unit, title, missing, status), false;
    int line = 5, count = 0;
    Read r = read_record(unit, count);
    if (r != Read::Ok) return read_error(unit, title, line, status), false;
    for (int k = 0; k < count; ++k) {
      std::array<float, 4> v{};
      ++line;
      r = read_record(unit, v[0], v[1], v[2], v[3]);
      if (r != Read::Ok) return read_error(unit, title, line, status), false;
      for (float& c : v) c *= kMillimetre;
      // An end point that is not finite, or beyond the model's extent, is no point of a model.
      if (!model::within_model_extent(v[0], v[1]) || !model::within_model_extent(v[2], v[3]))
        return read_error(unit, title, line, status), false;
      take(v);
    }
    return true;
  };
  model::WindowBox box;
  model::extent_geom_points(box);
  const int kept_status = status;
  // The window frames both end points of every line read: an open drawing's last end is no
  // line's start.
  const auto widen = [&](const std::array<float, 4>& v) {
    box.add(v[0], v[1]);
    box.add(v[2], v[3]);
  };
  if (!pass(widen) && status == kExchangeReadError) return;
  status = kept_status;
  // Lines the point or line table has no room for refuse the whole file, as for node chains.
  model::ChainRoomUndo undo;
  if (action == kExchangeResetRead) {
    while (model::get_numln() > 0) {
      int key = 0, p1 = 0, p2 = 0;
      if (!model::read_lin(model::kFirstRecord, key, p1, p2)) break;
      model::del_geom_line(key);
    }
    model::redraw_pictures();
    grf::g_flush();
  }
  box.frame(1);
  const float tolerance = grf::view().draw_param.arc_tolerance;
  pass([&](std::array<float, 4> v) {
    // Each end point is pulled onto a line end (or a line) within the exchange's pick distance
    // (about 20 um in a window of 100 mm), so that an imported line connects to the lines
    // already there; a wider search, such as a share of the window alone, would pull a short
    // line's far end onto its near one and lose the line.
    for (std::size_t e = 0; e < v.size(); e += 2) {
      int snap = 0, last_point = 0, line_key = 0;
      find_geom_point_near(v[e], v[e + 1], snap, kGeomPickMode, last_point, line_key);
    }
    int arc = 0;
    if (control().coord_system == kCoordPolar) {
      float r1 = 0.0f, r2 = 0.0f, phi = 0.0f;
      model::cart_to_pol(v[0], v[1], r1, phi);
      model::cart_to_pol(v[2], v[3], r2, phi);
      if ((r1 + r2) * tolerance > std::fabs(r1 - r2)) arc = 1;
    }
    std::array<float, 2> xs{v[0], v[2]}, ys{v[1], v[3]};
    model::ndchn_state().store_mode = 0;
    status = 1;
    model::store_ndchn_geom(xs, ys, 2, arc, kGeomPickMode, status);
  });
  if (undo.put_back_said()) {
    status = model::kStatusModelLimit;
    model::redraw_pictures();
  }
  grf::g_flush();
}

}  // namespace quelm::ui
