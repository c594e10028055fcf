// The transformation core: copies the meshed region inside a closed loop of boundary nodes
// (its nodes, node chains, superelements, elements and winding subregions) n times by an
// affine map, each copy made from the one before; neighbouring copies share the nodes and
// chains of their seam. The builders of the seam pairs and of the maps are in ndchn_copies.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::model {

// The six coefficients of the map: x' = t1 x + t2 y + t3, y' = t4 x + t5 y + t6.
using TransfMatrix = std::array<double, 6>;

// A seam pair: node a of the source's first stretch and node b of its second stretch, onto
// which the copy of a falls; (a, a) for a node on a mirror axis.
struct SeamPair {
  std::int32_t a = 0;
  std::int32_t b = 0;
  bool operator==(const SeamPair&) const = default;
};

// Status codes of the transformations.
inline constexpr int kTransfAxisNodes = 1;        // the two mirror-axis nodes coincide
inline constexpr int kTransfNotOnLoop = 43;       // a node is not on the loop / axis in one node
inline constexpr int kTransfCountsDiffer = 44;    // the two stretches have different node counts
inline constexpr int kTransfOverlap = 441;        // the two stretches overlap
inline constexpr int kTransfBeyondTurn = 442;     // the copies would turn beyond a full turn
inline constexpr int kTransfChainLimit = 451;
inline constexpr int kTransfSeLimit = 452;
inline constexpr int kTransfElementLimit = 453;
inline constexpr int kTransfNodeLimit = 454;
inline constexpr int kTransfBadElement = 467;     // a source or first-copy element is bad
inline constexpr int kTransfMirrorOverlap = 48;   // a mirrored chain lies on the first piece
inline constexpr int kTransfCopyOverlap = 49;     // a copied chain lies on the first piece
inline constexpr int kTransfCrossing = 50;        // node chains cross afterwards

// The message the core writes itself when the copies would exceed the element table.
inline constexpr std::string_view kTransfElementLimitMessage =
    "Transformation not successful: Limit of elements reached !! ";

// `transf_ndchn_core`: arguments as the callers pass them; n_copies is set to 1 for a mirror;
// kept_flag is set to 0 when the model had to be restored; status is left unchanged on success.
// The caller has saved the undo copy of the model (`db_snapshots().save_tmp`) before the call.
void transf_ndchn_core(int& n_copies, int n_bnd, int trans_flag, int rot_flag, int mirror_flag,
                       int& kept_flag, const std::vector<std::int32_t>& bnd_list,
                       const std::vector<SeamPair>& pair_list, int& closed,
                       const TransfMatrix& tmat, int seam_steps, int n_pairs, int polarity,
                       int& status, int& required, int& limit);

// The text with which callers report a status of the transformations ("" for 0 and unknown
// codes); the limit codes write `required` and `limit` as integers of width 5.
std::string transf_status_text(int status, int required, int limit);

}  // namespace quelm::model
