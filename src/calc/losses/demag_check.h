// The demagnetisation check of the permanent magnets after the field of one position has been
// solved: per magnet class the largest and the area-weighted mean field strength that opposes
// the magnetisation and the share of the class area beyond the demagnetisation limit; with
// irreversible demagnetisation on, every element driven beyond the limit loses remanence and
// the element table keeps the lowered magnetisation.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

inline constexpr int kDemagClasses = 4;
inline constexpr int kDemagAllocFailed = 5014;

// A five-dimensional array of 4-byte reals with lower bounds 1 (first index fastest).
class DemagArray {
 public:
  bool operator==(const DemagArray&) const = default;
  bool allocated() const { return allocated_; }
  const std::array<int, 5>& extents() const { return ext_; }
  // Zeroed storage with the extents (negative ones count as 0). Throws std::bad_alloc or
  // std::length_error when the storage cannot be had.
  void allocate(const std::array<int, 5>& ext);
  void release();
  // Whether (i1..i5) lies within the extents.
  bool holds(int i1, int i2, int i3, int i4, int i5) const;
  // The entry; the indices must lie within the extents (holds), else an integrity error.
  float& at(int i1, int i2, int i3, int i4, int i5);
  float at(int i1, int i2, int i3, int i4, int i5) const;

 private:
  std::size_t offset(int i1, int i2, int i3, int i4, int i5) const;
  bool allocated_ = false;
  std::array<int, 5> ext_{};
  std::vector<float> data_;
};

// `av_entmag_h` (kA/m, area-weighted mean opposing field), `m95_entmag_h` (per cent of the
// class area demagnetised) and `entmagn_h` (kA/m, the largest opposing field), indexed by the
// caller's four indices and the magnet class 1..4. Held together: all or none.
struct DemagArrays {
  bool operator==(const DemagArrays&) const = default;
  DemagArray av_entmag_h;
  DemagArray m95_entmag_h;
  DemagArray entmagn_h;
};

// `demag`: frees the three arrays when they are held and allocates them anew with the extents,
// zeroed. Returns 0, or 5014 when the memory could not be had (the arrays are then not held).
[[nodiscard]] int demag(int ext1, int ext2, int ext3, int ext4, int ext5);

// What one check of a position gives back besides the arrays.
struct DemagPosition {
  std::array<float, kDemagClasses> class_area{};  // magnet area per class (m^2)
  std::array<float, kDemagClasses> class_hmax{};  // largest opposing field per class (kA/m)
  // Demagnetised area per class (m^2), the part of class_area behind the share stored in
  // `m95_entmag_h`: beyond the limit, or, after the irreversible pass, below 95 % of the
  // strongest remanence.
  std::array<float, kDemagClasses> class_demag{};
  float br_max = 0.0f;   // 0.95 times the largest remanence of the position (T)
  float br_min = 100.0f; // smallest remanence magnitude seen (T)
  float h_limit = 0.0f;  // the limit field strength (kA/m, not positive)
};

// The limit field strength in kA/m for the demagnetisation limit `hc_min`: hc_min per cent of
// the coercive field of the strongest magnet at its temperature when positive, else -|hc_min|.
float demag_h_limit(float hc_min, float temp_factor, float br_max, float nu_min);

// The demagnetised share of the whole magnet area of one check, per cent (0 without magnets).
float demag_area_share(const DemagPosition& p);

// `calc_demag_elements`: checks every magnet element of the present solution (evaluated in
// cartesian components; the coordinate system is put back on every way out) and writes the
// class results at (i1, i2, i3, i4, class) of the arrays of `demag` when those hold the
// entry. With `allow_demagn` above 0 a second pass lowers the remanence of the elements beyond
// the limit (`demag_count` counts them; it is not reset here) and, with `apply_flag`, writes
// every magnet element's magnetisation back into the element table: multiplied by
// `turn_scale` and, with `turn_flag` and the element's moved flag (`moved_flags` by element
// key), turned back by `angle` (radians) to the rotor's start position when it lies on the
// moving side of the force path radius. The limit is `hc_min` of the loss data. An element
// keeps the class of the first pass in the second, so that a class's share never counts area
// outside the class (an element lowered at an earlier position may match no class band).
void calc_demag_elements(float angle, int turn_scale, int turn_flag, DemagPosition& out,
                         int& demag_count, int apply_flag,
                         std::span<const std::int32_t> moved_flags, int i1, int i2, int i3,
                         int i4);

}  // namespace quelm::calc
