/*
 * Measures, for one diagram position, how strongly the solved field opposes the magnets, and
 * optionally weakens them. `calc_demag_elements` makes a first pass over the element table that
 * sorts magnet elements into classes by remanence and collects peak, mean and area share of the
 * opposing field. Only when demagnetisation is allowed does a second pass lower the remanence of
 * overloaded elements and, on request, write it back to the table, where later readings of it find
 * the weakened magnets. The class results go to `out` and to three arrays in the program state,
 * which `demag` must have allocated for them to be stored.
 */
#include "calc/losses/demag_check.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "base/control_state.h"
#include "base/errors.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_flux.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/draw/model_drawing.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/superel_state.h"

namespace quelm::calc {

namespace {

constexpr float kMagnetLimit = 1e-5f;   // a magnetisation component above it makes a magnet
constexpr float kNoField = 1e-6f;       // B^2 at or below it takes no part
constexpr float kMovedColour = 5;
// Demagnetisation arrays larger than this are refused as memory that cannot be had.
constexpr std::size_t kMaxDemagCells = std::size_t{1} << 31;

// The magnet class of a squared remanence among the model's distinct squared magnitudes
// ref[0..3]: the last of classes 2..4 within 1 %, else 1 (the strongest magnet and any
// remanence that matches no other class).
int band_class(float w, const std::array<float, 4>& ref) {
  // The bands are on the square, so 1 % here is about 0.5 % in remanence. With ref = {1.44, 1.0,
  // 0, 0}, w = 1.005 lies within 0.99 to 1.01 and gives class 2, while w = 1.2 matches nothing and
  // stays in class 1.
  int c = 1;
  for (int k = 2; k <= kDemagClasses; ++k) {
    const float r = ref[static_cast<std::size_t>(k - 1)];
    if (0.99f * r <= w && w <= 1.01f * r) c = k;
  }
  return c;
}

// The field strength along the magnetisation (kA/m; negative when it opposes the magnet).
float h_along(float theta, float bx, float by, float br, float nu_r) {
  return (std::cos(theta) * bx + std::sin(theta) * by - br) * std::fabs(nu_r) * kNu0 / 1000.0f;
}

// Shifts the negative half of the atan2 range up by a full turn: y = -1, x = 0 gives -1.571 and
// returns 4.712.
float positive_atan2(float y, float x) {
  float t = std::atan2(y, x);
  if (t < 0.0f) t += kTwoPi;
  return t;
}

// A magnet element of the present solution as both passes see it.
struct MagnetEle {
  float area = 0.0f;
  float bx = 0.0f, by = 0.0f;
  float mx = 0.0f, my = 0.0f;  // remanence at the magnet temperature (T)
  float br = 0.0f;
  float theta = 0.0f;
  // The limit applies to the square, so the magnitude must exceed 0.001.
  bool field() const { return bx * bx + by * by > kNoField; }
};

// Works on the solution as it stands. The stored magnetisation is scaled by the temperature factor
// here, which the write-back in `calc_demag_elements` has to undo; the two flux integrals are
// dropped, only the area is kept.
MagnetEle read_magnet(int key, float mag_1, float mag_2, float temp_factor) {
  MagnetEle m;
  float int_re = 0.0f, int_im = 0.0f;
  calc_flux_ele(key, model::db().ele_table.type[static_cast<std::size_t>(key)], int_re, int_im,
                m.area);
  ele_induc(key, m.bx, m.by);
  m.mx = temp_factor * mag_1;
  m.my = temp_factor * mag_2;
  m.br = std::sqrt(m.mx * m.mx + m.my * m.my);
  m.theta = positive_atan2(m.my, m.mx);
  return m;
}

// Indices outside the array, or an array not allocated, are passed over silently, where `at` would
// throw. A caller without arrays therefore still gets its results in `out`.
void put_class_result(DemagArray& a, int i1, int i2, int i3, int i4, int c, float value) {
  if (a.holds(i1, i2, i3, i4, c)) a.at(i1, i2, i3, i4, c) = value;
}

}  // namespace

void DemagArray::allocate(const std::array<int, 5>& ext) {
  std::array<int, 5> e{};
  std::size_t cells = 1;
  for (std::size_t k = 0; k < 5; ++k) {
    e[k] = std::max(ext[k], 0);
    cells *= static_cast<std::size_t>(e[k]);
    // Testing after each factor keeps the product from overflowing a 64-bit size before the next
    // multiplication.
    if (cells > kMaxDemagCells) throw std::length_error("demagnetisation array too large");
  }
  // The step that can run out of memory comes first: if it throws, extents and the allocated mark
  // keep their former values.
  data_.assign(cells, 0.0f);
  ext_ = e;
  allocated_ = true;
}

void DemagArray::release() {
  // Assigning a new vector gives the memory back; clear() would keep the capacity.
  data_ = std::vector<float>();
  ext_ = {};
  allocated_ = false;
}

bool DemagArray::holds(int i1, int i2, int i3, int i4, int i5) const {
  const int idx[5] = {i1, i2, i3, i4, i5};
  if (!allocated_) return false;
  // Indices count from 1 and the extent itself is valid; an extent of 0 holds nothing.
  for (std::size_t k = 0; k < 5; ++k)
    if (idx[k] < 1 || idx[k] > ext_[k]) return false;
  return true;
}

std::size_t DemagArray::offset(int i1, int i2, int i3, int i4, int i5) const {
  if (!holds(i1, i2, i3, i4, i5))
    QUELM_THROW(IllegalArgumentException, "demagnetisation array index out of range");
  const int idx[5] = {i1, i2, i3, i4, i5};
  std::size_t off = 0, stride = 1;
  // The first index runs fastest. With extents 10 and 4 in front, (3, 2, 1, 1, 1) gives 2 + 1 * 10
  // = 12.
  for (std::size_t k = 0; k < 5; ++k) {
    off += static_cast<std::size_t>(idx[k] - 1) * stride;
    stride *= static_cast<std::size_t>(ext_[k]);
  }
  return off;
}

float& DemagArray::at(int i1, int i2, int i3, int i4, int i5) {
  return data_[offset(i1, i2, i3, i4, i5)];
}

float DemagArray::at(int i1, int i2, int i3, int i4, int i5) const {
  return data_[offset(i1, i2, i3, i4, i5)];
}

int demag(int ext1, int ext2, int ext3, int ext4, int ext5) {
  DemagArrays& d = *state().calc.demag;
  // The old arrays go first: a leftover `entmagn_h` would otherwise pass for a successful
  // allocation below.
  if (d.av_entmag_h.allocated()) {
    d.av_entmag_h.release();
    d.m95_entmag_h.release();
    d.entmagn_h.release();
  }
  const std::array<int, 5> ext{ext1, ext2, ext3, ext4, ext5};
  try {
    d.av_entmag_h.allocate(ext);
    d.m95_entmag_h.allocate(ext);
    d.entmagn_h.allocate(ext);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // `entmagn_h` is allocated last, so its state answers for all three. On failure the first two
  // are released so that no partial set remains.
  if (d.entmagn_h.allocated()) return 0;
  d.av_entmag_h.release();
  d.m95_entmag_h.release();
  return kDemagAllocFailed;
}

// Percentage over all classes together: areas 30 and 10 with 3 and 1 demagnetised give 10. Without
// magnet area the result is 0.
float demag_area_share(const DemagPosition& p) {
  double area = 0.0, demag = 0.0;
  for (std::size_t c = 0; c < kDemagClasses; ++c) {
    area += p.class_area[c];
    demag += p.class_demag[c];
  }
  return area > 0.0 ? static_cast<float>(demag * 100.0 / area) : 0.0f;
}

float demag_h_limit(float hc_min, float temp_factor, float br_max, float nu_min) {
  // A positive value is a percentage of the field strength belonging to the strongest remanence:
  // 80 with a remanence of 1.2 T and factors of 1 gives about -764 kA/m. Zero or a negative value
  // is taken directly as the limit, so -900 stays -900.
  if (hc_min > 0.0f) return -(temp_factor * br_max * kNu0 * nu_min / 1000.0f * hc_min / 100.0f);
  return -std::fabs(hc_min);
}

void calc_demag_elements(float angle, int turn_scale, int turn_flag, DemagPosition& out,
                         int& demag_count, int apply_flag,
                         std::span<const std::int32_t> moved_flags, int i1, int i2, int i3,
                         int i4) {
  // `h_along` projects B with the cosine and sine of the magnetisation angle, so both must be in
  // the same Cartesian axes throughout.
  CoordSystemScope cartesian(kCoordCartesian);
  ProgramState& s = state();
  model::ModelDb& d = model::db();
  model::EleTable& et = d.ele_table;
  const CtrlWordBlock& w = control().ctrl_word_block;
  const float tf = s.model.magnet->temp_factor;
  std::array<float, 4> ref{};
  for (std::size_t k = 0; k < 4; ++k)
    ref[k] = w.real(static_cast<std::size_t>(model::kWordMagnitudes) + k);

  out = DemagPosition{};
  out.h_limit = demag_h_limit(s.model.fe_loss->basind[6], tf, w.real(model::kWordMaxMag),
                              w.real(model::kWordMinMagnetReluc));
  const float h_limit = out.h_limit;
  // Areas summed in double: a class's demagnetised area, summed over part of the same
  // elements in the same order, then never exceeds the class area.
  std::array<double, kDemagClasses> sum{}, dem{}, area{};
  float pass_max = 0.0f;
  // The class each magnet element with a field got in the first pass (0: none).
  std::vector<std::uint8_t> first_class(static_cast<std::size_t>(std::max(et.hwm, 0)) + 1, 0);

  // First pass: the opposing field of every magnet element with a field.
  for (int e = 1; e <= et.hwm; ++e) {
    if (!et.in_use(e)) continue;
    const auto k = static_cast<std::size_t>(e);
    if (!(std::fabs(et.mag_1[k]) > kMagnetLimit || std::fabs(et.mag_2[k]) > kMagnetLimit)) continue;
    const MagnetEle m = read_magnet(e, et.mag_1[k], et.mag_2[k], tf);
    if (!m.field()) continue;
    const int cls = band_class(m.br * m.br, ref);
    const auto c = static_cast<std::size_t>(cls - 1);
    first_class[k] = static_cast<std::uint8_t>(cls);
    // The strongest remanence must be known over all elements before the second pass can compare
    // against 95 % of it, hence two loops.
    pass_max = std::max(pass_max, m.br);
    out.br_min = std::min(out.br_min, m.br);
    area[c] += m.area;
    const float h = h_along(m.theta, m.bx, m.by, m.br, et.reluc_1[k]);
    if (h < 0.0f) {
      // Only opposing fields add to the sum, but the mean divides by the whole class area: two
      // equal areas, one at -100 and one aided, give 50.
      sum[c] += static_cast<double>(m.area) * std::fabs(h);
      out.class_hmax[c] = std::max(out.class_hmax[c], std::fabs(h));
      if (h < h_limit) dem[c] += m.area;
    }
  }
  DemagArrays& arrays = *s.calc.demag;
  for (int c = 1; c <= kDemagClasses; ++c) {
    const auto u = static_cast<std::size_t>(c - 1);
    out.class_area[u] = static_cast<float>(area[u]);
    // A class without area writes nothing, so its array cells keep what they held.
    if (!(area[u] > 0.0)) continue;
    out.class_demag[u] = static_cast<float>(dem[u]);
    put_class_result(arrays.entmagn_h, i1, i2, i3, i4, c, out.class_hmax[u]);
    put_class_result(arrays.av_entmag_h, i1, i2, i3, i4, c, static_cast<float>(sum[u] / area[u]));
    put_class_result(arrays.m95_entmag_h, i1, i2, i3, i4, c,
                     static_cast<float>(dem[u] * 100.0 / area[u]));
  }

  // Second pass: irreversible demagnetisation of the elements beyond the limit.
  if (s.calc.fe_contr->allow_demagn > 0.0f) {
    std::array<double, kDemagClasses> dem95{};
    bool visited = false;
    const float fc_radius = s.base.machine->fc_radius;
    const bool moving_outside = s.model.superel->move_outside != 0;
    for (int e = 1; e <= et.hwm; ++e) {
      if (!et.in_use(e)) continue;
      const auto k = static_cast<std::size_t>(e);
      const int se = std::abs(static_cast<int>(et.sekey[k]));
      // These elements are left unchanged, though the first pass has counted their area in the
      // class totals used below.
      if (d.se_table.in_use(se) && d.se_table.mcv_typ[static_cast<std::size_t>(se)] < 0) continue;
      if (!(std::fabs(et.mag_1[k]) > kMagnetLimit || std::fabs(et.mag_2[k]) > kMagnetLimit)) continue;
      visited = true;
      MagnetEle m = read_magnet(e, et.mag_1[k], et.mag_2[k], tf);
      if (m.field()) {
        // The class of the first pass: the bands of the second would put an element whose
        // remanence matches none of them into the class of the element before it.
        const int cls = first_class[k];
        const float h = h_along(m.theta, m.bx, m.by, m.br, et.reluc_1[k]);
        if (h < h_limit) {
          // Added to the caller's count, which is not reset here.
          ++demag_count;
          // Scales the working point back to the limit along its load line and takes the remanence
          // of the recoil line through it, which equals br * h_limit / h. With br 1.2, B along the
          // magnet 0.2, a slope of 800 and a limit of -600, h is -800 and the result 0.2 * 0.75 +
          // 0.75 = 0.9.
          const float lowered =
              (std::cos(m.theta) * m.bx + std::sin(m.theta) * m.by) * h_limit / h -
              h_limit / (std::fabs(et.reluc_1[k]) * kNu0 / 1000.0f);
          if (lowered < m.br) {
            m.mx = lowered * std::cos(m.theta);
            m.my = lowered * std::sin(m.theta);
            m.br = lowered;
          }
        }
        // Uses the remanence after any lowering: with a strongest magnet of 1.2, areas below 1.14
        // count.
        if (m.br < 0.95f * pass_max && cls >= 1 && cls <= kDemagClasses)
          dem95[static_cast<std::size_t>(cls - 1)] += m.area;
      }
      // Without write-back the pass only evaluates. Elements with no field do get this far and are
      // turned and scaled like the others.
      if (apply_flag == 0) continue;
      const bool moved = e >= 0 && static_cast<std::size_t>(e) < moved_flags.size() &&
                         moved_flags[static_cast<std::size_t>(e)] != 0;
      if (turn_flag != 0 && moved) {
        model::draw_ele_fill(model::kByKey, e, kMovedColour, 0);
        int type = 0;
        float r = 0.0f, phi = 0.0f;
        model::get_ele_centre_pol(e, type, r, phi);
        // Splits the magnetisation into radial and tangential parts at the element centre and
        // rebuilds it at the centre angle less `angle`, so its direction relative to the moving
        // part is kept. A radial magnet at 30 degrees, turned by 30, ends up along x. On the other
        // side of `fc_radius` the angle stays and the vector comes back unchanged.
        const float mr = m.my * std::sin(phi) + m.mx * std::cos(phi);
        const float mphi = m.my * std::cos(phi) - m.mx * std::sin(phi);
        if (moving_outside ? r > fc_radius : r < fc_radius) phi -= angle;
        m.mx = std::cos(phi) * mr - std::sin(phi) * mphi;
        m.my = std::sin(phi) * mr + std::cos(phi) * mphi;
      }
      m.mx *= static_cast<float>(turn_scale);
      m.my *= static_cast<float>(turn_scale);
      out.br_min = std::min(out.br_min, std::sqrt(m.mx * m.mx + m.my * m.my));
      // Dividing takes the temperature factor out again; otherwise each call would apply it once
      // more. A zero factor leaves the table values alone.
      if (tf != 0.0f) {
        et.mag_1[k] = m.mx / tf;
        et.mag_2[k] = m.my / tf;
      }
      et.flag[k] = 1;
    }
    // Replaces the first pass's share beyond the limit with the share below 95 % remanence; if no
    // element was visited, the first result stands.
    if (visited) {
      for (int c = 1; c <= kDemagClasses; ++c) {
        const auto u = static_cast<std::size_t>(c - 1);
        if (!(area[u] > 0.0)) continue;
        out.class_demag[u] = static_cast<float>(dem95[u]);
        put_class_result(arrays.m95_entmag_h, i1, i2, i3, i4, c,
                         static_cast<float>(dem95[u] * 100.0 / area[u]));
      }
    }
  }
  // Holds the 95 % threshold, not the maximum itself; 0 when no magnet element has a field.
  out.br_max = 0.95f * pass_max;
}

}  // namespace quelm::calc
