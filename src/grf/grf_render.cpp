// Rendering of pictures to plot files: the entry point and its order of work, each segment's
// plot attributes, the mapping of a window onto the plot area and the dispatch of the records
// to the PostScript, HPGL and SVG drivers.
#include "grf/grf_render.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_records.h"
#include "grf/plot_drivers.h"
#include "grf/plot_png.h"
#include "io/files/file_replace.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/lun_pool.h"
#include "io/units/unit_table.h"

namespace quelm::grf {

namespace {

// The text width and height of a segment no level sets: an 80th of the window's width.
constexpr float kTextsAcross = 80.0f;

struct DeviceName {
  std::string_view name;
  int device;
  bool colour;  // PostScript with the RGB colour procedure
};
constexpr std::array<DeviceName, 4> kDevices = {{
    {"PS_GS", kDevPostScript, false},
    {"PS_C", kDevPostScript, true},
    {"HPGL", kDevHpgl, false},
    {"SVG", kDevSvg, false},
}};
constexpr std::array<std::string_view, 4> kPapers = {"NONE", "A4", "A3", "A2"};  // codes 1..4

io::UnitTable& render_units() { return *state().io.units; }

// The new plot file: written under a name of its own beside the target and put in the
// target's place only when the rendering is complete and written whole, so that a stopped or
// failed rendering leaves an older file of the name as it was.
class PlotFile {
 public:
  explicit PlotFile(const std::string& target) : file_(target, ".rendering") {
    if (!file_.in_place()) std::remove(file_.written().c_str());
    io::mskget_lun(unit_);
    const io::OpenSpec spec{.file = file_.written(),
                            .status = file_.in_place() ? io::FileStatus::Replace : io::FileStatus::New,
                            .form = io::FileForm::Formatted,
                            .reports_write_failure = true};
    open_ = render_units().open(unit_, spec) == io::kIostatOk;
    if (!open_) failure_ = io::file_failure("cannot open outputfile", target, render_units().last_error());
  }
  ~PlotFile() {
    if (unit_ != 0) render_units().close(unit_);
    io::mskfree_lun(unit_);
  }
  PlotFile(const PlotFile&) = delete;
  PlotFile& operator=(const PlotFile&) = delete;
  bool open() const { return open_; }
  int unit() const { return unit_; }
  // Why the file could not be opened.
  const std::string& failure() const { return failure_; }
  // Closes the file and puts it in the target's place; false, with the reason, when a write,
  // the close or the rename failed (the new file is then gone).
  bool commit() {
    const int rc = render_units().close(unit_);
    io::mskfree_lun(unit_);
    unit_ = 0;
    if (rc != io::kIostatOk) {
      failure_ = io::file_failure("cannot write outputfile", file_.target(), render_units().last_error());
      file_.abandon();
      return false;
    }
    failure_ = file_.commit();
    return failure_.empty();
  }

