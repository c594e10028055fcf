// Script commands that draw the geometry of a cross-section: straight node chains, chains that
// continue from the last end point, rectangle outlines, arcs and full circles about the origin
// or a centre; the coordinate converters, the coordinate system and the view of the model; and
// the plain-value companions and point helpers of the command-line interpreter.
//
// Lengths are script units, multiplied by the unit of length only where a chain is laid. A
// node count of 0 asks for the count that the reference node distance gives.
#pragma once

#include <string>

struct lua_State;

namespace quelm::qsl {

// A point and a line of the command line, script units.
struct TPoint {
  double x = 0.0;
  double y = 0.0;
};
struct TLine {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// The integer nearest to y; an exact half goes up.
long qsl_nearest_integer(double y);
// Nodes of a chain of the length for the node distance: of l and l + 1 intervals (l the
// nearest whole number of distances) the one whose interval is closer to the distance, ties to
// the larger; 1 when l is 0. The distance must be above 0.
int qsl_node_count(double length, double distance);
double qsl_vector_length(TPoint p);
TPoint qsl_point_cartesian(double x, double y);
TPoint qsl_point_polar(double r, double phi_degrees);
TLine qsl_line_cartesian(double x0, double y0, double x1, double y1);
TLine qsl_line_polar(double r1, double phi1_degrees, double r2, double phi2_degrees);

// Direct functions (angles of rotation in degrees). The chain commands answer 0 when the chain
// is laid; a line of no length, an arc through its own centre or of no radius, and a chain
// that the node or node-chain table has no room for (kStatusModelLimit, the model put back as
// it was) are refused with their reason in `message` (emptied on success).
int nc_line_direct(const TLine& line, int count, double angle, std::string& message);
int nc_circle_direct(TPoint start, TPoint end, int count, double angle, std::string& message);
int nc_circle_m_direct(TPoint start, TPoint end, TPoint centre, double radius, int count,
                       double angle, std::string& message);
int blow_up_wind_direct(TPoint lower_left, TPoint upper_right);
void draw_cosys_direct(int colour, int overdraw, int hardcopy);

// Script commands.
int qsl_c2pr(lua_State* L);
int qsl_c2pd(lua_State* L);
int qsl_pr2c(lua_State* L);
int qsl_pd2c(lua_State* L);
int qsl_vlen(lua_State* L);
int qsl_nc_line(lua_State* L);
int qsl_nc_line_cont(lua_State* L);
int qsl_nc_rec(lua_State* L);
int qsl_nc_circle(lua_State* L);
int qsl_nc_circle_m(lua_State* L);
int qsl_cosys(lua_State* L);
int qsl_blow_up_wind(lua_State* L);

}  // namespace quelm::qsl
