// Script commands that set the conditions on the outer boundary of the meshed model: value zero
// or a given value (vector potential or temperature) on a stretch between two points, the
// periodic or antiperiodic pairing of two boundary segments, and the deletion of all
// conditions. A stretch whose points are not on the boundary is a script error.
#pragma once

#include <string>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::model {
struct BoundaryStretch;
}

namespace quelm::qsl {

// The line that names the boundary stretch a command set (verbosity above 0), in script units:
// "def_bcond_tc(), stretch set from (15, 0) to (0, 15) along the boundary loop (mesh on its
// left): length 70.7 of the loop's 94.3, 51 nodes". A stretch follows the loop's own direction
// from the first point to the second, so the line shows which part of the loop that is.
std::string stretch_text(const char* command, const model::BoundaryStretch& stretch);
void qsl_report_stretch(lua_State* L, const char* command, const model::BoundaryStretch& stretch);

// The refusal of the ends of a stretch (script units) of which one lies farther from every node
// chain than the distance the chains are stored to: "Point (200, 300) lies on no node chain
// (141.4 from the nearest, more than 0.12)"; empty when both lie on chains.
std::string off_chain_text(double x1, double y1, double x2, double y2);

// Direct functions (points in script units).
// The status of lua_def_bcond; its message and a newline in `message` on failure.
int def_bcond_direct(TPoint p1, TPoint p2, TPoint p3, TPoint p4, int type, std::string& message);
// The pairing of P1..P2 with P4..P3 and value zero on one stretch (model::def_bcond_segments_2);
// its status and message.
int def_bcond_e_direct(TPoint p1, TPoint p2, TPoint p3, TPoint p4, int type, int second,
                       std::string& message);
// The value conditions of def_bcond_vpo and def_bcond_vpc: status 1 with the script command's
// reason (a point off the node chains or off the boundary loop), nothing set.
int def_bcond_vpo_direct(TPoint p1, TPoint p2, std::string& message);
int def_bcond_vpc_direct(TPoint p1, TPoint p2, float re, float im, std::string& message);
// The infinite boundary layer; false when it could not be built.
bool def_bcond_inf_direct();

// Script commands.
int qsl_del_bcond(lua_State* L);
int qsl_def_bcond(lua_State* L);
int qsl_def_bcond_tp(lua_State* L);
int qsl_def_bcond_vpo(lua_State* L);
int qsl_def_bcond_vpc(lua_State* L);
int qsl_def_bcond_to(lua_State* L);
int qsl_def_bcond_tc(lua_State* L);
// def_bcond_inf(): the infinite boundary layer round the model; a layer that could not be
// built (the model is put back) is a script error.
int qsl_def_bcond_inf(lua_State* L);

}  // namespace quelm::qsl
