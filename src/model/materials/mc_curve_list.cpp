/*
 * Turns the curves of the store into a paged screen list and writes the first of them to a text
 * file. The list is made in two stages: mc_list_steps has one CurveList per curve append its steps
 * to a shared vector without touching the screen, then display_mc_list plays those steps in order.
 * CurveList tracks the next free row and column while it appends, so page breaks are settled
 * before anything is shown. The file export reads the same store but takes no part in the steps.
 */
#include "model/materials/mc_curve_list.h"

#include <algorithm>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_eval.h"
#include "model/materials/mc_reluct.h"
#include "msk/mask_front.h"

namespace quelm::model {

namespace mc_curve_list_detail {

constexpr const char* kPointRow = "( I3, 1X, F6.3, F10.3, F9.2, F9.2 )";
// The 9X blanks out the MUER column, so an extrapolated row carries its one permeability under
// MUER(ap).
constexpr const char* kExtRow = "( A3, 1X, F6.3, F10.3, 9X,   F9.2 )";
constexpr const char* kCurveHeading = "( A22,I2,A2,1X, F10.3 )";
constexpr const char* kHeadingB = "  i B(i)[T]  H(i)[kA/m] MUER   MUER(ap)";
constexpr const char* kHeadingJ = "  i J(i)[T]  H(i)[kA/m] MUER   MUER(ap)";
constexpr const char* kPressReturn = " Press <RETURN> ";
constexpr int kLastRow = 22;
constexpr int kLastListedPoint = 44;
constexpr int kMaxListRows = 39;

// The list of one curve into `steps`.
class CurveList {
 public:
  // Steps are appended to the caller's vector, and run() does not set row_ and column_ back to the
  // top, so an object serves one curve and one run.
  CurveList(std::vector<McListStep>& steps, int kind, int curve)
      : steps_(steps), heading_(kind == kListInduction ? kHeadingB : kHeadingJ), kind_(kind),
        curve_(curve) {}

  void run() {
    const McCurveData& d = mc_curve_data();
    const auto c = static_cast<std::size_t>(curve_ - 1);
    // Points count from 1. Anything outside 1..kMcPoints reads as 0, which lets the search for the
    // end of the data look one past a full table.
    auto B = [&](int v) { return v >= 1 && v <= kMcPoints ? d.mc_b[c][static_cast<std::size_t>(v - 1)] : 0.0f; };
    auto H = [&](int v) { return v >= 1 && v <= kMcPoints ? d.mc_h[c][static_cast<std::size_t>(v - 1)] : 0.0f; };
    steps_.push_back({McListStep::Mask, 0, 0, ""});
    if (d.mcrtyp == kCurveSoftIronAngle || d.mcrtyp == kCurveMagnetFamily) {
      // Both titles are exactly 22 characters long, to fill the A22 field.
      const char* title = d.mcrtyp == kCurveSoftIronAngle ? "Angle of B(H)-curve ( "
                                                          : "Brem of B(H)-curve (  ";
      text(1, io::fmt_string(kCurveHeading, title, curve_, "):", d.mc_par[c]));
      row_ = 3;
    }
    text(row_, heading_);
    ++row_;

    const bool soft = is_soft_iron_curve(d.mcrtyp);
    const int npts = d.mc_npts[c], ntab = d.mc_ntab[c];
    // The data points end before the first point after the count whose B is not positive.
    int t = ntab + 2;
    // With npts 30, ntab 50 and B positive up to point 33, t becomes 34, so points 31 to 33 are
    // still listed as data.
    for (int v = npts + 1; v <= ntab + 1; ++v) {
      if (!(B(v) > 0.0f)) {
        t = v;
        break;
      }
    }
    // Kept outside the loop because mc_list_muer leaves both values alone for a point that has
    // none; such a row repeats the numbers of the row before.
    float muer = 1.0f, muer_ap = 1.0f, last_b = 0.0f;
    int extrapolated = 0;
    for (int v = soft ? 2 : 1; v <= ntab && v <= kLastListedPoint && row_ <= 24;) {
      const int step = B(v) <= 1.0f && npts >= 41 ? 2 : 1;
      if (v < t && B(v) > 0.0f) {
        mc_list_muer(v, curve_, muer, muer_ap);
        point_row(io::fmt_string(kPointRow, v, shown(B(v), H(v)), H(v) / 1000.0f, muer, muer_ap));
        last_b = B(v);
      } else {
        ++extrapolated;
        // The increment itself grows: after a last point at 2.0 T the rows stand at 2.1, 2.3 and
        // 2.6 T.
        last_b += 0.1f * static_cast<float>(extrapolated);
        const float b = last_b;
        float nu = 1.0f, dnu = 0.0f, mur = 1.0f, h = 0.0f;
        int status = 0;
        if (soft) {
          // This call takes B squared, whereas reluc_one_pm below takes B itself.
          mc_nu_1(curve_, b * b, nu, dnu, status);
          mur = nu != 0.0f ? 1.0f / nu : 1.0f;
          h = b / (kMu0F * mur);
        } else {
          int member = curve_;
          reluc_one_pm(member, b, nu, dnu, status);
          mur = nu != 0.0f ? 1.0f / nu : 1.0f;
          // The line of a magnet starts at its remanence mc_par, so H is 0 at b = Br and not at b
          // = 0.
          h = (b - d.mc_par[c]) / (kMu0F * mur);
        }
        point_row(io::fmt_string(kExtRow, "ext", shown(b, h), h / 1000.0f, mur));
        if (!soft || extrapolated + v > kMaxListRows) break;
      }
      v += step;
    }
    steps_.push_back({McListStep::Wait, 0, 0, kPressReturn});
  }

