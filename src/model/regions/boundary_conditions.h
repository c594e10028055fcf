// Boundary conditions on the model boundary: value zero, a given value and (anti)periodic
// pairs, written into the node records along the closed loop of boundary nodes.
//
// A request snaps each point to the nearest node-chain node, builds the ring of boundary nodes
// through the first one (`boundary_node_list`), looks the nodes up in the ring and writes the
// stretch between them (`set_bcond_nodes`). The ring runs with the mesh on its left: an outer
// boundary counter-clockwise, a hole clockwise. Every point argument is overwritten with the
// coordinates of the node it snaps to.
//
// Positions in a ring are 1-based (1..n); a step forward from n goes to 1, back from 1 to n.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::model {

// Boundary codes (`bcond_kind`) of the node records.
inline constexpr int kBcNone = 0;
inline constexpr int kBcZero = 1;         // value zero (vector potential or temperature)
inline constexpr int kBcValue = 2;        // given value, real and imaginary part
inline constexpr int kBcPeriodicNeg = 3;  // negative periodic, first node of a pair
inline constexpr int kBcPeriodicPos = 4;  // positive periodic, first node of a pair

// The class of a node's boundary code (0 free, 1 value zero, 2 given value, 3 negative
// periodic, 4 positive periodic) as every field solution reads it: |code| mod 5. Codes above 4
// (the mechanical kinds, the contact codes 8 and 9 of a press-fit joint) and negative ones
// (-8 and -9 of a joint node on the outer boundary) take the class of their absolute value.
inline int bcond_class(int code) { return std::abs(code) % 5; }

// Statuses of the ring routines; every status above 40 means "not on the boundary loop".
inline constexpr int kBndNoChain = 41;    // the node lies on no boundary chain
inline constexpr int kBndOffChains = 42;  // after a boundary check: the node is on no chain
inline constexpr int kBndNotInList = 43;  // key not in the list, or the list is empty
inline constexpr int kBndOverlap = 70;    // the two segments overlap

// Marker symbol of a boundary code (0..9; any other code gets the dot).
int bcond_marker(int code);

// The stretch of the boundary loop that a request set: its first and last node with their
// coordinates (metres), its length along the loop (the distances between its nodes in order),
// the length of the whole loop, and its count of nodes. A stretch runs in the loop's own
// direction, with the mesh on its left, from the first point to the second: which part of the
// loop it is follows from that, not from the shorter way. `nodes` 0: nothing was set.
struct BoundaryStretch {
  int from = 0, to = 0;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  double length = 0.0, loop_length = 0.0;
  int nodes = 0;
};

// The stretch from position `from` forward to position `to` of the ring.
BoundaryStretch boundary_stretch(std::span<const std::int32_t> list, int from, int to);

// The ring of boundary nodes through `node` (chain end nodes and the middle nodes of the
// chains, in walking order). Status 0 closed; 41 or 42 no boundary chain at the node (empty
// list); 1 or 3 from the next-chain search (no continuation, overlapping chains) with the part
// of the ring found so far. A walk that does not come back to its first chain stops with
// status 1 once it has used every chain twice or the list has reached the node capacity.
int boundary_node_list(int node, std::vector<std::int32_t>& list);

// Position of the first occurrence of `key` (status 0); a missing key gives pos = n and 43, an
// empty list pos = 0 and 43.
int index_in_list(std::span<const std::int32_t> list, int key, int& pos);

// Positions from `from` to `to` walking forward, both included (1 when they are equal).
int ring_steps(int from, int to, int n);

// Tests that the forward stretches p1..p2 and p3..p4 of a ring of n do not overlap. When
// p2 = p3 that node is taken out of both (p2 one back, p3 one forward). Overlap: status 70 and
// " Illegal sequence of nodes or overlapping segments !".
int check_bcond_segments(int& p1, int& p2, int& p3, int& p4, int n);

