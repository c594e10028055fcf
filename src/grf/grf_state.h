// State of the graphics kernel: the directory of pictures and segments with its scratch files,
// the drawing attributes of the primitives, the 3-D view, and the model view window with its
// zoom history.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/numbers.h"

namespace quelm::grf {

class ViewHooks;
struct PlotDriverState;

// A window in world coordinates (or a viewport in normalised device coordinates):
// xmin, xmax, ymin, ymax.
using Window = std::array<float, 4>;

// Limits of the kernel.
inline constexpr int kMaxPictures = 10;
inline constexpr int kMaxSegments = 25;   // per picture; the child slots of every record
inline constexpr int kMaxRecords = 276;   // directory record numbers 1..276
inline constexpr int kNameLength = 80;    // picture and segment names
inline constexpr int kPrefixLength = 1023;
inline constexpr int kColourSlots = 17;   // colour table entries 0..16
inline constexpr int kMaxColourCount = kColourSlots - 1;
inline constexpr int kPolygonCapacity = 20000;   // work and reading buffers of a polygon
inline constexpr int kMaxPolygonPoints = 19998;  // points of a polygon as given
inline constexpr int kTextCapacity = 132;        // characters of a drawn or recorded text
inline constexpr int kZoomDepth = 100;           // entries of the zoom history
inline constexpr int kDirRecordBytes = 356;      // bytes of a directory record

// One record of the directory: the root, a picture or a segment. Names are kept without
// trailing blanks and cut to 80 characters, so that equality of the texts is equality of the
// blank-padded fields.
struct DirRecord {
  bool operator==(const DirRecord&) const = default;
  std::int32_t number = 0;  // own record number
  std::array<std::int32_t, kMaxSegments> children{};  // -1 for a free slot
  std::string name;
  bool own_colours = false;  // the colour table below maps colour indices
  bool window_override = false;
  bool viewport_override = false;
  bool lwidth_override = false;
  bool polygattr_override = false;
  bool textattr_override = false;
  bool visible = true;
  std::int32_t colour_count = kMaxColourCount;
  std::array<std::int32_t, kColourSlots> colours{};
  Window window{};
  Window viewport{};
  std::int32_t line_width = 0;
  std::array<std::int32_t, 4> polygattr{};  // edge, interior, colour index, fourth value
  std::int32_t hjust = 1, vjust = 1;
  float text_width = 0.0f, text_height = 0.0f;
  std::int32_t count = 0;  // root: pictures; picture: segments; segment: 0

  DirRecord() { children.fill(-1); }
};

// The three records that the kernel holds in memory.
enum class Level { Root = 0, Picture = 1, Segment = 2 };

struct GrfState {
  GrfState();
  ~GrfState();
  GrfState(const GrfState&) = delete;
  GrfState& operator=(const GrfState&) = delete;

  // Directory and scratch files.
  int dir_unit = 0;  // the directory file
  int seg_unit = 0;  // the open segment, replay and deletions
  bool dir_open = false;
  bool picture_current = false;
  bool segment_open = false;
  std::string base_name;  // as given to g_init_f, without trailing blanks
  std::string prefix;     // of the scratch files, without trailing blanks
  std::array<bool, kMaxRecords> record_free{};  // record number k at [k - 1]
  DirRecord root, picture, segment;
  // The order in which g_draw_picture replays the segment slots 1..25.
  std::array<int, kMaxSegments> order{};

  // Drawing attributes.
  Window window{-1.0f, 1.0f, -1.0f, 1.0f};
  // The last window with an extent on both axes: the conversions to and from normalised
  // coordinates and the screen device keep it while the window has none.
  Window mapping{-1.0f, 1.0f, -1.0f, 1.0f};
  Window viewport{-1.0f, 1.0f, -1.0f, 1.0f};
  float pen_x = 0.0f, pen_y = 0.0f;  // never projected
  bool clipping = true;
  int colour = 0;
  float text_width = 0.0f, text_height = 0.0f;
  int hjust = 1, vjust = 1;
  // 3-D view.
  bool projection = false;
  bool mode2 = true;  // the eye height is taken as 0
  float phi = 0.0f, theta = kHalfPi;
  float cos_phi = 1.0f, sin_phi = 0.0f, cos_theta = 0.0f, sin_theta = 1.0f;
  std::array<float, 3> eye{};
  // Rotation of located positions.
  bool locator_rotation = false;
  int locator_mode = 0;  // 1 tablet, 0 pointer (`g_set_locator_mode`)
  float locator_cos = 1.0f, locator_sin = 0.0f;
  float aspect = 4.0f / 3.0f;  // of the graphics window, as it was opened
  // Polygon work arrays (clipping builds its result in them) and the buffers into which
  // records are read.
  std::vector<float> work_x, work_y, read_x, read_y;
  // The polygon as it was before clipping (clip_polygon builds the clipped one in place).
  std::vector<float> clip_x, clip_y;
  // The bytes of the segment-file record being read or written: one buffer, kept across the
  // records, so that replaying or writing a segment takes no memory per record.
  std::vector<std::byte> record_bytes;

  // The model view.
  Window zoom_window{-1.0f, 1.0f, -1.0f, 1.0f};
  std::array<Window, kZoomDepth> zoom_stack{};  // entries 1..depth valid, depth the newest
  int zoom_stack_depth = 0;  // a negative depth switches the history off
  // `home_window`: the window kept in the parameter file and shown when the graphics starts.
  Window home_window{-1.0f, 1.0f, -1.0f, 1.0f};
  Window zoom_area{-1.0f, 1.0f, -1.0f, 1.0f};  // the area of the last box zoom
  int outline_colour = 8;  // colour in which superelement outlines are drawn

  // Errors reported through g_lib_error: how many so far and the number of the last one, so
  // that a caller can tell whether an operation failed and why.
  int lib_errors = 0;
  int last_lib_error = 0;
  // What the last one said beyond its number: the file and the system's reason of an output
  // file that could not be written ("cannot write outputfile a.svg: No space left on device").
  std::string last_lib_detail;

  // What the kernel asks of the layers above it.
  std::unique_ptr<ViewHooks> hooks;
  // The plot drivers of `g_render_pictures`.
  std::unique_ptr<PlotDriverState> plot;
};

// The graphics kernel state of this run.
GrfState& grf_state();

}  // namespace quelm::grf
