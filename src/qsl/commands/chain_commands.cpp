#include "qsl/commands/chain_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <lua.hpp>
#include <string>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "model/geometry/coord_helpers.h"
#include "model/chains/chain_limits.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_store.h"
#include "model/db/db_room.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/geometry/window_extent.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "model/draw/coord_axes.h"
#include "grf/view_state.h"
#include "base/numbers.h"

namespace quelm::qsl {

namespace {

// Radius and angle of a point about the origin in single precision, the angle in [0, 2 pi).
void polar_nonneg(double x, double y, float& r, float& phi) {
  model::cart_to_pol(static_cast<float>(x), static_cast<float>(y), r, phi);
  if (phi < 0.0f) phi = static_cast<float>(phi + kTwoPiDouble);
}

// The node count from the reference node distance; a distance of 0 or below cannot give one,
// nor one that would need more nodes than the model holds.
int count_from_distance(lua_State* L, const char* command, double length) {
  double distance = qsl_state().node_distance;
  if (!(distance > 0.0))
    qsl_error(L, std::string(command) +
                     "(), a node count of 0 needs a reference node distance above 0 (ndt)");
  std::string message;
  if (model::check_node_distance(length, distance, message) != 0)
    qsl_error(L, std::string(command) + "(), " + message + " (ndt)");
  return qsl_node_count(length, distance);
}

// A coordinate or radius argument (script units) that lies beyond the model's extent is no
// part of a machine: the command is refused before it lays anything.
double extent_arg(lua_State* L, int arg) {
  const double value = luaL_checknumber(L, arg);
  if (!(std::fabs(qsl_length(value)) <= model::kModelExtent))
    qsl_error(L, qsl_command_name(L) + "(), argument " + std::to_string(arg) +
                     " lies beyond the model's extent (100 m): " + number_text(value));
  return value;
}

// Refuses a command whose chains of `nodes` nodes in all could fill the node or node-chain
// table, before anything is laid; counts of 0 and below lay nothing and need no room.
// The status of the room for chains of `nodes` nodes in the node and node-chain tables (0, or
// the table's refusal in `message`).
int chain_room(int nodes, std::string& message) {
  int status = model::db_room(model::NUMND, nodes, message);
  if (status == 0) status = model::db_room(model::NUMNC, nodes, message);
  return status;
}

void check_room(lua_State* L, const char* command, int nodes) {
  if (nodes <= 0) return;
  std::string message;
  if (chain_room(nodes, message) != 0) qsl_error(L, std::string(command) + "(), " + message);
}

// A box (script units) that holds every chain a command lays.
struct ChainBox {
  double x0, y0, x1, y1;
};

ChainBox box_of(double x1, double y1, double x2, double y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Whether chains of `nodes` nodes laid in the box could fill a table at a crossing the store
// splits them at: the model is then copied to be put back.
bool chain_undo_needed(const ChainBox& box, int nodes) {
  return !model::store_room_certain(qsl_length(box.x0), qsl_length(box.y0), qsl_length(box.x1),
                                    qsl_length(box.y1), nodes);
}

// The refusal of a straight chain whose ends are one point.
std::string no_length_text(double x, double y) {
  return "the end points (" + number_text(x) + ", " + number_text(y) +
         ") are one point: a line of no length";
}

// The copy of the model that a chain command puts back, kept by the script state between
// commands.
model::ModelDb* chain_undo_buffer() {
  QslState& s = qsl_state();
  if (!s.chain_undo) s.chain_undo = std::make_shared<model::ModelDb>();
  return s.chain_undo.get();
}

// The model as a chain command found it. The store refuses the step that would overfill the
// node or node-chain table, so the chains laid before it stay: the command then puts the model
// back and fails with the table's refusal ("Model limit reached: node chains (80000 at most,
// 79990 in use)"). The copy is taken only where the tables could run full, into the buffer the
// script state keeps for it.
class ChainCommandUndo {
 public:
  // `nodes` is at least the points of the chains the command lays.
  ChainCommandUndo(const char* command, const ChainBox& box, int nodes)
      : ChainCommandUndo(command, chain_undo_needed(box, nodes)) {}
  // After the chains are laid.
  void check(lua_State* L) {
    if (!undo_.put_back()) return;
    std::string text = command_;
    text += "(), ";
    text += undo_.text();
    qsl_error(L, text);
  }

 private:
  ChainCommandUndo(const char* command, bool needed)
      : command_(command), undo_(needed, needed ? chain_undo_buffer() : nullptr) {}
  const char* command_;
  model::ChainRoomUndo undo_;
};

// The box of a circle (or an arc of it) about (cx, cy) of radius r.
ChainBox circle_box(double cx, double cy, double r) {
  return {cx - r, cy - r, cx + r, cy + r};
}
// The most points that a circle command lays: two arcs of the most nodes and their ends.
constexpr int kCircleCommandNodes = 2 * model::kMaxArcNodes + 4;

// The nodes of one chain of `count` as the chain builders lay it (a straight one, an arc).
int chain_nodes(int count) {
  if (count <= 0) return 0;
  return std::clamp(count, 2, model::kMaxLineNodes);
}
int arc_nodes(int count) { return count <= 0 ? 2 : std::clamp(count, 2, model::kMaxArcNodes); }

// Length of the arc (or spiral) from (r1, phi1) to (r2, phi2) counter-clockwise, the radius
// linear in the angle.
double arc_length(float r1, float phi1, float r2, float phi2) {
  double d = phi2 > phi1 ? phi2 - phi1 : kTwoPiDouble - (phi1 - phi2);
  double k = (r2 - r1) / d;
  return (r1 - k * phi1) * d + 0.5 * k * (static_cast<double>(phi2) * phi2 -
                                          static_cast<double>(phi1) * phi1);
}

bool same_point_polar(float r1, float phi1, float r2, float phi2) {
  return std::fabs(phi2 - phi1) < 1e-6f && std::fabs(r2 - r1) < 1e-6f;
}

// The arc from start to end about the origin (script units, angle of rotation in degrees).
void lay_arc_origin(TPoint start, TPoint end, int count, double angle) {
  float r1 = 0.0f, phi1 = 0.0f, r2 = 0.0f, phi2 = 0.0f;
  model::cart_to_pol(static_cast<float>(start.x), static_cast<float>(start.y), r1, phi1);
  model::cart_to_pol(static_cast<float>(end.x), static_cast<float>(end.y), r2, phi2);
  float sr1 = qsl_length(r1), sr2 = qsl_length(r2);
  model::ndchn_arc_center(sr1, phi1, sr2, phi2, count,
                          static_cast<float>(deg_to_rad_div_first(angle)));
}

// The arc from start to end about the centre at the radius.
void lay_arc_about(TPoint start, TPoint end, TPoint centre, double radius, int count,
                   double angle) {
  float r1 = 0.0f, phi1 = 0.0f, r2 = 0.0f, phi2 = 0.0f;
  model::cart_to_pol(static_cast<float>(start.x), static_cast<float>(start.y), r1, phi1);
  model::cart_to_pol(static_cast<float>(end.x), static_cast<float>(end.y), r2, phi2);
  float sr2 = qsl_length(r2);
  model::ndchn_arc(qsl_length(r1), phi1, sr2, phi2, qsl_length(centre.x), qsl_length(centre.y),
                   qsl_length(radius), count,
                   static_cast<float>(deg_to_rad_div_first(angle)));
}

// A full circle through `start` about `centre` at radius r and angle phi of the start about the
// centre: one chain of n nodes over all but the last interval and a closing chain of 2 nodes.
// A circle or arc through its own centre would lay its nodes on that one point.
void require_off_centre(lua_State* L, const char* command, TPoint p, float r) {
  if (!(r > 0.0f))
    qsl_error(L, std::string(command) + "(), the point (" + number_text(p.x) + ", " +
                     number_text(p.y) + ") is the centre: a circle through it has no radius");
}

int full_circle(lua_State* L, const char* command, TPoint start, TPoint centre, float r,
                float phi, int n, bool about_origin) {
  require_off_centre(L, command, start, r);
  if (n == 0) n = count_from_distance(L, command, kTwoPiDouble * r);
  check_room(L, command, arc_nodes(n) + 2);
  float px = 0.0f, py = 0.0f;
  model::pol_to_cart(r, static_cast<float>(phi + (n - 1) * kTwoPiDouble / n), px, py);
  TPoint p{centre.x + px, centre.y + py};
  if (about_origin) {
    lay_arc_origin(start, p, n, 0.0);
    lay_arc_origin(p, start, 2, 0.0);
  } else {
    lay_arc_about(start, p, centre, r, n, 0.0);
    lay_arc_about(p, start, centre, r, 2, 0.0);
  }
  return n;
}

void lay_line(double x1, double y1, double x2, double y2, int n) {
  float ex = qsl_length(x2), ey = qsl_length(y2);
  model::ndchn_line(qsl_length(x1), qsl_length(y1), ex, ey, n, 0.0f);
}

// A node count of a chain command: not negative (0 asks for the count of the node distance)
// and no more nodes than the model holds; up to that a chain takes as many as one chain holds.
int node_count_arg(lua_State* L, int arg) {
  const int n = qsl_count_arg(L, arg);
  std::string message;
  if (model::check_part_count("argument " + std::to_string(arg), luaL_checknumber(L, arg),
                              message) != 0)
    qsl_error(L, qsl_command_name(L) + "(), " + message);
  return n;
}

// A straight chain of the commands nc_line and nc_line_cont; its end becomes the last end.
// Ends on one point lay no chain: they are refused as nc_rec refuses a side of no length.
void line_command(lua_State* L, const char* command, double x1, double y1, double x2, double y2,
                  int n) {
  if (x1 == x2 && y1 == y2)
    qsl_error(L, std::string(command) + "(), " + no_length_text(x1, y1));
  if (n == 0) n = count_from_distance(L, command, std::hypot(x2 - x1, y2 - y1));
  check_room(L, command, chain_nodes(n));
  ChainCommandUndo undo(command, box_of(x1, y1, x2, y2), chain_nodes(n));
  lay_line(x1, y1, x2, y2, n);
  undo.check(L);
  QslState& s = qsl_state();
  s.last_chain_end_x = x2;
  s.last_chain_end_y = y2;
}

void push_pair(lua_State* L, double a, double b) {
  lua_pushnumber(L, a);
  lua_pushnumber(L, b);
}

// The angle unit of the polar-form functions (c2pr and pr2c radians, c2pd and pd2c degrees): the
// angle given out from radians, and the angle taken in as radians.
struct AngleUnit {
  double (*from_radians)(double angle);
  double (*to_radians)(double angle);
};

constexpr AngleUnit kRadians{[](double a) { return a; }, [](double a) { return a; }};
constexpr AngleUnit kDegrees{rad_to_deg_dbl, [](double a) { return a * kDegToRad; }};

// Radius and angle of (x, y) from the first two arguments, in single precision.
int cart_to_polar_command(lua_State* L, const AngleUnit& unit) {
  float r = 0.0f, phi = 0.0f;
  model::cart_to_pol(static_cast<float>(luaL_checknumber(L, 1)),
                     static_cast<float>(luaL_checknumber(L, 2)), r, phi);
  push_pair(L, r, unit.from_radians(phi));
  return 2;
}

// (x, y) of radius and angle from the first two arguments, in single precision.
int polar_to_cart_command(lua_State* L, const AngleUnit& unit) {
  float x = 0.0f, y = 0.0f;
  model::pol_to_cart(static_cast<float>(luaL_checknumber(L, 1)),
                     static_cast<float>(unit.to_radians(luaL_checknumber(L, 2))), x, y);
  push_pair(L, x, y);
  return 2;
}

// A chain of the command line in the box of `nodes` nodes at most: refused before anything is
// laid where the tables have no room for the nodes, and put back where a crossing that the
// store splits it at would overfill them.
template <class Lay>
int lay_checked(const ChainBox& box, int nodes, std::string& message, Lay lay) {
  const int status = chain_room(nodes, message);
  if (status != 0) return status;
  const bool needed = chain_undo_needed(box, nodes);
  model::ChainRoomUndo undo(needed, needed ? chain_undo_buffer() : nullptr);
  lay();
  if (!undo.put_back()) return 0;
  message = undo.text();
  return model::kStatusModelLimit;
}

std::string point_text(TPoint p) {
  return "(" + number_text(p.x) + ", " + number_text(p.y) + ")";
}

}  // namespace

long qsl_nearest_integer(double y) {
  double f = std::floor(y), g = std::ceil(y);
  const double nearest = std::fabs(g - y) <= std::fabs(f - y) ? g : f;
  // Beyond the range of the result (or not a number) the nearest integer is its limit.
  constexpr double kLimit = 9.2e18;
  if (std::isnan(nearest)) return 0;
  if (nearest >= kLimit) return std::numeric_limits<long>::max();
  if (nearest <= -kLimit) return std::numeric_limits<long>::min();
  return static_cast<long>(nearest);
}

int qsl_node_count(double length, double distance) {
  double l = static_cast<double>(qsl_nearest_integer(length / distance));
  if (l == 0.0) return 1;
  bool more = std::fabs(length / (l + 1.0) - distance) <= std::fabs(length / l - distance);
  return qsl_trunc(more ? l + 2.0 : l + 1.0);
}

double qsl_vector_length(TPoint p) { return std::sqrt(p.x * p.x + p.y * p.y); }
TPoint qsl_point_cartesian(double x, double y) { return {x, y}; }
TPoint qsl_point_polar(double r, double phi_degrees) {
  double phi = deg_to_rad_div_first(phi_degrees);
  return {r * std::cos(phi), r * std::sin(phi)};
}
TLine qsl_line_cartesian(double x0, double y0, double x1, double y1) { return {x0, y0, x1, y1}; }
TLine qsl_line_polar(double r1, double phi1_degrees, double r2, double phi2_degrees) {
  TPoint a = qsl_point_polar(r1, phi1_degrees), b = qsl_point_polar(r2, phi2_degrees);
  return {a.x, a.y, b.x, b.y};
}

int nc_line_direct(const TLine& line, int count, double angle, std::string& message) {
  message.clear();
  if (line.x1 == line.x2 && line.y1 == line.y2) {
    message = no_length_text(line.x1, line.y1);
    return 1;
  }
  return lay_checked(box_of(line.x1, line.y1, line.x2, line.y2), chain_nodes(count), message,
                     [&] {
                       float ex = qsl_length(line.x2), ey = qsl_length(line.y2);
                       model::ndchn_line(qsl_length(line.x1), qsl_length(line.y1), ex, ey,
                                         count, static_cast<float>(deg_to_rad_div_first(angle)));
                     });
}

int nc_circle_direct(TPoint start, TPoint end, int count, double angle, std::string& message) {
  message.clear();
  for (TPoint p : {start, end})
    if (p.x == 0.0 && p.y == 0.0) {
      message = "the point " + point_text(p) + " is the centre: a circle through it has no radius";
      return 1;
    }
  const double r = std::max(qsl_vector_length(start), qsl_vector_length(end));
  return lay_checked(circle_box(0.0, 0.0, r), arc_nodes(count), message,
                     [&] { lay_arc_origin(start, end, count, angle); });
}

int nc_circle_m_direct(TPoint start, TPoint end, TPoint centre, double radius, int count,
                       double angle, std::string& message) {
  message.clear();
  if (!(radius > 0.0)) {
    message = "the radius " + number_text(radius) + " is not above 0";
    return 1;
  }
  const double r = std::max({radius, qsl_vector_length({start.x - centre.x, start.y - centre.y}),
                             qsl_vector_length({end.x - centre.x, end.y - centre.y})});
  return lay_checked(circle_box(centre.x, centre.y, r), arc_nodes(count), message,
                     [&] { lay_arc_about(start, end, centre, radius, count, angle); });
}

int blow_up_wind_direct(TPoint lower_left, TPoint upper_right) {
  return model::set_window_extent(qsl_length(lower_left.x), qsl_length(lower_left.y),
                                  qsl_length(upper_right.x), qsl_length(upper_right.y), 1);
}

void draw_cosys_direct(int colour, int overdraw, int hardcopy) {
  model::draw_coord_axes(colour, overdraw, hardcopy);
}

int qsl_c2pr(lua_State* L) { return cart_to_polar_command(L, kRadians); }

int qsl_c2pd(lua_State* L) { return cart_to_polar_command(L, kDegrees); }

int qsl_pr2c(lua_State* L) { return polar_to_cart_command(L, kRadians); }

int qsl_pd2c(lua_State* L) { return polar_to_cart_command(L, kDegrees); }

int qsl_vlen(lua_State* L) {
  double x = luaL_checknumber(L, 1), y = luaL_checknumber(L, 2);
  lua_pushnumber(L, std::sqrt(x * x + y * y));
  return 1;
}

int qsl_nc_line(lua_State* L) {
  double x1 = extent_arg(L, 1), y1 = extent_arg(L, 2);
  double x2 = extent_arg(L, 3), y2 = extent_arg(L, 4);
  int n = node_count_arg(L, 5);
  line_command(L, "nc_line", x1, y1, x2, y2, n);
  return 0;
}

int qsl_nc_line_cont(lua_State* L) {
  double x2 = extent_arg(L, 1), y2 = extent_arg(L, 2);
  int n = node_count_arg(L, 3);
  const QslState& s = qsl_state();
  line_command(L, "nc_line_cont", s.last_chain_end_x, s.last_chain_end_y, x2, y2, n);
  return 0;
}

int qsl_nc_rec(lua_State* L) {
  double x1 = static_cast<float>(extent_arg(L, 1));
  double y1 = static_cast<float>(extent_arg(L, 2));
  double x2 = static_cast<float>(extent_arg(L, 3));
  double y2 = static_cast<float>(extent_arg(L, 4));
  luaL_checktype(L, 5, LUA_TSTRING);
  std::size_t len = 0;
  const char* outline = luaL_checklstring(L, 5, &len);
  int n = node_count_arg(L, 6);
  const char* kBadOutline = "nc_rec(), incorrect outline specification";
  if (len != 4) qsl_error(L, kBadOutline);
  // Corners on one line in x (or y) make the sides across it of no length and lay the two
  // sides along it over each other: neither is a rectangle side.
  const auto asked = [&](int side) { return outline[side] == '-'; };
  if ((x1 == x2 && (asked(0) || asked(2) || (asked(1) && asked(3)))) ||
      (y1 == y2 && (asked(1) || asked(3) || (asked(0) && asked(2))))) {
    const bool in_x = x1 == x2;
    qsl_error(L, std::string("nc_rec(), the corners must lie apart in x and in y (") +
                     (in_x ? "x1 = x2 = " : "y1 = y2 = ") + number_text(in_x ? x1 : y1) + ")");
  }
  const double sides[4][4] = {
      {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x2, y2, x1, y2}, {x1, y2, x1, y1}};
  // Side by side: the sides before a wrong character (or before a side without room) are made;
  // sides the store had no room for take the whole rectangle back.
  ChainCommandUndo undo("nc_rec", box_of(x1, y1, x2, y2), 4 * model::kMaxLineNodes);
  for (int i = 0; i < 4; ++i) {
    if (outline[i] == ' ') continue;
    if (outline[i] != '-') qsl_error(L, kBadOutline);
    const double* s = sides[i];
    int count = n;
    if (count == 0) count = count_from_distance(L, "nc_rec", std::hypot(s[2] - s[0], s[3] - s[1]));
    check_room(L, "nc_rec", chain_nodes(count));
    lay_line(s[0], s[1], s[2], s[3], count);
    undo.check(L);
  }
  return 0;
}

int qsl_nc_circle(lua_State* L) {
  int args = lua_gettop(L);
  int n = 0;
  std::optional<ChainCommandUndo> undo;
  if (args == 5) {
    TPoint start{extent_arg(L, 1), extent_arg(L, 2)};
    TPoint end{extent_arg(L, 3), extent_arg(L, 4)};
    n = node_count_arg(L, 5);
    float r1 = 0.0f, phi1 = 0.0f, r2 = 0.0f, phi2 = 0.0f;
    polar_nonneg(start.x, start.y, r1, phi1);
    polar_nonneg(end.x, end.y, r2, phi2);
    undo.emplace("nc_circle", circle_box(0.0, 0.0, std::max(r1, r2)), kCircleCommandNodes);
    if (same_point_polar(r1, phi1, r2, phi2)) {
      n = full_circle(L, "nc_circle", start, {}, r1, phi1, n, true);
    } else {
      require_off_centre(L, "nc_circle", start, r1);
      require_off_centre(L, "nc_circle", end, r2);
      if (n == 0) n = count_from_distance(L, "nc_circle", arc_length(r1, phi1, r2, phi2));
      check_room(L, "nc_circle", arc_nodes(n));
      lay_arc_origin(start, end, n, 0.0);
    }
  } else if (args == 3) {
    TPoint start{extent_arg(L, 1), extent_arg(L, 2)};
    n = node_count_arg(L, 3);
    float r = 0.0f, phi = 0.0f;
    polar_nonneg(start.x, start.y, r, phi);
    undo.emplace("nc_circle", circle_box(0.0, 0.0, r), kCircleCommandNodes);
    n = full_circle(L, "nc_circle", start, {}, r, phi, n, true);
  }
  if (undo) undo->check(L);
  lua_pushinteger(L, n);
  return 1;
}

int qsl_nc_circle_m(lua_State* L) {
  int args = lua_gettop(L);
  int n = 0;
  std::optional<ChainCommandUndo> undo;
  if (args == 8 || args == 7) {
    TPoint start{extent_arg(L, 1), extent_arg(L, 2)};
    TPoint end{extent_arg(L, 3), extent_arg(L, 4)};
    TPoint centre{extent_arg(L, 5), extent_arg(L, 6)};
    double rm = 0.0;
    if (args == 8) {
      rm = extent_arg(L, 7);
      qsl_require_positive(L, 7, rm);
    }
    n = node_count_arg(L, args);
    float r1 = 0.0f, phi1 = 0.0f, r2 = 0.0f, phi2 = 0.0f;
    polar_nonneg(start.x - centre.x, start.y - centre.y, r1, phi1);
    polar_nonneg(end.x - centre.x, end.y - centre.y, r2, phi2);
    undo.emplace("nc_circle_m", circle_box(centre.x, centre.y, std::max<double>({r1, r2, rm})),
                 kCircleCommandNodes);
    if (same_point_polar(r1, phi1, r2, phi2)) {
      n = full_circle(L, "nc_circle_m", start, centre, r1, phi1, n, false);
    } else {
      // Without a radius of its own the arc takes the start point's.
      if (args == 7) require_off_centre(L, "nc_circle_m", start, r1);
      if (n == 0) n = count_from_distance(L, "nc_circle_m", arc_length(r1, phi1, r2, phi2));
      check_room(L, "nc_circle_m", arc_nodes(n));
      lay_arc_about(start, end, centre, args == 8 ? rm : r1, n, 0.0);
    }
  } else if (args == 5) {
    TPoint start{extent_arg(L, 1), extent_arg(L, 2)};
    TPoint centre{extent_arg(L, 3), extent_arg(L, 4)};
    n = node_count_arg(L, 5);
    float r = 0.0f, phi = 0.0f;
    polar_nonneg(start.x - centre.x, start.y - centre.y, r, phi);
    undo.emplace("nc_circle_m", circle_box(centre.x, centre.y, r), kCircleCommandNodes);
    n = full_circle(L, "nc_circle_m", start, centre, r, phi, n, false);
  } else if (args == 4) {
    TPoint centre{extent_arg(L, 1), extent_arg(L, 2)};
    double r = extent_arg(L, 3);
    qsl_require_positive(L, 3, r);
    n = node_count_arg(L, 4);
    if (n == 0) n = count_from_distance(L, "nc_circle_m", kTwoPiDouble * r);
    check_room(L, "nc_circle_m", 2 * arc_nodes(n / 2 + 1));
    undo.emplace("nc_circle_m", circle_box(centre.x, centre.y, r), kCircleCommandNodes);
    float bx = 0.0f, by = 0.0f;
    model::pol_to_cart(static_cast<float>(r), kPi, bx, by);
    TPoint a{centre.x + r, centre.y};
    TPoint b{centre.x + bx, centre.y + by};
    lay_arc_about(a, b, centre, r, n / 2 + 1, 0.0);
    lay_arc_about(b, a, centre, r, n / 2 + 1, 0.0);
  }
  if (undo) undo->check(L);
  lua_pushinteger(L, n);
  return 1;
}

int qsl_cosys(lua_State* L) {
  int system = qsl_number_or_keyword(
      L, 1, qsl_parse_refsys,
      "cosys(), please prefer a string as argument (\"cartes\", \"polar\", \"cylind\")");
  if (system < kCoordCartesian || system > kCoordPolar)
    qsl_error(L, "set_cosys(), coordinate system type invalid (cartes, cylind, polar)");
  model::draw_coord_axes(grf::view().background_colour, 1, 0);
  control().coord_system = system;
  model::draw_coord_axes(1, 0, 0);
  if (qsl_trace_on(L)) {
    qsl_print(system == kCoordCartesian ? "Set coordinate system to cartesian\n"
              : system == kCoordRz      ? "Set coordinate system to cylindrical\n"
                                              : "Set coordinate system to polar\n");
  }
  return 0;
}

int qsl_blow_up_wind(lua_State* L) {
  TPoint a{luaL_checknumber(L, 1), luaL_checknumber(L, 2)};
  TPoint b{luaL_checknumber(L, 3), luaL_checknumber(L, 4)};
  auto shown = [](TPoint p) {
    std::string text(1, '(');
    text.append(number_text(p.x)).append(", ").append(number_text(p.y)).append(")");
    return text;
  };
  if (b.x < a.x || b.y < a.y)
    qsl_error(L, "blow_up_wind(), the upper right corner " + shown(b) +
                     " lies left of or below the lower left " + shown(a));
  if (b.x == a.x && b.y == a.y)
    qsl_error(L, "blow_up_wind(), the corners " + shown(a) + " and " + shown(b) +
                     " are one point: they frame no window");
  if (qsl_trace_on(L)) qsl_print("Blow up graphics window\n");
  blow_up_wind_direct(a, b);
  return 0;
}

}  // namespace quelm::qsl