 private:
  // For J the field's own share is taken off: 1.2 T at H = -100000 A/m gives 1.2 + 0.126 = 1.326
  // T.
  float shown(float b, float h) const { return kind_ == kListInduction ? b : b - kMu0F * h; }
  void text(int row, std::string s) {
    steps_.push_back({McListStep::Text, row, column_, std::move(s)});
  }
  // A point row, then the next place: the right column after the last row of the left one, a
  // new page after the last row of the right one.
  void point_row(std::string s) {
    text(row_, std::move(s));
    // A column that starts in row 2 takes 21 points; below a curve title the first column starts
    // in row 4 and takes 19.
    if (row_ < kLastRow) {
      ++row_;
    } else if (column_ == 1) {
      column_ = kListRightColumn;
      text(1, heading_);
      row_ = 2;
    } else {
      steps_.push_back({McListStep::Wait, 0, 0, kPressReturn});
      steps_.push_back({McListStep::Clear, 0, 0, ""});
      column_ = 1;
      text(1, heading_);
      row_ = 3;
    }
  }

  std::vector<McListStep>& steps_;
  std::string heading_;
  int kind_;
  int curve_;
  int row_ = 1, column_ = 1;
};

}  // namespace mc_curve_list_detail

using namespace mc_curve_list_detail;

std::vector<McListStep> mc_list_steps(int kind) {
  std::vector<McListStep> steps;
  // The clamp keeps the curve number inside the store's arrays; an empty store gives no steps.
  const int curves = std::clamp(mc_curve_data().mc_ncurv, 0, kMcFileCurves);
  for (int j = 1; j <= curves; ++j) CurveList(steps, kind, j).run();
  return steps;
}

void display_mc_list(int kind) {
  for (const McListStep& s : mc_list_steps(kind)) {
    switch (s.kind) {
      case McListStep::Mask:
        if (!unattended_run()) msk::open_mask("MFBLANK", 0);
        break;
      case McListStep::Text:
        write_mess_at(s.row, s.column, 0, s.text);
        break;
      case McListStep::Wait:
        write_mess(s.text);
        break;
      case McListStep::Clear:
        for (int r = 1; r <= kLastRow; ++r) write_mess_at(r, 1, -80, "");
        break;
    }
  }
}

int write_jhb_file(const std::string& path) {
  const McCurveData& d = mc_curve_data();
  int unit = -1;
  io::file_open(path, io::kFormText, io::kModeNew, unit);
  if (unit <= 0) return 1;
  std::string closed;
  std::string first = " ";
  first.append(trimmed(path));
  if (io::write_fmt(unit, "(A)", first) != io::kIostatOk) {
    // The unit is known only in here, so it has to be closed on this early way out as well.
    io::file_close(unit, closed, 1, 2);
    return 1;
  }
  io::write_fmt(unit, "( I3,A1,F9.3)", 2, "\t", 0.0f);
  // H goes out as stored, without the division by 1000 that the list applies.
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::clamp(d.mc_npts[0], 0, kMcPoints)); ++i)
    io::write_fmt(unit, "( F12.3,A1,F12.3)", d.mc_b[0][i], "\t", d.mc_h[0][i]);
  io::file_close(unit, closed, 1, 2);
  return 0;
}

void create_jhb_file() {
  std::string path = std::string(trimmed(mc_curve_data().mc_fname)) + ".jhb";
  int status = 0;
  ask_output_file(path, "jhb", status);
  if (status != 0) return;
  write_jhb_file(path);
}

}  // namespace quelm::model
