/*
 * Draws contour lines of the nodal solution in two forms that share the element level routines but
 * nest their loops differently. The continuous form works level by level: it gathers the segments
 * of the whole mesh into the tables of field_plots(), chains them over shared edges and draws them
 * with as few pen lifts as the chains allow. The normal form works element by element and draws a
 * segment as soon as it is found, without those tables. Mode, time, number of lines and colour
 * travel through the shared settings instead of arguments, so they must be stored before a range
 * is asked for or a plot begins.
 */
#include "calc/fieldplot/flux_line_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "base/work_control.h"
#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/winding_flux.h"
#include "calc/fieldplot/level_segments.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"

namespace quelm::calc {

namespace {

using std::size_t;

constexpr int kMaxNormalLevels = 100;
constexpr int kLinesDefault = 20;
constexpr float kQuarterPeriodPhase = 1.5707964f;
constexpr std::string_view kTableFull = "Too many flux-line segments in one level !! ";

grf::FluxLineParam& settings() { return *state().grf.flux_lines; }

int width_of_setting(int width) {
  switch (width) {
    case 2: return 16600;
    case 3: return 17600;
    default: return 0;
  }
}

// Restores the co-system and the line width on every road out of a plot.
class PlotScope {
 public:
  // Only a polar setting is switched to Cartesian; another coordinate system stays in force while
  // drawing.
  PlotScope() : kept_(control().coord_system) {
    grf::g_lwidth(width_of_setting(settings().line_density));
    if (kept_ == kCoordPolar) control().coord_system = kCoordCartesian;
  }
  // The width goes back to 0, not to the value in force before the plot.
  ~PlotScope() {
    control().coord_system = kept_;
    grf::g_lwidth(0);
  }
  // A copy would run the destructor a second time and reset width and coordinate system in the
  // middle of a plot.
  PlotScope(const PlotScope&) = delete;
  PlotScope& operator=(const PlotScope&) = delete;

 private:
  int kept_;
};

// Compares the ends in order without trying them swapped, which is enough because the pairs hold
// the lower node identifier first.
bool same_edge(const std::array<std::int32_t, 2>& a, const std::array<std::int32_t, 2>& b) {
  return a[0] == b[0] && a[1] == b[1];
}

// Reverses the direction without touching the point table: a segment over points 4 to 6 becomes 6
// to 4, which draw_level reads backwards.
void flip(FlinesSegment& s) {
  std::swap(s.entry, s.exit);
  std::swap(s.first, s.last);
}

// Whether the edge is the entry or exit edge of some segment after position j.
bool has_partner(std::span<FlinesSegment> s, size_t j, size_t count,
                 const std::array<std::int32_t, 2>& edge) {
  // Starts after j, so a segment is not matched with itself or with those already placed in a
  // chain.
  for (size_t k = j + 1; k < count; ++k)
    if (same_edge(s[k].entry, edge) || same_edge(s[k].exit, edge)) return true;
  return false;
}

// Collects the segments of one level over all elements; false when the tables are full.
bool collect_level(int mode, float time, float level, int& count, int& points) {
  FieldPlotState& fp = field_plots();
  // The counters restart at zero, so the tables of the level before are overwritten.
  count = points = 0;
  LevelPoints xs{}, ys{};
  LevelEdges edges{};
  LevelElement e;
  int key = 0;
  model::EleFields f;
  model::read_ele_sign(model::kFirstRecord, key, f);
  while (key > 0) {
    if (f.sekey > 0) {
      read_level_element(key, mode, time, e);
      const int subs = level_sub_count(e.type);
      for (int sub = 1; sub <= subs; ++sub) {
        int npts = 0, status = kNoLevelSegment;
        level_element_segment(e, sub, level, npts, xs.data(), ys.data(), edges, status);
        if (status != kLevelSegment) continue;
        // Both limits are tested before anything is stored, so on overflow count and points still
        // describe whole segments, which the caller goes on to draw.
        if (count >= kFlinesCapacity || points + npts > kFlinesCapacity) {
          write_mess(kTableFull);
          return false;
        }
        FlinesSegment& s = fp.segments[static_cast<size_t>(count++)];
        s.entry = {edges[0], edges[1]};
        s.exit = {edges[2], edges[3]};
        // One-based and inclusive: with 5 points stored and 3 new ones, first is 6 and last is 8.
        s.first = points + 1;
        s.last = points + npts;
        for (int i = 0; i < npts; ++i) {
          fp.px[static_cast<size_t>(points)] = xs[static_cast<size_t>(i)];
          fp.py[static_cast<size_t>(points)] = ys[static_cast<size_t>(i)];
          ++points;
        }
      }
    }
    model::read_ele_sign(model::kNextRecord, key, f);
  }
  return true;
}

// Draws the chained segments of a level: pen up only where a segment does not continue the
// edge that the previous one left by.
void draw_level(int count) {
  const FieldPlotState& fp = field_plots();
  const std::array<std::int32_t, 2>* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    const FlinesSegment& s = fp.segments[static_cast<size_t>(i)];
    const auto point = [&](int index) {
      return std::pair{fp.px[static_cast<size_t>(index - 1)], fp.py[static_cast<size_t>(index - 1)]};
    };
    // A segment that enters by the edge the previous one left by needs no move, as the pen already
    // stands at that crossing.
    if (previous == nullptr || !same_edge(s.entry, *previous)) {
      const auto [x, y] = point(s.first);
      grf::g_move(x, y);
    }
    const int dir = s.first > s.last ? -1 : 1;
    // Begins with the second point, since the pen is at the first; a segment running 6 to 4 draws
    // to points 5 and 4.
    for (int k = s.first + dir; k != s.last + dir; k += dir) {
      const auto [x, y] = point(k);
      grf::g_draw(x, y);
    }
    previous = &s.exit;
  }
}

}  // namespace

