// Editing of the node chains inside a closed polygon: refining them into equal pieces, joining
// chains that continue each other in a straight line, turning them with every node inside the
// polygon about the origin, and counting them. The node-chain menu and the script's
// `nchn_rotate` reach it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quelm::model {

// Operations of `refine_ndchn_area`.
inline constexpr int kAreaRefine = 1;
inline constexpr int kAreaUnrefine = 2;
inline constexpr int kAreaRotateAsk = 3;  // the angle is asked, the current one proposed
inline constexpr int kAreaRotate = -3;    // the angle given, nothing asked (scripts)
inline constexpr int kAreaCount = 4;

// Status of a turn that would make node chains cross: the model is as it was at the call.
inline constexpr int kAreaTurnRefused = 31;

inline constexpr std::string_view kAreaNoChains = " Node-chains not initialized yet !!";
inline constexpr std::string_view kAreaNoRefine =
    "No refine, node distance too small  or no node-chains within area ";
inline constexpr std::string_view kAreaNoUnrefine = "No unrefine, no node-chains within area ";
inline constexpr std::string_view kAreaTurnCrosses =
    "Rotation not successful, overlapping node_chains !!";

// Largest number of subdivisions of a refine.
inline constexpr int kAreaMostSubdivisions = 10;

// `refine_ndchn_area`: works on the node chains inside the polygon of the first n points of
// (x, y) (metres, the last point repeating the first); nothing happens for n below 3, and a
// model without node chains only shows " Node-chains not initialized yet !!".
//
// A chain is selected when its chord lies inside the polygon (both end nodes inside, no
// crossing with an edge) and it is longer than the least length (sqrt(0.001) x pick distance x
// model-view width for refine, count and the script turn; none for unrefine and the asked
// turn). Refine, unrefine and the script turn delete the mesh (and so the superelements) bounded
// by the selected chains first. `count` is the number of selected chains plus one, 0 when none
// is selected.
//
// - kAreaRefine: the number of subdivisions N (proposed 1, at most 10, 0 stops) is asked; every
//   selected chain longer than a tenth of the longest one gets N new nodes at equal steps (along
//   its arc for an arc chain) and becomes N + 1 chains, the first keeping its key. A refine
//   the node or node-chain table has no room for is refused before any chain is split, the
//   model as it was at the call: status kStatusModelLimit (db_room.h), the refusal ("Model
//   limit reached: nodes (80000 at most, 79990 in use)") in `message` and on the message line.
// - kAreaUnrefine: pairs of selected chains that meet at a node where no third chain ends, at
//   an angle within 18 degrees of a straight line, become one chain (the node between them and
//   the first chain's middle node are deleted); chains that touch an unselected one stay.
// - kAreaRotateAsk, kAreaRotate: the end nodes of the chains inside, every node inside and the
//   middle nodes of those chains turn once by `angle` degrees about the origin (0 does
//   nothing). The asked turn stores the answer in `angle`. A turn that makes two chains cross is
//   undone: status 31, the text in `message` and on the message line.
// - kAreaCount: only the selection.
//
// Questions go through the value panels "refine" and "rotate"; without the dialog layer the
// proposal is taken (said on the message line when someone could answer). `status` is 0
// otherwise; `message` is left as it is when status is 0.
void refine_ndchn_area(int n, std::span<const float> x, std::span<const float> y, int& status,
                       float& angle, int& count, int mode, std::string& message);

}  // namespace quelm::model