 private:
  io::FileReplacement file_;
  int unit_ = 0;
  bool open_ = false;
  std::string failure_;
};

// The first of segment, picture and root whose flag is set, or none.
const DirRecord* overriding(bool DirRecord::*flag) {
  const GrfState& g = grf_state();
  for (const DirRecord* r : {&g.segment, &g.picture, &g.root})
    if (r->*flag) return r;
  return nullptr;
}

SegmentPlotAttributes segment_plot_attributes() {
  const GrfState& g = grf_state();
  SegmentPlotAttributes a;
  const DirRecord* r = overriding(&DirRecord::window_override);
  a.window = r ? r->window : g.window;
  r = overriding(&DirRecord::viewport_override);
  a.viewport = r ? r->viewport : g.viewport;
  if ((r = overriding(&DirRecord::own_colours))) a.colour_count = r->colour_count;
  if ((r = overriding(&DirRecord::lwidth_override))) a.line_width = r->line_width;
  if ((r = overriding(&DirRecord::textattr_override))) {
    a.text_width = r->text_width;
    a.text_height = r->text_height;
    a.hjust = r->hjust;
    a.vjust = r->vjust;
  } else {
    a.text_width = a.text_height = (a.window[1] - a.window[0]) / kTextsAcross;
  }
  if ((r = overriding(&DirRecord::polygattr_override)))
    a.polygon = {r->polygattr[0], r->polygattr[1], r->polygattr[2], r->polygattr[3]};
  return a;
}

// Makes the attributes the current ones and starts the segment in the device.
void write_attributes(int unit, const SegmentPlotAttributes& a, int device) {
  PlotDriverState& p = plot_driver_state();
  plot_take_window(kKindWindow, a.window);
  plot_take_window(kKindViewport, a.viewport);
  p.line_width = a.line_width;
  p.colour_count = a.colour_count;
  plot_take_text_attributes(a.text_width, a.text_height, a.hjust, a.vjust);
  if (device == kDevPostScript) {
    ps_start_segment(unit, a);
  } else if (device == kDevHpgl) {
    g_write_scale_factors(unit, a.window, a.viewport, a.line_width, device);
    hpgl_start_segment(unit, a);
  } else {
    g_write_scale_factors(unit, a.window, a.viewport, a.line_width, device);
    svg_start_segment(a);
  }
}

// The end of a picture's page: a page of PostScript or HPGL, the group of an SVG picture (the
// document itself is closed once, after the last picture).
void write_showpage(int unit, int device) {
  if (device == kDevPostScript)
    ps_showpage(unit);
  else if (device == kDevHpgl)
    hpgl_showpage(unit);
  else
    svg_end_picture(unit);
}

// Replays every visible segment of the current picture in drawing order; false when a segment
// file cannot be opened. `index` counts the pictures of the file from 0.
bool render_picture(int unit, int device, int index) {
  GrfState& g = grf_state();
  if (device == kDevSvg) svg_start_picture(unit, index);
  for (int slot : g.order) {
    const int number = g.picture.children[static_cast<std::size_t>(slot - 1)];
    if (number < 0) continue;
    read_dir_record(number, g.segment);
    if (!g.segment.visible) continue;
    if (open_segment_file(g.seg_unit, number, SegmentOpen::Old) != io::kIostatOk) {
      g_lib_error(kErrNoResources);
      return false;
    }
    write_attributes(unit, segment_plot_attributes(), device);
    while (g_copy_primitive(g.seg_unit, unit, device) == CopyEnd::Record) {
    }
    g_write_close_segment(unit, device);
    render_units().close(g.seg_unit);
  }
  write_showpage(unit, device);
  return true;
}

}  // namespace

void g_write_scale_factors(int unit, const Window& w, const Window& v, int line_width, int device) {
  PlotDriverState& p = plot_driver_state();
  const double pw = p.pw, ph = p.ph;
  const double wx = double(w[1]) - w[0], wy = double(w[3]) - w[2];
  const double vx = double(v[1]) - v[0], vy = double(v[3]) - v[2];
  p.sx = vx / wx * 0.5 * pw;
  p.tx = ((v[0] + 1.0) * 0.5 - w[0] / wx * vx * 0.5) * pw;
  p.sy = vy / wy * 0.5 * ph;
  p.ty = ((v[2] + 1.0) * 0.5 - w[2] / wy * vy * 0.5) * ph;
  if (device == kDevPostScript) {
    p.m = (p.sx + p.sy) / 2.0;
    ps_write_window_setup(unit, w, line_width);
  } else if (device == kDevSvg) {
    // One scale for both axes, the smaller of the two, and the window centred in its viewport:
    // a window whose aspect differs from the page's shows whole, undistorted.
    p.k = std::min(p.sx, p.sy);
    const double cx = ((double(v[0]) + v[1]) * 0.5 + 1.0) * 0.5 * pw;
    const double cy = ((double(v[2]) + v[3]) * 0.5 + 1.0) * 0.5 * ph;
    p.tx = cx - (double(w[0]) + w[1]) * 0.5 * p.k;
    p.ty = cy - (double(w[2]) + w[3]) * 0.5 * p.k;
  }
}

void plot_take_window(int kind, const Window& values) {
  PlotDriverState& p = plot_driver_state();
  if (kind == kKindViewport) {
    p.viewport = values;
    grf_state().viewport = values;
    return;
  }
  p.window = values;
  set_kernel_window(values);
}

void plot_change_window(int unit, int kind, const Window& values, int device) {
  const PlotDriverState& p = plot_driver_state();
  plot_take_window(kind, values);
  g_write_scale_factors(unit, p.window, p.viewport, p.line_width, device);
}

void plot_take_text_attributes(float width, float height, int hjust, int vjust) {
  PlotDriverState& p = plot_driver_state();
  p.text_width = width;
  p.text_height = height;
  p.hjust = hjust;
  p.vjust = vjust;
}

void plot_write_record(int unit, int device, const Primitive& p, const float* x, const float* y) {
  if (device == kDevPostScript)
    ps_write_record(unit, p, x, y);
  else if (device == kDevHpgl)
    hpgl_write_record(unit, p, x, y);
  else if (device == kDevSvg)
    svg_write_record(unit, p, x, y);
}

void plot_close_segment(int unit, int device) {
  if (device == kDevPostScript) ps_close_segment(unit);
}

void g_render_pictures(std::span<const std::string> names, std::string_view device, std::string_view paper,
                       int orientation, const std::string& file, float width_cm, float height_cm) {
  if (trimmed(device) == "PNG") {
    // Pixels, not a plot: the first picture as the screen shows it.
    if (!names.empty()) g_render_png(names.front(), std::string(trimmed(file)));
    return;
  }
  const auto* dev = std::find_if(kDevices.begin(), kDevices.end(),
                                 [&](const DeviceName& d) { return trimmed(device) == d.name; });
  if (dev == kDevices.end()) {
    g_lib_error(kErrUnknownOutput);
    return;
  }
  const auto* paper_name = std::find(kPapers.begin(), kPapers.end(), trimmed(paper));
  if (paper_name == kPapers.end()) {
    g_lib_error(kErrUnknownPaper);
    return;
  }
  const int paper_code = static_cast<int>(paper_name - kPapers.begin()) + 1;
  GrfState& g = grf_state();
  if (g.segment_open) {
    render_units().close(g.seg_unit);
    g.segment_open = false;
  }
  const std::string target(trimmed(file));
  PlotFile out(target);
  if (!out.open()) {
    g_lib_error(kErrOutputOpen, out.failure());
    return;
  }
  const int unit = out.unit();
  const int pictures = static_cast<int>(names.size());
  if (dev->device == kDevPostScript) {
    g_write_ps_header(unit, orientation, width_cm, height_cm, target, pictures, dev->colour,
                      paper_code);
    ps_write_paper_format(unit, width_cm, paper_code, orientation);
  } else if (dev->device == kDevHpgl) {
    g_write_hpgl_header(unit, width_cm, height_cm);
  } else {
    svg_write_header(unit, width_cm, height_cm, pictures);
  }
  int index = 0;
  for (const std::string& name : names) {
    if (pic_index(name) == -2) {
      g_lib_error(kErrPictureNotFound);
      return;
    }
    if (!render_picture(unit, dev->device, index++)) return;
  }
  if (dev->device == kDevSvg) svg_close(unit);
  if (!out.commit()) g_lib_error(kErrOutputOpen, out.failure());
}

}  // namespace quelm::grf