// Writes `code` into the nodes at positions from..to of the ring (forward). A node's old
// partner is released first. Code 2 stores (re, im) (divided by r in the r-z system, 0 on the
// axis; im = re in a transient problem); codes 3 and 4 pair each node with the node walked back
// from `start2`, and afterwards the `count2` nodes walked back from `start2` get code 0 and zero
// potentials (they keep their partner).
void set_bcond_nodes(int code, int from, int to, int start2, int count2,
                     std::span<const std::int32_t> list, float re, float im);

// Every request below returns 0 when it set its condition and a non-zero status when it was
// refused (nothing set; the words on the message line, counted for `BcondRefusalWatch`): a
// caller stops or reports as its road does, so that a refused condition never goes on as
// success.
//
// Value zero on the boundary from the node at point 1 forward to the node at point 2; points
// closer than 1e-6 set code 1 on the one nearest chain node (nothing else of it changes).
// Status 1 when a point is not on the boundary loop ("This node is not a boundary node!");
// a point that snaps to no node (an empty model) sets nothing and is refused without words.
[[nodiscard]] int def_bcond_line(float& x1, float& y1, float& x2, float& y2);
// Value zero (re = im = 0) or the given value on the stretch from point 1 to point 2. Points
// closer than 1e-6 set the condition on the one nearest chain node, whatever the flag; a
// negative flag leaves only that case. Status 0; 1 when the model has no chain node, or a point
// is not on the boundary loop ("This node is not a boundary node!" on the message line), and
// then nothing is set; kValueLineOffChains when a point lies farther than the store distance
// from every node chain (nothing set). `stretch`, when given, receives the stretch set.
inline constexpr int kValueLineOffChains = 2;
[[nodiscard]] int def_bcond_value_line(float& x1, float& y1, float& x2, float& y2, float re,
                                       float im, int flag, BoundaryStretch* stretch = nullptr);
[[nodiscard]] int def_bcond_vpo_line(float& x1, float& y1, float& x2, float& y2, int flag);

// Pairs the segment P1..P2 with the segment P3..P4 (both in loop direction) node by node,
// P1 with P4 and P2 with P3: |type| is the code of the first segment (3 or 4; above 4 nothing
// happens). type >= 0 also sets value zero on the stretches P2..P3 and P4..P1 when they hold at
// least five nodes. P1 = P4 and P2 = P3 (full model): only the boundary-chain check; P1 = P4
// alone: code 0 on the whole ring through P1. Status 0 (also for |type| above 4, which asks for
// nothing); 1 when a point is not on the boundary loop, the segments differ in their nodes or
// overlap (nothing paired), or a stretch of value zero is not on it.
[[nodiscard]] int def_bcond_segments(std::array<float, 4>& x, std::array<float, 4>& y, int type);
// The same pairing with any non-negative code, and value zero on one stretch: P2..P3 when side
// is not 0, else P4..P1. P1 = P4: code 0 on the ring through P1, without markers. Status 0; 1
// with the text of the message line (into `message` when given) when a point is not on the
// boundary loop, the segments differ in their nodes or overlap (nothing paired), or the stretch
// of value zero is not on it.
[[nodiscard]] int def_bcond_segments_2(std::array<float, 4>& x, std::array<float, 4>& y,
                                       int code, int side, std::string* message = nullptr);

// The words of a program whose own boundary condition was refused (after those of the request
// on the message line).
inline constexpr std::string_view kBcondNotSet = " Boundary condition not set";

// For its lifetime, whether a boundary-condition request above was refused, and the words of
// the last refusal: a program that sets many conditions (a template, a design macro) names the
// one that failed.
class BcondRefusalWatch {
 public:
  BcondRefusalWatch();
  bool hit() const;
  // The words of the last refusal, trimmed ("This node is not a boundary node!").
  std::string text() const;

 private:
  long start_;
};

// Clears code and partner of every node and, except in mechanical and thermal problems, both
// potentials; then offers to delete the infinite boundary layer.
void del_all_bcond();

}  // namespace quelm::model