// These return references into the settings, so assigning through them changes the stored values.
std::int32_t& flines_form() { return settings().words[0]; }
std::int32_t& flines_colour() { return settings().words[1]; }
std::int32_t& flines_colour_used() { return settings().word_3; }

void flines_param(int op, int& mode5, int& colour, int& nlines, int& form3, int& width,
                  float& time) {
  grf::FluxLineParam& s = settings();
  if (op == 1) {
    // The offsets apply to the passed values and not to the stored ones: mode 3 is read as 8 and
    // form 2 as 5, and storing 8 and 5 gives 3 and 2 again.
    mode5 = s.infplt + 5;
    colour = flines_colour();
    nlines = s.num_flines;
    form3 = flines_form() + 3;
    width = s.line_density;
    time = s.timplo;
    return;
  }
  s.infplt = mode5 - 5;
  flines_colour() = colour;
  s.num_flines = nlines;
  flines_form() = form3 - 3;
  s.line_density = width;
  s.timplo = time;
}

int flines_level_colour(int c, bool continuous, float level) {
  // Zero counts as not positive. With choice 2 the continuous form gives 2 above zero and 3
  // otherwise, while the normal form gives 2 for both.
  const bool positive = level > 0.0f;
  const int region = settings().contour_word;
  switch (c) {
    case 1: return positive ? 1 : (region == 4 ? 3 : 4);
    case 2: return positive || !continuous ? 2 : 3;
    case 3: return continuous && positive ? 1 : 3;
    case 4: return positive ? (region == 4 ? 1 : 4) : 3;
    case 5: return positive ? 5 : 6;
    case 9: return 4;
    case 10: return 1;
    default: return c;
  }
}

