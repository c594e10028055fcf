/*
 * Samples the store's curves into plain x/y series, adds the marked points, chooses axis ranges
 * and texts, and only then paints the result in the graphics window. Soft iron is sampled over B
 * and smoothed, magnets over B - Br up to the remanence. Order matters while planning: magnets are
 * normalised before sampling, the lines exist before the marks that borrow their colours, and the
 * axis ranges need the finished lines. A refusal on the way leaves a partly filled plan, so
 * drawable has to be asked before a plan is painted.
 */
#include "model/materials/mc_curve_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/diagram/curve_plot.h"
#include "model/diagram/diagram_frame.h"
#include "model/diagram/diagram_titles.h"
#include "model/diagram/linear_axes.h"
#include "model/diagram/log_axes.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_eval.h"
#include "model/materials/mc_reluct.h"

namespace quelm::model {

namespace mc_curve_drawing_detail {

constexpr const char* kNotEnoughPoints = " NOT ENOUGH POINTS fOR DRAWING ";
constexpr const char* kNotRealCurve = " not a real b(h) curve ";
constexpr const char* kIncorrectData = " BH-Data are incorrect, try with new ";
constexpr const char* kPlotSegment = "MAGPLOT";
// Caps the sampling loop of a magnet and the length of every planned line. Soft iron stays below
// it with at most kMaxSamples + 1 samples.
constexpr int kMaxComputed = 1000;
constexpr int kMaxSamples = 900;
// How far below the end of the line its last step may stop without the end added.
constexpr float kEndSampleGap = 1e-3f;
constexpr int kSecondTitleLength = 60;
// The texts and the frame leave every label inside the window: the tick labels and the unit
// of the induction left of the frame, the curve's name and the caller's title above it, the
// field's title below the decade labels.
constexpr int kTextSize = 3;
constexpr int kAirColour = 4;
constexpr float kLegendSize = 0.035f;  // of the frame's width and height
// In the coordinates of the -1 to 1 window that draw_mag_curve_new sets before it draws the frame;
// under another window these numbers would place the frame elsewhere.
constexpr float kFrameLeft = -0.58f, kFrameRight = 0.9f, kFrameBottom = -0.75f, kFrameTop = 0.7f;

struct Top {
  float top;
  int divisions;
};
// The tables of tops must stay in ascending order, because the search takes the first entry that
// is large enough.
constexpr Top kSoftInduction[] = {{0.5f, 5}, {1.0f, 5}, {2.0f, 10}, {2.2f, 11}, {2.5f, 10},
                                  {3.0f, 12}, {4.0f, 4}, {5.0f, 5}};
constexpr Top kMagnetInduction[] = {{0.5f, 2}, {1.0f, 2}, {2.0f, 4}, {2.5f, 5}, {5.0f, 5}};
constexpr Top kInductionAxis[] = {{0.5f, 5}, {1.0f, 5}, {1.5f, 6}, {2.0f, 5},
                                  {2.5f, 5}, {4.0f, 4}, {5.0f, 5}};
constexpr Top kDerivativeAxis[] = {{1.0f, 5}, {1.5f, 6}, {2.0f, 5}, {2.5f, 5}, {4.0f, 4}, {5.0f, 5}};
constexpr float kValueTops[] = {0.01f,  0.02f,   0.05f,   0.1f,    0.5f,    1.0f,
                                5.0f,   10.0f,   100.0f,  1000.0f, 2000.0f, 5000.0f,
                                1e4f,   2e4f,    5e4f,    1e5f};
constexpr int kValueDivisions = 10;

// The first top at or above v, else `above`.
Top next_top(std::span<const Top> tops, float v, Top above) {
  for (const Top& t : tops) {
    if (v <= t.top) return t;
  }
  return above;
}

// An induction axis above 5 T: rounded by the axis-range routine, 4 divisions.
Top wide_top(float v) {
  float top = 0, bottom = 0;
  def_axis_range(v, 0.0f, top, bottom);
  return {top, 4};
}

// Same first-fit search for the value axis, which always has kValueDivisions divisions: a maximum
// of 3000 gives 5000, and a value above 1e5 gives 1e6.
float value_top(float v) {
  for (float t : kValueTops) {
    if (v <= t) return t;
  }
  return 1e6f;
}

// Starts with the limits reversed, so the first value added becomes both minimum and maximum.
struct Extremes {
  float x_min = std::numeric_limits<float>::max(), x_max = -std::numeric_limits<float>::max();
  float y_min = std::numeric_limits<float>::max(), y_max = -std::numeric_limits<float>::max();
  void add_x(float x) {
    x_min = std::min(x_min, x);
    x_max = std::max(x_max, x);
  }
  void add(float x, float y) {
    add_x(x);
    y_min = std::min(y_min, y);
    y_max = std::max(y_max, y);
  }
};

// One curve of the store, 1-based.
struct StoreCurve {
  // A reference, so the view shows the store's values after normalisation and is valid only as
  // long as the store. The curve index c counts from 0, the point number i from 1.
  const McCurveData& d;
  std::size_t c;
  // The clamp keeps a stored count inside the arrays. B(n()) and H(n()) still need at least one
  // point, which plan_mag_curve ensures by refusing curves with fewer than three.
  int n() const { return std::clamp(d.mc_npts[c], 0, kMcPoints); }
  float B(int i) const { return d.mc_b[c][static_cast<std::size_t>(i - 1)]; }
  float H(int i) const { return d.mc_h[c][static_cast<std::size_t>(i - 1)]; }
};

// The floor keeps the logarithm finite: a field of 0 gives -6 instead of minus infinity.
float log_field(float h) { return std::log10(std::max(h, 1e-6f)); }

// The computed points of a soft-iron sub-curve; false with the plan's message (or silence)
// when the drawing ends.
bool soft_iron_points(McCurvePlan& plan, int mode, bool log_scale, int curve, McPlotSeries& s) {
  const McCurveData& d = mc_curve_data();
  const auto c = static_cast<std::size_t>(curve - 1);
  const int ntab = std::min(d.mc_ntab[c], kMcPoints);
  // The next-to-last table entry is read below, so two entries are the minimum; a shorter table
  // ends the drawing without a message.
  if (ntab < 2) {
    plan.silent = true;
    return false;
  }
  // The abscissa of a soft-iron table is B², hence the root: a next-to-last entry of 4.0 gives 2.0
  // T. The inner maximum keeps a negative entry out of the root.
  const float bend = std::sqrt(std::max(d.mc_xtab[c][static_cast<std::size_t>(ntab - 2)], 0.0f));
  // From the low-field end of the table on, so that the line runs through every point entered,
  // up to the last of them (drawn as a star), also where the table bends below it.
  const float b0 = std::max(0.1f, std::sqrt(std::max(d.mc_xtab[c][0], 0.0f)));
  const int points = std::clamp(d.mc_npts[c], 0, kMcPoints);
  const float last = points > 0 ? d.mc_b[c][static_cast<std::size_t>(points - 1)] : 0.0f;
  // Energy is always drawn to 2.2 T. Otherwise the line ends at the larger of the next-to-last
  // table induction and the last point entered, with 2.5 T standing in for a table induction below
  // 0.1 T.
  const float end =
      mode == kDrawEnergy ? 2.2f : std::max(bend < 0.1f ? 2.5f : bend, last);
  // Steps of 0.05 T: from 0.1 T to 2.0 T this gives n = 38, whose last regular sample lies at 0.1
  // + 37 * 0.05 = 1.95 T, so the end itself is added as a 39th sample.
  long n = std::lround((end - b0) / 0.05f);
  float step = 0.05f;
  // Reached when the range is wider than about 45 T; the step is stretched so that the sample
  // count stays bounded.
  if (n > kMaxSamples) {
    n = kMaxSamples;
    step = (end - b0) / static_cast<float>(kMaxSamples);
  } else if (n <= 5) {
    // A range of about 0.25 T or less would leave too few samples for a line and for the
    // smoothing, so it is divided into 20 finer steps.
    n = 20;
    step = (end - b0) / 20.0f;
  }
  // The steps from B0, and the end itself where they stop short of it.
  const bool to_end = mode != kDrawEnergy &&
                      b0 + static_cast<float>(n - 1) * step < end - kEndSampleGap;
  std::vector<float> b(static_cast<std::size_t>(n + (to_end ? 1 : 0))), mu(b.size()),
      dnu(b.size());
  for (std::size_t k = 0; k < b.size(); ++k) {
    b[k] = k == static_cast<std::size_t>(n) ? end : b0 + static_cast<float>(k) * step;
    float nu = 1.0f, dn = 0.0f;
    int status = 0;
    // The reluctivity is looked up by B², like the table abscissa. The start values of nu and dn
    // stand for air should the call leave them unset, and the status is not evaluated.
    mc_nu_1(curve, b[k] * b[k], nu, dn, status);
    // The permeability is the reciprocal of the reluctivity, taken as positive; a reluctivity of 0
    // is replaced by a permeability of 1 to avoid the division.
    mu[k] = nu != 0.0f ? std::fabs(1.0f / nu) : 1.0f;
    dnu[k] = dn;
  }
  // Smoothing of the permeability below 1.8 T: peaks cut to the mean of their neighbours,
  // then two passes of a running mean of three.
  long m = n - 3;
  // Finds the last sample to smooth. With b0 = 0.12 T and steps of 0.05 T, index 34 is the first
  // above 1.8 T (1.82 T), so m = 34 and the sample at 1.77 T is the last one changed. Without such
  // a sample m stays n - 3.
  for (long k = 1; k < n; ++k) {
    if (b[static_cast<std::size_t>(k)] > 1.8f) {
      m = k;  // the 1-based number of the sample before it
      break;
    }
  }
  if (m > 1) {
    // M counts samples from 1. The loops run from 2 to m, so the neighbours j - 1 and j + 1 always
    // exist and the first sample keeps its value.
    auto M = [&](long j) -> float& { return mu[static_cast<std::size_t>(j - 1)]; };
    for (long j = 2; j <= m; ++j) {
      // A sample above both neighbours is a peak: 4000, 7000, 5000 becomes 4000, 4500, 5000. The
      // values are changed in place, so the next comparison already sees the cut one.
      if (M(j) > M(j - 1) && M(j) > M(j + 1)) M(j) = (M(j - 1) + M(j + 1)) / 2.0f;
    }
    for (int pass = 0; pass < 2; ++pass) {
      // Also in place: the left neighbour in the mean is the value already averaged in this pass,
      // the right one is still the old value.
      for (long j = 2; j <= m; ++j) M(j) = (M(j - 1) + M(j) + M(j + 1)) / 3.0f;
    }
  }
  for (std::size_t k = 0; k < b.size(); ++k) {
    // H is computed back from the smoothed permeability, so the B(H) line carries the smoothing
    // too. The derivative and the energy are not affected by it.
    const float nu = 1.0f / mu[k];
    const float h = nu * b[k] / kMu0F;
    switch (mode) {
      case kDrawBH:
        if (log_scale) {
          s.x.push_back(log_field(h));
          // On decades the ordinate is B - µ0 H, the part of the induction beyond that of air,
          // matching the axis title for this scale.
          s.y.push_back(b[k] - kMu0F * h);
        } else {
          s.x.push_back(0.001f * h);
          s.y.push_back(b[k]);
        }
        break;
      case kDrawPermeability:
        s.x.push_back(b[k]);
        s.y.push_back(mu[k]);
        break;
      case kDrawDerivative:
        s.x.push_back(b[k]);
        s.y.push_back(dnu[k]);
        break;
      case kDrawEnergy: {
        int flag = 0;
        s.x.push_back(b[k]);
        s.y.push_back(1e-6f * mc_loss_lookup(0, curve, b[k] * b[k], flag));
        break;
      }
      default:
        break;
    }
  }
  // At least six samples are taken above, so this catches a mode the switch does not know, for
  // which no point was stored.
  if (s.x.size() < 4) {
    plan.message = kNotRealCurve;
    return false;
  }
  return true;
}

// The computed points of a magnet sub-curve below its remanence.
bool magnet_points(McCurvePlan& plan, int mode, int curve, McPlotSeries& s) {
  const McCurveData& d = mc_curve_data();
  const auto c = static_cast<std::size_t>(curve - 1);
  // The magnet abscissa is B - Br, negative below the remanence, and sampling starts 5 % beyond
  // the first entry. With a first entry of -1.2 T and a table step of 0.1 T, x runs from -1.26 T
  // in steps of 0.025 T, which gives 51 samples.
  const float start = 1.05f * d.mc_xtab[c][0];
  const float step = d.mc_dtab[c] / 4.0f;
  const float br = d.mc_par[c];
  // Energy has no magnet branch, and a table that does not start below the remanence or has no
  // positive step cannot be sampled; in these cases the series stays empty and the message below
  // results.
  if (mode != kDrawEnergy && start < 0.0f && step > 0.0f) {
    for (float x = start; x < 0.0f && static_cast<int>(s.x.size()) < kMaxComputed; x += step) {
      const float b = br + x;
      float nu = 1.0f, dnu = 0.0f;
      int status = 0, member = curve;
      reluc_one_pm(member, b, nu, dnu, status);
      if (mode == kDrawBH) {
        // H follows from the distance to the remanence, so with a positive reluctivity it is
        // negative here, as on a demagnetisation curve; the factor 0.001 turns A/m into kA/m.
        s.x.push_back(0.001f * nu * (b - br) / kMu0F);
        s.y.push_back(b);
      } else if (mode == kDrawPermeability) {
        s.x.push_back(b);
        s.y.push_back(nu != 0.0f ? 1.0f / nu : 1.0f);
      } else {
        s.x.push_back(b);
        s.y.push_back(dnu);
      }
    }
  }
  if (s.x.empty()) {
    plan.message = kIncorrectData;
    return false;
  }
  return true;
}

// The permeability drawn flat at its maximum before the peak.
void level_permeability(McPlotSeries& s) {
  const std::size_t n = s.y.size();
  std::size_t best = n;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (s.y[i + 1] < s.y[i] || !(s.y[i] > 1.0f)) continue;
    if (best == n || s.y[i] > s.y[best]) best = i;
  }
  if (best == n) return;
  for (std::size_t i = 0; i < best; ++i) s.y[i] = s.y[best];
}

// A point set of one curve's columns: H in kA/m (or its decade) with B (or J) in mode 1, B with
// the relative permeability in mode 2.
McPlotSeries point_set(const McPointSet& b, const McPointSet& h, std::size_t c, int n, int mode,
                       bool log_scale, bool soft, float br, int colour, bool value_one_at_zero) {
  McPlotSeries s;
  s.colour = colour;
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::clamp(n, 0, kMcPoints)); ++i) {
    const float bb = b[c][i], hh = h[c][i];
    if (mode == kDrawBH) {
      if (log_scale) {
        // The first point usually has H = 0, which has no place on a decade scale.
        if (i == 0) continue;  // from the second point on
        const float hv = std::max(hh, 1e-6f);
        s.x.push_back(std::log10(hv));
        s.y.push_back(bb - kMu0F * hv);
      } else {
        s.x.push_back(0.001f * hh);
        s.y.push_back(bb);
      }
    } else if (hh != 0.0f) {
      s.x.push_back(bb);
      // The relative permeability of the point itself: 1.5 T at 1000 A/m gives 1.5 / (µ0 * 1000),
      // about 1194. For a magnet the induction is counted from its remanence.
      s.y.push_back(soft ? bb / (kMu0F * hh) : (bb - br) / (kMu0F * hh));
    } else if (value_one_at_zero) {
      s.x.push_back(bb);
      s.y.push_back(1.0f);
    }
  }
  return s;
}

