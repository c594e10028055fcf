// Node chains between two picked points of the node-chain menu: the check of the two points
// and their store as a chain (straight, or an arc about the origin in polar models), and the
// arc test of two picks, and the dispatch of the menu's polyline modes to the chain builders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/cad/closed_polyline.h"

namespace quelm::ui {

inline constexpr int kPointsTooClose = 21;

// `def_ndchn_2pts_geom`: the chain from (x1, y1) to (x2, y2) stored through the node-chain
// store (an arc about the origin when the polar radii are equal within the arc tolerance).
// Status 21 and "Distance between points less Pick-distance,Input error or use Zoom " when the
// points are closer than 0.35 p (0.35 * 0.05 p for pick mode 0) of the window; nothing stored.
// Otherwise the store's status: 1 when it laid nothing (its work list full, beyond the extent).
// Afterwards point 1 is point 2 (r1, phi1 too).
void def_ndchn_2pts_geom(float& x1, float& y1, float x2, float y2, int pick_mode, float& r1,
                         float r2, float& phi1, float phi2, int& status);

// `ndchn_arc_check`: in polar models arc 1 when the two picks form an arc about the origin
// (radii within 3.5 arc tolerances, farther apart than 2 p); span the angle from the first to
// the second (0 below 0.01, else made positive); two picks closer than 0.5 p with a span
// above pi are one point: both become their middle and the span a full turn. Other models:
// arc 0, span 0.
void ndchn_arc_check(float& x1, float& y1, float& x2, float& y2, float& r1, float& r2,
                     float& phi1, float& phi2, int& arc, float& span);

// The distribution data of the node-chain menu and the polyline it works along.
struct NdchnMenuData {
  int dist_type = 1;  // 1 equidistant, 2 growing, 3 growing factors
  int side = 2;       // dense side
  int merge = 1;      // 2: an unflagged stretch as one chain
  int n = 5;          // node count
  float ref_len = 0;  // reference length of the growing factors
  float node_dist = 0;
  float mean_dist = 0;
  std::vector<model::PolylineVertex> vertices;  // the current outline
  std::vector<std::int32_t> lines;
  int nvert = 0;
  int last_index = 0;  // the vertex entry used last
  float bx = 0, by = 0, ex = 0, ey = 0;
  int bkey = 0, ekey = 0, bidx = 0, eidx = 0;
};

// `ndchn_two_points`: the "2 POINTS" chain between the picks by the menu's distribution: too
// close in x-y and r-z models (0.3 p of the window) status 21 and the message; else the
// builder's status. step: the node distance handed to and returned by the builder.
void ndchn_two_points(float x1, float y1, float x2, float y2, NdchnMenuData& data, float& r1,
                      float& r2, float& phi1, float& phi2, int& status, float& step,
                      std::string& message);
// `ndchn_polyline_mode`: mode 3 the next begin or end vertex of the outline, 2 the vertex at the
// position (x, y) (with the POLYLINE pick mode, merge 2, the flagged vertex that begins the
// stretch of the line at the position), 4 the chains along the stretch, any other the outline
// around (x, y); status from the builder, its message on the message line (and in `message`).
void ndchn_polyline_mode(int mode, float& x, float& y, NdchnMenuData& data, int& status,
                         std::string& message);
// `ndchn_pick_polyline`: the outline vertex at (x, y) (kind 1), or with first 0 the next one
// after the entry used last (kind 2): its index, key and coordinates, marked. Kind 1 with
// first 2 picks the outline's line at (x, y) instead and takes the nearest flagged vertex
// going backward from the line's begin. Status 23 when the position is no vertex of the
// outline, 231 without an outline, or (first 2) when no line of the outline lies at (x, y),
// no vertex is flagged, or that vertex cannot be read.
void ndchn_pick_polyline(float& x, float& y, int first, NdchnMenuData& data, int& status,
                         int& point, int& index, int kind);

}  // namespace quelm::ui
