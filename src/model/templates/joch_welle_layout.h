// The geometry of one half channel pitch of the rotor yoke with cooling channels and star shaft
// "JOCH_WELLE", as pure functions of the template arguments. The construction is table driven:
// 31 key points in the construction frame (channel axis = positive y axis, the half pitch built
// between it and the ray at the polar angle pi/2 - v), a table of the point pairs joined by a
// chain and its kind, the lengths and node counts over the same pairs, the merge of points that
// coincide, and the regions meshed before and after the mirror about the channel axis. Nothing
// here touches the model.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// Messages (the message buffer of the routine holds 60 characters, blank-padded).
inline constexpr const char* kJwNoChannelPitches = "No cooling channel defined!";
inline constexpr const char* kJwAngleAbove360 = "Reference angle greater than 360 Deg.";
inline constexpr const char* kJwGeometry = "Geometry not possible! Check lenghts!";
inline constexpr const char* kJwNoPitchCount = "Number of channel pitches Z is 0!";
inline constexpr const char* kJwNodeDist = "Rel. node distance in iron must lie in (0, 10]!";
inline constexpr const char* kJwBvo2Over = "BVO2 oversized!";
inline constexpr const char* kJwBvi2Over = "BVI2 oversized!";
inline constexpr const char* kJwBvu2Over = "BVU2 oversized!";
inline constexpr const char* kJwHvo2Round = "HVO2 oversized or wrong position!";
inline constexpr const char* kJwHvo2Upper = "HVO2 oversized or wrong position of upper channel!";
inline constexpr const char* kJwHvu2Lower = "HVU2 oversized or wrong position of lower channel!";
inline constexpr const char* kJwBswo2Over = "BSWO2 oversized!";
inline constexpr const char* kJwBvo2Under = "BVO2 and/or RAVO2 undersized!";
inline constexpr const char* kJwBvi2Under = "BVI2 and/or RAVO2 undersized!";
inline constexpr const char* kJwChannelFit = "Channel does not fit into the rotor!";
inline constexpr const char* kJwOneChannelFit = "One channel does not fit into the rotor!";

inline constexpr int kJwPoints = 31;
inline constexpr int kJwYokeColour = 4;
inline constexpr int kJwShaftColour = 16;
inline constexpr double kJwIronMu = 1000.0;

// The channel types of ipar(3).
enum class JwType { none = 0, hexagon = 1, round = 2, two_round = 3 };

// The chain kinds of the connection table.
enum class JwLink {
  none = 0,
  line = 1,
  arc_origin = 2,  // arc about the origin
  arc_p9 = 3,      // half circle about P9 (round channel)
  arc_p12 = 4,     // half circle about P12 (upper channel on the pitch boundary)
  arc_p15 = 5,     // half circle about P15 (lower channel on the channel axis)
};

// The arguments in metres (absolute values), counts and keys.
struct JwDims {
  double raj2 = 0, rij2 = 0, ravo2 = 0, ravu2 = 0;
  double bvo2 = 0, bvi2 = 0, bvu2 = 0, hvo2 = 0, hvu2 = 0;
  double bswo2 = 0, bswu2 = 0, hsw2 = 0;
  double node_dist = 0;   // relative node distance (magnitude of par(13))
  double shaft_mu = 0;    // relative permeability of the shaft (0: no material)
  double rlength = 1;     // iron length fraction (a fraction of 0 counts as 1)
  double zero_angle = 0;  // reference angle, degrees
  int total = 0;          // |Z|
  int generated = 0;      // |Zg|, at most |Z|, at least 1
  int type_asked = 0;     // ipar(3) as given
  int curve_key = 0;      // |ipar(4)|
};