const char* x_title(int mode, bool soft, bool log_scale) {
  switch (mode) {
    case kDrawBH:
      return !soft ? "      H [kA/m]           " : log_scale ? "   H [A/m]               "
                                                            : "   H [kA/m]              ";
    case kDrawPermeability:
      return "         B [T]           ";
    default:
      return "          B [T]          ";
  }
}

const char* y_title(int mode, bool soft, bool log_scale) {
  switch (mode) {
    case kDrawBH:
      return soft && log_scale ? "      B - mueo H [T]     " : "         B [T]           ";
    case kDrawPermeability:
      return "       mue-rel           ";
    case kDrawDerivative:
      return "     dnuer/dB            ";
    default:
      return "        W/mm**3          ";
  }
}

}  // namespace mc_curve_drawing_detail

using namespace mc_curve_drawing_detail;

bool drawable(const McCurvePlan& plan) { return plan.message.empty() && !plan.silent; }

McCurvePlan plan_mag_curve(int mode, int scale, const McPointSet& b_cur, const McPointSet& h_cur,
                           int recalculated, std::string_view text, const McPointSet& b_read,
                           const McPointSet& h_read) {
  McCurvePlan plan;
  McCurveData& d = mc_curve_data();
  const int curves = std::clamp(d.mc_ncurv, 0, kMcFileCurves);
  for (int j = 0; j < curves; ++j) {
    // One sub-curve with fewer than three points refuses the whole family. Later steps rely on
    // this when they read the second point and the last one without a check.
    if (d.mc_npts[static_cast<std::size_t>(j)] < 3) {
      plan.message = kNotEnoughPoints;
      return plan;
    }
  }
  if (curves == 0) {
    plan.message = kNotEnoughPoints;
    return plan;
  }
  const bool soft = is_soft_iron_curve(d.mcrtyp);
  plan.log_scale = mode == kDrawBH && soft && scale == kScaleLog;
  // Changes the store itself, so it has to come before the sampling and before the working points
  // are copied into the marks.
  if (!soft) mc_normalise_curves();
  plan.x_title = x_title(mode, soft, plan.log_scale);
  plan.y_title = y_title(mode, soft, plan.log_scale);
  plan.plot_title = std::string(trimmed(d.mc_fname));
  plan.second_title = mode == kDrawEnergy ? std::string(kEnergyTitle)
                                          : std::string(first_chars(text, kSecondTitleLength));

  // The computed points and the colours of the sub-curves.
  int colour = 0;
  for (int j = 1; j <= curves; ++j) {
    McPlotSeries s;
    const bool ok = soft ? soft_iron_points(plan, mode, plan.log_scale, j, s)
                         : magnet_points(plan, mode, j, s);
    if (!ok) return plan;
    // Colour 7 is left out: a family of ten gets 1 to 6 and 8 to 11. A single curve is drawn in
    // colour 1.
    if (++colour == 7) colour = 8;
    if (colour > 15) colour = 1;
    s.colour = curves > 1 ? colour : 1;
    plan.curves.push_back(std::move(s));
  }
  // The first sub-curve sets the greatest length for the whole family; longer ones lose their
  // tail, shorter ones stay as they are.
  const std::size_t limit = std::min<std::size_t>(kMaxComputed, plan.curves.front().x.size());
  for (McPlotSeries& s : plan.curves) {
    if (s.x.size() > limit) {
      s.x.resize(limit);
      s.y.resize(limit);
    }
    if (mode == kDrawPermeability && soft) level_permeability(s);
  }
  plan.line_width = curves > 1 ? 0 : kCurveLine;
  if (curves > 1) {
    plan.legend_title =
        d.mcrtyp == kCurveMagnetFamily ? "Remanence Brem:[T]" : "Orientation-Angle:[Degree]";
    for (int j = 0; j < curves; ++j)
      plan.legend.push_back(io::fmt_string("( F6.2 )", d.mc_par[static_cast<std::size_t>(j)]));
  }

  // The marked points.
  for (int j = 1; j <= curves; ++j) {
    const auto c = static_cast<std::size_t>(j - 1);
    // The index is valid because a sub-curve that could not be computed has already ended the
    // plan.
    const int colour_j = plan.curves[c].colour;
    const float br = d.mc_par[c];
    // Without a count of points as read, the working count is used for them as well.
    const int n = d.mc_npts[c], n_read = d.mc_npts0[c] > 0 ? d.mc_npts0[c] : n;
    McPointSet working_b{}, working_h{};
    working_b[c] = d.mc_b[c];
    working_h[c] = d.mc_h[c];
    if (mode == kDrawBH) {
      plan.marks.push_back(
          point_set(working_b, working_h, c, n, mode, plan.log_scale, soft, br, colour_j, false));
      if (recalculated != 0 && plan.log_scale)
        plan.marks.push_back(point_set(b_cur, h_cur, c, n, mode, true, soft, br, colour_j, false));
      if (recalculated != 0)
        plan.marks.push_back(
            point_set(b_read, h_read, c, n_read, mode, plan.log_scale, soft, br, colour_j, false));
    } else if (mode == kDrawPermeability) {
      plan.marks.push_back(
          point_set(working_b, working_h, c, n, mode, false, soft, br, colour_j, false));
      // Only soft iron gets the extra sets here. They keep points at H = 0 with permeability 1,
      // whereas the working set above drops them.
      if (recalculated != 0 && soft) {
        plan.marks.push_back(point_set(b_cur, h_cur, c, n, mode, false, soft, br, colour_j, true));
        plan.marks.push_back(
            point_set(b_read, h_read, c, n_read, mode, false, soft, br, colour_j, true));
      }
    }
  }

  // The extremes: every computed point, the first and the last working point of each
  // sub-curve and its last point as read.
  Extremes e;
  for (const McPlotSeries& s : plan.curves) {
    for (std::size_t i = 0; i < s.x.size(); ++i) e.add(s.x[i], s.y[i]);
  }
  for (int j = 1; j <= curves; ++j) {
    const StoreCurve v{d, static_cast<std::size_t>(j - 1)};
    const int n_read = d.mc_npts0[v.c];
    struct P {
      float b, h;
    };
    std::vector<P> ends{{v.B(1), v.H(1)}, {v.B(v.n()), v.H(v.n())}};
    // The count serves as an index into the caller's arrays, so a value outside 1 to 50 is passed
    // over.
    if (n_read > 0 && n_read <= kMcPoints)
      ends.push_back({b_read[v.c][static_cast<std::size_t>(n_read - 1)],
                      h_read[v.c][static_cast<std::size_t>(n_read - 1)]});
    for (const P& p : ends) {
      if (mode != kDrawBH) {
        // Outside B(H) the end points widen only the induction axis; the value axis follows the
        // computed lines alone.
        e.add_x(p.b);
      } else if (plan.log_scale) {
        e.add(log_field(p.h), p.b - kMu0F * p.h);
      } else {
        e.add(0.001f * p.h, p.b);
      }
    }
  }

  // The axes.
  if (mode == kDrawBH) {
    if (soft) {
      const StoreCurve first{d, 0};
      plan.y_low = plan.log_scale ? first.B(1) - kMu0F * first.H(1) : first.B(1);
      const Top t = next_top(kSoftInduction, e.y_max, {10.0f, 10});
      plan.y_high = t.top;
      plan.y_divisions = t.divisions;
    } else {
      const Top t = next_top(kMagnetInduction, e.y_max, {10.0f, 10});
      plan.y_high = t.top;
      plan.y_divisions = t.divisions;
      // The axis is extended downwards in the same steps as above 0. For a top of 2.0 T with 4
      // divisions the step is 0.5 T; a minimum of -0.3 T gives below = 1, hence y_low = -1.0 T and
      // 6 divisions.
      const float step = t.top / static_cast<float>(t.divisions);
      if (e.y_min >= 0.01f) {
        plan.y_low = 0.0f;
      } else {
        const long below = std::lround(std::fabs(e.y_min) / step);
        plan.y_low = -static_cast<float>(below + 1) * step;
        plan.y_divisions += static_cast<int>(below + 1);
      }
    }
    if (plan.log_scale) {
      float h_low = std::numeric_limits<float>::max(), h_high = 0.0f;
      for (int j = 1; j <= curves; ++j) {
        const StoreCurve v{d, static_cast<std::size_t>(j - 1)};
        // The second point, because the marks on decades leave out the first.
        h_low = std::min(h_low, v.H(2));
        float last = 0.0f;
        // Looks back over at most four points for a field other than 0, so that trailing zeros do
        // not shrink the axis.
        for (int k = v.n(); k >= 1 && k >= v.n() - 3; --k) {
          last = v.H(k);
          if (last != 0.0f) break;
        }
        h_high = std::max(h_high, last);
        const McPlotSeries& s = plan.curves[static_cast<std::size_t>(j - 1)];
        h_high = std::max(h_high, std::pow(10.0f, s.x.back()));
      }
      // Whole decades around the data: fields from 250 to 30000 A/m give decades 2 to 5 and 3
      // divisions. Fields below 1 A/m do not open negative decades, so the axis starts at 1 A/m at
      // the lowest.
      plan.decade_low = h_low < 1.0f ? 0 : static_cast<int>(std::log10(h_low));
      plan.decade_high = static_cast<int>(std::log10(std::max(h_high, 1.0f))) + 1;
      plan.x_low = static_cast<float>(plan.decade_low);
      plan.x_high = static_cast<float>(plan.decade_high);
      plan.x_divisions = plan.decade_high - plan.decade_low;
    } else {
      float hi = e.x_max, lo = e.x_min;
      // For magnets the right edge is set to H = 0 unless the largest field is 1000 kA/m or more
      // in size.
      if (!soft && hi > -1000.0f && hi < 1000.0f) hi = 0.0f;
      int divisions = 0;
      plot_axis_limits(hi, lo, 1.0f, divisions);
      // Data on the negative side need a negative left edge, so a positive limit is given the
      // minus sign again.
      if (e.x_min < 0.0f && lo > 0.0f) lo = -lo;
      plan.x_low = lo;
      plan.x_high = hi;
      plan.x_divisions = divisions;
    }
  } else {
    const std::span<const Top> tops =
        mode == kDrawDerivative ? std::span<const Top>(kDerivativeAxis)
                                : std::span<const Top>(kInductionAxis);
    const Top t = e.x_max > 5.0f ? wide_top(e.x_max) : next_top(tops, e.x_max, {5.0f, 5});
    plan.x_high = t.top;
    plan.x_divisions = t.divisions;
    plan.x_low = mode == kDrawEnergy ? 0.0f : e.x_min;
    if (mode == kDrawPermeability && plan.x_low < 0.0f) {
      float computed_low = std::numeric_limits<float>::max(), computed_high = -computed_low;
      for (const McPlotSeries& s : plan.curves) {
        for (float x : s.x) {
          computed_low = std::min(computed_low, x);
          computed_high = std::max(computed_high, x);
        }
      }
      // Lines that cross B = 0 get a fixed axis from -5 to 2 T in steps of 1 T; otherwise the
      // lower end is rounded outwards and the divisions chosen for the top are kept.
      if (computed_low < 0.0f && computed_high > 0.0f) {
        plan.x_low = -5.0f;
        plan.x_high = 2.0f;
        plan.x_divisions = 7;
      } else if (plan.x_low >= -0.5f) {
        plan.x_low = -0.5f;
      } else if (plan.x_low >= -1.0f) {
        plan.x_low = -1.0f;
      } else if (plan.x_low >= -2.0f) {
        plan.x_low = -2.0f;
      } else {
        float top = 0, bottom = 0;
        def_axis_range(plan.x_high, plan.x_low, top, bottom);
        plan.x_low = bottom;
      }
    }
    if (mode == kDrawDerivative) {
      float top = 0.0f;
      for (const McPlotSeries& s : plan.curves) {
        // The last two soft-iron samples do not count for the height of the axis; the painter
        // leaves them out of the line as well.
        const std::size_t n = soft && s.y.size() >= 2 ? s.y.size() - 2 : s.y.size();
        for (std::size_t i = 0; i < n; ++i) top = std::max(top, s.y[i]);
      }
      // top starts at 0, so derivatives that are nowhere positive also end here, not only those
      // that are 0 throughout.
      if (top == 0.0f) {
        plan.silent = true;
        return plan;
      }
      plan.y_high = top;
    } else {
      plan.y_high = value_top(e.y_max);
    }
    plan.y_low = 0.0f;
    plan.y_divisions = kValueDivisions;
  }
  if (mode == kDrawEnergy) {
    plan.air_line = true;
    plan.air_y = plan.y_high;
    plan.air_x = std::sqrt(5.0f * plan.y_high / kPi);
  }
  return plan;
}