void draw_flux_lines(int& nlines) {
  if (grf::view().graphics_on == 0) return;
  // The unsigned comparison catches negative numbers as well: -1 becomes a huge value and is
  // replaced by 20, while 0 passes.
  if (static_cast<unsigned>(nlines) > static_cast<unsigned>(kMaxFluxLines)) nlines = kLinesDefault;
  grf::FluxLineParam& s = settings();
  const ControlState& c = control();
  float vmin = 0.0f, vmax = 0.0f;
  int status = 0;
  const int problem = field_problem_type(c);
  if (problem == kProblemMagnetostatic) {
    s.infplt = kFlinesReal;
    status = vp_min_max(vmin, vmax);
  } else if (problem == kProblemThermal) {
    s.infplt = kFlinesImag;
    status = vp_min_max(vmin, vmax);
  } else {
    // Mode and time are not arguments of vp_min_max, so they are put into the settings before the
    // call.
    s.infplt = c.field_freq != 0.0f ? kFlinesTime : kFlinesReal;
    s.timplo = 0.0f;
    status = vp_min_max(vmin, vmax);
    // An AC solution without a range at time 0 is tried once more a quarter period later: with
    // field_freq 314.16 that is 1.5708 / 314.16 = 0.005.
    if (c.field_freq > 0.0f && status != 0) {
      s.timplo = kQuarterPeriodPhase / c.field_freq;
      status = vp_min_max(vmin, vmax);
    }
  }
  // Stored ahead of the status test, so the number is kept even if no range was found and nothing
  // is drawn.
  s.num_flines = nlines;
  if (status != 0) return;
  float step = (vmax - vmin) / static_cast<float>(nlines + 1);
  draw_flines_cont(step, vmin, vmax);
}

void draw_flines_cont(float& step, float& vmin, float& vmax) {
  // Built before the early returns below, so these also put back the width and the coordinate
  // system.
  PlotScope scope;
  grf::FluxLineParam& s = settings();
  const int colour = flines_colour();
  flines_colour_used() = colour;
  grf::g_color(colour);
  const int mode = plotted_potential_kind(s.infplt);
  int n = 0;
  if (mode == kFlinesTime) {
    if (std::fabs(vmax - vmin) < 1.0e-30f) return;
    // With a range of -2 to 3 and 4 lines, h is 1. The grid finds 0.51, 1.51 and 2.51 above zero
    // and -0.51 and -1.51 below, so vmin becomes -2.51, vmax 3.51 and n 5. The loop further down
    // then draws -1.51, -0.51, 0.49, 1.49 and 2.49.
    const float h = (vmax - vmin) / static_cast<float>(s.num_flines + 1);
    step = h;
    int positive = 0, negative = 0;
    float pmax = 0.0f, nmin = 0.0f;
    // The grid values W = (k + 0.51) h on both sides of zero inside the range.
    for (int k = 0; k <= 2 * kFlinesCapacity; ++k) {
      const float w = static_cast<float>(k) * h + 0.5f * h + 0.01f * h;
      if (w < vmax) {
        ++positive;
        pmax = w;
      }
      if (-w > vmin) {
        ++negative;
        nmin = -w;
      }
      if (-w < vmin && w > vmax) break;
    }
    vmin = nmin - h;
    vmax = pmax + h;
    n = std::max(s.num_flines, positive + negative);
    if (n == 0) return;
  } else {
    // At least one line is drawn, and the number is written back. A range of 0 to 10 with 4 lines
    // has step 2 and levels 2, 4, 6 and 8, so neither end becomes a level.
    n = std::max(s.num_flines, 1);
    s.num_flines = n;
    step = (vmax - vmin) / static_cast<float>(n + 1);
  }
  const float time = s.timplo;
  for (int j = 1; j <= n; ++j) {
    const float level = std::min(vmin + static_cast<float>(j) * step, vmax);
    grf::g_color(flines_level_colour(colour, true, level));
    int count = 0, points = 0;
    const bool complete = collect_level(mode, time, level, count, points);
    chain_flines_segments(count, field_plots().segments);
    draw_level(count);
    grf::g_flush();
    // A level that filled the tables is drawn as far as it was collected, and the levels after it
    // are dropped.
    if (!complete) break;
  }
}