JwDims jw_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// The refusals on the arguments alone (before any drawing): an empty text when none.
std::string jw_argument_refusal(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// A table over the point pairs (1-based, column-major, symmetric): entry (i, j).
template <typename T>
struct JwTable {
  std::array<T, kJwPoints * kJwPoints> cells{};
  T& at(int i, int j) { return cells.at(index(i, j)); }
  const T& at(int i, int j) const { return cells.at(index(i, j)); }
  void set(int i, int j, T v) { at(i, j) = at(j, i) = v; }
  static std::size_t index(int i, int j) {
    return static_cast<std::size_t>((j - 1) * kJwPoints + (i - 1));
  }
};

// What a meshed region is.
enum class JwRole { shaft, duct, yoke, channel };

struct JwArea {
  TplPoint at;  // reference point, construction frame
  JwRole role = JwRole::yoke;
};

// The key points of the layout's `p` by number (the construction frame: the channel axis is
// the y axis, the pitch boundary the ray at v from it). The connection and count tables name
// pairs of them.
enum JwPoint : int {
  kJwYokeOuterAxis = 1,   // the yoke's outer circle RAJ2 on the channel axis
  kJwYokeOuterPitch = 2,  //   and on the pitch boundary
  kJwHexTopAxis = 3,      // the hexagonal channel: its top on the axis
  kJwHexTopSide = 4,      //   and its top corner (BVO2 / 2)
  kJwHexMidSide = 5,      //   its widest corner (BVI2 / 2)
  kJwHexFootAxis = 6,     //   its foot on the axis
  kJwHexFootSide = 7,     //   and its foot corner (BVU2 / 2)
  kJwRoundTop = 8,        // the round channel on the axis: its top, centre and foot
  kJwRoundCentre = 9,
  kJwRoundFoot = 10,
  kJwUpperTop = 11,  // the upper of two round channels, on the pitch boundary
  kJwUpperCentre = 12,
  kJwUpperFoot = 13,
  kJwLowerTop = 14,  // the lower of two round channels, on the axis
  kJwLowerCentre = 15,
  kJwLowerFoot = 16,
  kJwUpperMeshPoint = 17,  // the points at which the two channels are meshed
  kJwLowerMeshPoint = 18,
  kJwStarTopAxis = 23,     // the top of the star arms (RIJ2 + HSW2) on the axis
  kJwArmTop = 24,          // an arm's corner at its top (BSWO2 / 2)
  kJwArmFoot = 25,         //   and at its foot on the shaft (BSWU2 / 2)
  kJwShaftPitch = 26,      // the shaft RIJ2 on the pitch boundary
  kJwShaftCoreAxis = 27,   // the shaft's core circle on the axis
  kJwShaftCorePitch = 28,  //   and on the pitch boundary
  kJwStarTopPitch = 30,    // the star arms' top circle on the pitch boundary
  kJwHexMidAxis = 31,      // the hexagonal channel's widest level on the axis
};

struct JwLayout {
  JwDims d;
  JwType type = JwType::none;
  double v = 0;                             // half a channel pitch, rad
  double turn = 0;                          // turn angle of the construction frame, rad
  double r_star = 0;                        // top of the star arms
  std::array<TplPoint, kJwPoints + 1> p{};  // by `JwPoint` (p[0] unused)
  JwTable<int> links;                       // chain kinds as set per type (before the merge)
  JwTable<float> lengths;                   // pair lengths (0 below 1e-5 m), before the merge
  JwTable<int> counts;                      // node counts, before the merge
  std::vector<TplChain> chains;             // after the merge, construction frame, in pair order
  std::vector<JwArea> areas;                // meshed before the mirror, in order
  std::vector<JwArea> areas_after;          // meshed after the mirror
  std::string refusal;                      // non-empty: nothing is built
};

// The layout of the half pitch; `refusal` carries the message of the first failing check of
// the channel levels, or the last failing check of the channel and arm dimensions.
JwLayout jw_layout(const JwDims& d);

// The channel type after the forcing to none (no heights or no widths).
JwType jw_channel_type(const JwDims& d);

}  // namespace quelm::model