void draw_mag_curve_new(int mode, int& scale, const McPointSet& b_cur, const McPointSet& h_cur,
                        int recalculated, std::string& text, const McPointSet& b_read,
                        const McPointSet& h_read) {
  // Returns before planning, so with graphics off the store is not normalised and scale keeps its
  // value.
  if (grf::view().graphics_on == 0) return;
  const std::string callers_text = text;
  if (mode == kDrawEnergy) text = kEnergyTitle;
  const McCurvePlan plan =
      plan_mag_curve(mode, scale, b_cur, h_cur, recalculated, text, b_read, h_read);
  text = callers_text;
  if (!plan.message.empty()) write_mess(plan.message);
  // Comes before the window is cleared: a refused or silent plan leaves the previous picture
  // standing.
  if (!drawable(plan)) return;

  grf::g_clear_screen();
  const bool segment = grf::grf_state().picture_current;
  if (segment) {
    if (grf::g_segment_exists(kPlotSegment)) grf::g_delete_segment(kPlotSegment);
    grf::g_create_segment(kPlotSegment);
    grf::g_segment_to_top(kPlotSegment);
  }
  // The caller's window and viewport are saved here and set again at the end. There is no return
  // in between, and a new one would have to restore them too.
  float window[4]{}, viewport[4]{};
  grf::g_get_window(window[0], window[1], window[2], window[3]);
  grf::g_get_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window(-1.0f, 1.0f, -1.0f, 1.0f);
  grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);

  // The frame and curve calls below are not passed the axis limits, so these have to be in the
  // plot state before the first of them.
  grf::PlotState& p = plot_state();
  p.x_scale = p.y_scale = 1.0f;
  p.x_low = plan.x_low;
  p.x_high = plan.x_high;
  p.y_low = plan.y_low;
  p.y_high = plan.y_high;
  float left = kFrameLeft, right = kFrameRight, bottom = kFrameBottom, top = kFrameTop;
  draw_plot_frame(left, right, bottom, top, 0, 0, std::max(plan.x_divisions, 1),
                  std::max(plan.y_divisions, 1), 1, 0);
  print_yaxis(plan.y_low, plan.y_high, 1.0f, kTextSize);
  print_xaxis_title(plan.x_title, kTextSize);
  print_yaxis_unit(plan.y_title, kTextSize);
  print_plot_title(plan.plot_title, kTextSize);
  if (plan.log_scale) {
    print_xaxis_log(plan.decade_low, plan.decade_high, kTextSize);
  } else {
    print_xaxis_ff(plan.x_low, plan.x_high, 1.0f, kTextSize);
    // Tells the caller that the axis is linear even when decades were asked for, as happens with a
    // magnet or in a mode other than B(H).
    scale = kScaleLinear;
  }

  grf::g_lwidth(plan.line_width);
  for (const McPlotSeries& s : plan.curves) {
    const int n = static_cast<int>(s.x.size()) - (mode == kDrawDerivative ? 2 : 0);
    draw_curve_marked(s.x, s.y, 1, n, 0, s.colour, 0);
  }
  if (!plan.legend.empty()) {
    const FrameBox box = plot_frame_box();
    const float w = kLegendSize * box.width(), h = kLegendSize * box.height();
    grf::g_textattr(w, h, 1, 1);
    grf::g_color(p.plot_colour);
    grf::g_text(box.right + w, box.top - h, plan.legend_title);
    for (std::size_t j = 0; j < plan.legend.size(); ++j) {
      grf::g_color(plan.curves[j].colour);
      // Entry j belongs to curve j and takes its colour. The title lies one text height below the
      // frame's top and the entries 3, 4.5, 6 and so on, which is 1.5 heights per line.
      grf::g_text(box.right + w, box.top - static_cast<float>(j + 2) * 1.5f * h, plan.legend[j]);
    }
  }
  // Drawn after the lines, so that the asterisks lie on top of them.
  for (const McPlotSeries& s : plan.marks) {
    draw_curve_marked(s.x, s.y, 1, static_cast<int>(s.x.size()), grf::kMarkerAsterisk, s.colour,
                      1);
  }
  if (plan.air_line) {
    const float ax[2] = {0.0f, plan.air_x}, ay[2] = {0.0f, plan.air_y};
    draw_curve_marked(ax, ay, 1, 2, 0, kAirColour, 0);
  }
  print_yaxis_title(plan.second_title, kTextSize);
  grf::g_lwidth(0);
  if (segment) grf::g_close_segment();
  grf::g_viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window(window[0], window[1], window[2], window[3]);
}

}  // namespace quelm::model
