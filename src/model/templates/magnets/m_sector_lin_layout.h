// The magnet row of a linear motor as pure functions (single precision): the dimensions of the
// row and the air-gap case it meets under the linear stator, the half pole (magnet, yoke, air
// layer and the shaped magnet top) with its node counts, chains and mesh points, and the band
// between the row and the stator with the chains that close the model beyond the shorter of
// the two. Everything is in row coordinates: x along the row, y across it, the stator above the
// row; in the r-z system the template exchanges the two coordinates of every point.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

inline constexpr std::string_view kMslNoStator = " generate stator of linear motor first ";
inline constexpr std::string_view kMslNoAirgap =
    " 2/3 Air gap size not defined, defined as 1 mm ";
inline constexpr std::string_view kMslNoPoles = " Number of poles not defined ";
inline constexpr std::string_view kMslNoMagnet = " Magnet height, width or pole width is zero ";

// What the linear stator left for the row, in row coordinates (m).
struct MslStator {
  float ls = 0.0f;          // length of the stator's air-gap line (0: no linear stator)
  float xs = 0.0f, ys = 0.0f;  // the stator's reference corner
  float r = 0.0f;           // the stator's air-gap height (2/3 of the gap), 0 = not known
  int cells = 0;            // slot cells along the stator
  int airgap_nodes = 0;     // nodes on the stator's air-gap line
  int end_nodes = 0;        // nodes on a stator end from the air-gap line to the back
  float x_start = 0.0f, x_end = 0.0f;  // ends of the air-gap line along the row
  float y_line = 0.0f;      // the air-gap line
  float y_back = 0.0f;      // the stator back
};

enum class MslCase { stator_gap, own_gap, no_gap };  // R of the stator, m.airgap, neither

struct MslDims {
  int poles = 0, generated = 0;  // P on the machine, G in the row
  bool rz = false;
  float tp = 0.0f;     // pole width
  float hm = 0.0f;     // magnet height
  float bm = 0.0f;     // magnet width
  float par4 = 0.0f;   // par(4) as corrected (written back)
  bool width_cut = false;  // par(4) asked for more than 98 % of the pole width
  float hj = 0.0f;     // yoke height (0 for the flux-concentration type)
  float lrel = 1.0f;   // relative magnet length
  float br = 0.0f;     // remanence, T (signed)
  float gb = 0.0f;     // air gap below the magnet asked for
  bool halbach = false;
  float ori_sign = 1.0f;
  float shape = 0.0f;  // D of the shaped top (0: flat top)
  int type = 1;        // 1 surface magnet, 2 flux concentration
  float k = 1.0f;      // relative node distance
  float ag = 0.0f;     // m.airgap (magnitude)
  bool band_lines = false;  // m.airgap >= 0: the band's two lines are built and meshed
  float w = 0.0f;      // the air layer between magnet and yoke
  float lg = 0.0f;     // row length G tp
  MslCase gap_case = MslCase::stator_gap;
  float r = 0.0f;      // air-gap height in use
  float s = 0.0f;      // distance of the magnet top below the stator's air-gap line
  float a = 0.0f;      // air-gap mesh width
  float h = 0.0f;      // node spacing of the row and the band: k a
  float x0 = 0.0f, y0 = 0.0f;  // start of the row, the stator's air-gap line
  float yt = 0.0f, yb = 0.0f, yg = 0.0f, yy = 0.0f;  // magnet top, bottom, yoke top, bottom
  float xc = 0.0f, xm = 0.0f;  // pole centre, magnet edge
};

// The dimensions of the row for the parameters, the pole counts ipar and the stator; `rz`
// builds in the r-z system.
MslDims msl_dims(const TplPar& par, const TplIpar& ipar, const MslStator& st, bool rz);

// The relative node distance of the pass after one over the element budget.
float msl_coarser_k(float k);
// The element budget of the row: the limit of a model that had at most 9 elements before, and
// of a larger one.
struct MslBudget {
  int small = 24500;
  int large = 52500;
};
// The element budget of a model that had `numel0` elements before the row.
int msl_element_budget(int numel0, const MslBudget& budget = {});

// A node count along a length: NINT(L / h) + 1, 0 for no length, at least 2, at most 499.
int msl_count(float length, float h);

enum class MslRegion { magnet, iron, air };
struct MslArea {
  TplPoint at;
  MslRegion kind = MslRegion::air;
};

// The first pole: its left half laid as chains, meshed at its areas, mirrored about the pole
// centre line, then translated along the row.
struct MslPole {
  std::array<TplPoint, 12> p{};  // P1 .. P11 (index 0 unused)
  std::array<TplPoint, 8> q{};   // Q1 .. Q7 of the air layer (index 0 unused)
  std::vector<TplPoint> profile;  // the shaped magnet top from P1 to P2 (empty: flat)
  std::vector<TplChain> chains;
  std::vector<MslArea> areas;
  std::array<TplPoint, 2> mirror_axis{};     // P9, P1
  std::array<TplPoint, 4> corners{};         // C1 .. C4 for the copies (loop order)
  std::array<TplPoint, 2> bottom{};          // the yoke bottom of the pole
  std::array<TplPoint, 2> magnet_samples{};  // one point in each half of the first magnet
  float y3 = 0.0f;  // top height at the pole edge
  int c23 = 0, c56 = 0;  // counts beside and under the half magnet
  float win_lo_x = 0, win_lo_y = 0, win_hi_x = 0, win_hi_y = 0;  // model coordinates
};

MslPole msl_pole(const MslDims& d);

// The band over the row and the chains that close the model at its two ends.
struct MslEnds {
  std::array<TplPoint, 6> e{}, w{};  // E0 .. E5, W0 .. W5
  int nb = 0;   // nodes on each band line
  int ce = 0;   // nodes on the end chains of the outer band layers
  std::vector<TplChain> chains;
  std::vector<TplPoint> air;       // closing regions meshed as air
  std::vector<TplPoint> band_air;  // the three band layers (only with band lines)
  bool periodic = false;           // the two ends of the model are coupled
  // In model order (the numbering runs from the other end in r-z).
  std::array<TplPoint, 4> gap_corners{};  // air-gap corners 1 .. 4
  std::array<TplPoint, 4> far_corners{};  // far corners 1 .. 4
};

MslEnds msl_ends(const MslDims& d, const MslPole& pole, const MslStator& st);

// A row point in model coordinates.
TplPoint msl_model(const MslDims& d, TplPoint p);

}  // namespace quelm::model