void draw_flines_norm(float step, float vmin, float vmax) {
  const grf::FluxLineParam& s = settings();
  std::array<float, kMaxNormalLevels> levels{};
  // The step stays as given, so with more than 100 lines the upper levels are left out.
  const int n = std::min(s.num_flines, kMaxNormalLevels);
  if (n < 1) return;
  for (int j = 1; j <= n; ++j)
    levels[static_cast<size_t>(j - 1)] = std::min(vmin + static_cast<float>(j) * step, vmax);
  PlotScope scope;
  grf::g_color(flines_colour());
  draw_flines_ele(std::span<const float>(levels.data(), static_cast<size_t>(n)));
}

// Reads an element once for all levels, whereas collect_level passes through the mesh again for
// each level. It sets neither line width nor coordinate system, so a direct caller draws with
// those in force.
void draw_flines_ele(std::span<const float> levels) {
  // Ctrl-C stops the drawing after the element in hand; what is drawn stays.
  set_break_flag(0);
  if (model::get_numel() == 0) return;
  const grf::FluxLineParam& s = settings();
  // The quantity whose range the levels divide.
  const int mode = plotted_potential_kind(s.infplt);
  const int colour = flines_colour();
  LevelPoints xs{}, ys{};
  LevelEdges edges{};
  LevelElement e;
  int key = 0;
  model::EleFields f;
  model::read_ele_sign(model::kFirstRecord, key, f);
  while (key > 0) {
    if (f.sekey > 0) {
      read_level_element(key, mode, s.timplo, e);
      const int subs = level_sub_count(e.type);
      for (const float level : levels) {
        // The colour changes inside the element loop because the levels alternate there.
        grf::g_color(flines_level_colour(colour, false, level));
        for (int sub = 1; sub <= subs; ++sub) {
          int npts = 0, status = kNoLevelSegment;
          level_element_segment(e, sub, level, npts, xs.data(), ys.data(), edges, status);
          if (status != kLevelSegment) continue;
          grf::g_move(xs[0], ys[0]);
          for (int i = 1; i < npts; ++i)
            grf::g_draw(xs[static_cast<size_t>(i)], ys[static_cast<size_t>(i)]);
          grf::g_flush();
        }
      }
    }
    if (get_break_flag() != 0) return;
    model::read_ele_sign(model::kNextRecord, key, f);
  }
}

void chain_flines_segments(int count, std::span<FlinesSegment> s) {
  // A negative count becomes 0. Comparing i + 1 with c avoids c - 1, which would wrap round for an
  // empty list.
  const auto c = static_cast<size_t>(std::max(count, 0));
  size_t i = 0;
  while (i + 1 < c) {
    // Chain start: the first segment from i on with an edge that no later segment shares.
    size_t start = i;
    bool found = false, entry_free = false, exit_free = false;
    for (size_t j = i; j + 1 < c; ++j) {
      entry_free = !has_partner(s, j, c, s[j].entry);
      exit_free = !has_partner(s, j, c, s[j].exit);
      if (entry_free || exit_free) {
        start = j;
        found = true;
        break;
      }
    }
    if (found) {
      std::swap(s[start], s[i]);
      // Turns the start so that its free edge is the entry and the shared one the exit, from where
      // the chain is followed. With no free edge, as in a closed line, the chain starts at i
      // unturned.
      if (!entry_free && exit_free) flip(s[i]);
    }
    // Follow the shared edges.
    for (;;) {
      // Example with edges A to E: B-A, D-E, C-B. The first is turned to A-B, the third matches B
      // by its exit, moves to second place and is turned to B-C. Nothing continues C, so D-E
      // starts the next chain.
      const std::array<std::int32_t, 2> edge = s[i].exit;
      size_t k = i + 1;
      bool on_exit = false;
      for (; k < c; ++k) {
        if (same_edge(s[k].exit, edge)) {
          on_exit = true;
          break;
        }
        if (same_edge(s[k].entry, edge)) break;
      }
      if (k >= c) {
        ++i;
        break;
      }
      std::swap(s[k], s[i + 1]);
      if (on_exit) flip(s[i + 1]);
      ++i;
    }
  }
}

}  // namespace quelm::calc
