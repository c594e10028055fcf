#include "grf/grf_records.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"

namespace quelm::grf {

namespace {

// The widest point count that the I4 field of the formatted polygon record holds; larger
// counts are written in I6 so that they read back.
constexpr int kMaxI4Count = 9999;

// The formats of the formatted form, parsed once.
struct Formats {
  io::Format kind{"(I4)"};
  io::Format kind_int{"(I4,/,I4)"};
  io::Format kind_wide_int{"(I4,/,I6)"};
  io::Format kind_xy{"(I4,/,5X,2G15.6 )"};
  io::Format point{"(5X,2G15.6 )"};
  io::Format kind_logical{"(I4,/,L1)"};
  io::Format kind_textattr{"(I4,/,5X,2G15.6, 2I3 )"};
  io::Format kind_polygattr{"(I4,/,5X,4I4 )"};
  io::Format kind_rect{"(I4,/,5X,4G15.6 )"};
  io::Format text{"(3A)"};
};

const Formats& formats() {
  static const Formats f;
  return f;
}

io::UnitTable& units() { return *state().io.units; }

bool writes_segment_form(int device) { return device == kDevSegment || device == kDevMetafileIn; }

void put(io::RecordWriter& w, std::int32_t v) { w.i4(v); }
void put(io::RecordWriter& w, float v) { w.r4(v); }
void put(io::RecordWriter& w, bool v) { w.l4(v); }

template <class... T>
void write_record(int unit, const T&... v) {
  io::RecordWriter w;
  (put(w, v), ...);
  units().write_record(unit, w.bytes());
}

// One record of the kind with its payload: the format's lines for the metafile, the kind
// record and (when there is a payload) the payload record for a segment file.
template <class... T>
void write_kind(int unit, int device, const io::Format& format, std::int32_t kind, const T&... v) {
  if (device == kDevMetafileOut) {
    io::write_fmt(unit, format, kind, v...);
  } else if (writes_segment_form(device)) {
    write_record(unit, kind);
    if constexpr (sizeof...(T) > 0) write_record(unit, v...);
  }
}

void take(io::RecordReader& r, std::int32_t& v) { v = r.i4(); }
void take(io::RecordReader& r, float& v) { v = r.r4(); }
void take(io::RecordReader& r, bool& v) { v = r.l4(); }

// Reads one record of the segment-file form.
int read_record(int unit, std::vector<std::byte>& bytes) { return units().read_record(unit, bytes); }

// The payload of a record: list-directed from the metafile, else one unformatted record.
template <class... T>
int read_payload(int unit, int device, T&... v) {
  if (device == kDevMetafileIn) return io::read_list(unit, v...);
  std::vector<std::byte> bytes;
  if (int rc = read_record(unit, bytes)) return rc;
  io::RecordReader r(bytes);
  (take(r, v), ...);
  return r.iostat();
}

// A count beyond the reader's buffer.
int refuse_count(int count, int capacity) {
  units().note("count " + std::to_string(count) + " outside 0.." + std::to_string(capacity));
  return io::kIostatBadData;
}

std::string quoted(std::string_view text) {
  std::string q = "'";
  for (char c : text) {
    q += c;
    if (c == '\'') q += '\'';
  }
  return q + "'";
}

}  // namespace

void g_write_polygone(int unit, int n, const float* x, const float* y, int device) {
  n = std::max(n, 0);
  if (device == kDevMetafileOut) {
    const Formats& f = formats();
    io::write_fmt(unit, n > kMaxI4Count ? f.kind_wide_int : f.kind_int, kKindPolygon, n);
    for (int i = 0; i < n; ++i) io::write_fmt(unit, f.point, x[i], y[i]);
  } else if (writes_segment_form(device)) {
    write_record(unit, kKindPolygon);
    io::RecordWriter w;
    w.i4(n);
    for (int i = 0; i < n; ++i) w.r4(x[i]).r4(y[i]);
    units().write_record(unit, w.bytes());
  }
}

void g_write_color(int unit, int colour, int device) {
  write_kind(unit, device, formats().kind_int, kKindColour, colour);
}
void g_write_marker_symbol(int unit, int symbol, int device) {
  write_kind(unit, device, formats().kind_int, kKindMarkerSymbol, symbol);
}
void g_write_background_color(int unit, int colour, int device) {
  write_kind(unit, device, formats().kind_int, kKindBackground, colour);
}
void g_write_lwidth(int unit, int width, int device) {
  write_kind(unit, device, formats().kind_wide_int, kKindLineWidth, width);
}
void g_write_xy(int unit, int kind, float x, float y, int device) {
  write_kind(unit, device, formats().kind_xy, kind, x, y);
}
void g_write_clipp(int unit, bool on, int device) {
  write_kind(unit, device, formats().kind_logical, kKindClipping, on);
}
void g_write_flush(int unit, int device) { write_kind(unit, device, formats().kind, kKindFlush); }
void g_write_textattr(int unit, float width, float height, int hjust, int vjust, int device) {
  write_kind(unit, device, formats().kind_textattr, kKindTextAttr, width, height, hjust, vjust);
}
void g_write_polygattr(int unit, int edge, int interior, int colour, int fourth, int device) {
  write_kind(unit, device, formats().kind_polygattr, kKindPolygAttr, edge, interior, colour, fourth);
}

void g_write_text(int unit, std::string_view text, int device) {
  if (device == kDevMetafileOut) {
    io::write_fmt(unit, formats().text, quoted(text));
  } else if (writes_segment_form(device)) {
    io::RecordWriter w;
    w.i4(static_cast<std::int32_t>(text.size())).text(text, text.size());
    units().write_record(unit, w.bytes());
  }
}

void g_write_window(int unit, float xmin, float xmax, float ymin, float ymax, int device) {
  write_kind(unit, device, formats().kind_rect, kKindWindow, xmin, xmax, ymin, ymax);
}
void g_write_viewport(int unit, float xmin, float xmax, float ymin, float ymax, int device) {
  write_kind(unit, device, formats().kind_rect, kKindViewport, xmin, xmax, ymin, ymax);
}

void g_write_close_segment(int, int) {}

void g_write_end_segment(int unit) { io::write_fmt(unit, formats().kind, kKindEndSegment); }

int g_read_kind(int unit, int& kind, int device) { return read_payload(unit, device, kind); }

int g_read_polygone(int unit, int& n, std::span<float> x, std::span<float> y, int device) {
  const int capacity = static_cast<int>(std::min(x.size(), y.size()));
  int count = 0;
  if (device == kDevMetafileIn) {
    if (int rc = io::read_list(unit, count)) return rc;
    if (count < 0 || count > capacity) return refuse_count(count, capacity);
    std::vector<float> xy(2 * static_cast<std::size_t>(count));
    if (count > 0) {
      if (int rc = io::read_list(unit, std::span<float>(xy))) return rc;
    }
    for (int i = 0; i < count; ++i) {
      x[static_cast<std::size_t>(i)] = xy[2 * static_cast<std::size_t>(i)];
      y[static_cast<std::size_t>(i)] = xy[2 * static_cast<std::size_t>(i) + 1];
    }
    n = count;
    return io::kIostatOk;
  }
  std::vector<std::byte> bytes;
  if (int rc = read_record(unit, bytes)) return rc;
  io::RecordReader r(bytes);
  count = r.i4();
  if (count < 0 || count > capacity) return refuse_count(count, capacity);
  for (int i = 0; i < count; ++i) {
    x[static_cast<std::size_t>(i)] = r.r4();
    y[static_cast<std::size_t>(i)] = r.r4();
  }
  if (r.iostat() != io::kIostatOk) return r.iostat();
  n = count;
  return io::kIostatOk;
}

int g_read_color(int unit, int& colour, int device) { return read_payload(unit, device, colour); }
int g_read_marker_symbol(int unit, int& symbol, int device) {
  return read_payload(unit, device, symbol);
}
int g_read_background_color(int unit, int& colour, int device) {
  return read_payload(unit, device, colour);
}
int g_read_lwidth(int unit, int& width, int device) { return read_payload(unit, device, width); }
int g_read_xy(int unit, float& x, float& y, int device) { return read_payload(unit, device, x, y); }
int g_read_clipp(int unit, bool& on, int device) { return read_payload(unit, device, on); }
int g_read_textattr(int unit, float& width, float& height, int& hjust, int& vjust, int device) {
  return read_payload(unit, device, width, height, hjust, vjust);
}
int g_read_polygattr(int unit, int& edge, int& interior, int& colour, int& fourth, int device) {
  return read_payload(unit, device, edge, interior, colour, fourth);
}
int g_read_window(int unit, float& xmin, float& xmax, float& ymin, float& ymax, int device) {
  return read_payload(unit, device, xmin, xmax, ymin, ymax);
}
int g_read_viewport(int unit, float& xmin, float& xmax, float& ymin, float& ymax, int device) {
  return read_payload(unit, device, xmin, xmax, ymin, ymax);
}

int g_read_text(int unit, std::string& text, int& n, int device) {
  if (device == kDevMetafileIn) {
    std::string field;
    if (int rc = io::read_list(unit, io::text_ref(field, kTextCapacity))) return rc;
    n = std::max(trim_len(field), 1);
    text = field.substr(0, static_cast<std::size_t>(n));
    return io::kIostatOk;
  }
  std::vector<std::byte> bytes;
  if (int rc = read_record(unit, bytes)) return rc;
  io::RecordReader r(bytes);
  const int count = r.i4();
  if (count > kTextCapacity) return refuse_count(count, kTextCapacity);
  text = count > 0 ? r.text(static_cast<std::size_t>(count)) : std::string();
  if (r.iostat() != io::kIostatOk) return r.iostat();
  n = count;
  return io::kIostatOk;
}

CopyEnd g_copy_primitive(int in_unit, int out_unit, int device) {
  GrfState& g = grf_state();
  int kind = 0;
  int rc = g_read_kind(in_unit, kind, device);
  if (rc == io::kIostatEnd) return CopyEnd::EndOfFile;
  if (rc != io::kIostatOk) {
    g_lib_error(kErrIllegalFormat);
    return CopyEnd::Refused;
  }
  const bool plot = device == kDevPostScript;
  switch (kind) {
    case kKindEndSegment:
      return CopyEnd::EndSegment;
    case kKindPolygon: {
      int n = 0;
      rc = g_read_polygone(in_unit, n, g.read_x, g.read_y, device);
      if (rc == io::kIostatOk) g_write_polygone(out_unit, n, g.read_x.data(), g.read_y.data(), device);
      break;
    }
    case kKindColour:
    case kKindMarkerSymbol:
    case kKindBackground: {
      int value = 0;
      rc = read_payload(in_unit, device, value);
      if (rc != io::kIostatOk) break;
      if (kind == kKindColour) g_write_color(out_unit, value, device);
      if (kind == kKindMarkerSymbol) g_write_marker_symbol(out_unit, value, device);
      if (kind == kKindBackground) g_write_background_color(out_unit, value, device);
      break;
    }
    case kKindClipping: {
      bool on = false;
      rc = g_read_clipp(in_unit, on, device);
      if (rc == io::kIostatOk) g_write_clipp(out_unit, on, device);
      break;
    }
    case kKindFlush:
      g_write_flush(out_unit, device);
      break;
    case kKindMove:
    case kKindDraw:
    case kKindMarker: {
      float x = 0.0f, y = 0.0f;
      rc = g_read_xy(in_unit, x, y, device);
      if (rc == io::kIostatOk) g_write_xy(out_unit, kind, x, y, device);
      break;
    }
    case kKindText: {
      float x = 0.0f, y = 0.0f;
      std::string text;
      int n = 0;
      rc = g_read_xy(in_unit, x, y, device);
      if (rc != io::kIostatOk) break;
      g_write_xy(out_unit, kKindText, x, y, device);
      rc = g_read_text(in_unit, text, n, device);
      if (rc == io::kIostatOk) g_write_text(out_unit, text, device);
      break;
    }
    case kKindLineWidth: {
      int width = 0;
      rc = g_read_lwidth(in_unit, width, device);
      if (rc == io::kIostatOk && !(plot && any_level_overrides(Override::LineWidth)))
        g_write_lwidth(out_unit, width, device);
      break;
    }
    case kKindTextAttr: {
      float width = 0.0f, height = 0.0f;
      int hjust = 0, vjust = 0;
      rc = g_read_textattr(in_unit, width, height, hjust, vjust, device);
      if (rc == io::kIostatOk && !(plot && any_level_overrides(Override::TextAttr)))
        g_write_textattr(out_unit, width, height, hjust, vjust, device);
      break;
    }
    case kKindPolygAttr: {
      int edge = 0, interior = 0, colour = 0, fourth = 0;
      rc = g_read_polygattr(in_unit, edge, interior, colour, fourth, device);
      if (rc == io::kIostatOk && !(plot && any_level_overrides(Override::PolygAttr)))
        g_write_polygattr(out_unit, edge, interior, colour, fourth, device);
      break;
    }
    case kKindWindow:
    case kKindViewport: {
      Window w{};
      rc = g_read_window(in_unit, w[0], w[1], w[2], w[3], device);
      const bool dropped = (device == kDevPostScript || device == kDevHpgl) &&
                           any_level_overrides(Override::Window);
      if (rc != io::kIostatOk || dropped) break;
      if (kind == kKindWindow) g_write_window(out_unit, w[0], w[1], w[2], w[3], device);
      if (kind == kKindViewport) g_write_viewport(out_unit, w[0], w[1], w[2], w[3], device);
      break;
    }
    default:
      g_lib_error(kErrUnknownTag);
      return CopyEnd::Record;
  }
  if (rc != io::kIostatOk) {
    g_lib_error(kErrIllegalFormat);
    return CopyEnd::Refused;
  }
  return CopyEnd::Record;
}

void g_drwseg(int restore) {
  GrfState& g = grf_state();
  const int unit = g.seg_unit;
  if (open_segment_file(unit, g.segment.number, SegmentOpen::Old) != io::kIostatOk) {
    g_lib_error(kErrNoResources);
    return;
  }
  apply_attributes(Level::Segment);
  const int device = kDevMetafileOut;  // reads the segment-file form
  for (bool more = true; more;) {
    int kind = 0;
    if (g_read_kind(unit, kind, device) != io::kIostatOk) break;
    int rc = io::kIostatOk;
    switch (kind) {
      case kKindPolygon: {
        int n = 0;
        rc = g_read_polygone(unit, n, g.read_x, g.read_y, device);
        if (rc == io::kIostatOk) g_fill_polygone(g.read_x.data(), g.read_y.data(), n);
        break;
      }
      case kKindColour: {
        int index = 0;
        rc = g_read_color(unit, index, device);
        if (rc != io::kIostatOk) break;
        g.colour = map_color(index);
        gd_color(g.colour);
        break;
      }
      case kKindMove:
      case kKindDraw:
      case kKindMarker: {
        float x = 0.0f, y = 0.0f;
        rc = g_read_xy(unit, x, y, device);
        if (rc != io::kIostatOk) break;
        if (kind == kKindMove) g_move(x, y);
        if (kind == kKindDraw) g_draw(x, y);
        if (kind == kKindMarker) g_marker(x, y);
        break;
      }
      case kKindClipping:
        rc = g_read_clipp(unit, g.clipping, device);
        break;
      case kKindFlush:
        break;
      case kKindLineWidth: {
        int width = 0;
        rc = g_read_lwidth(unit, width, device);
        if (rc == io::kIostatOk && !any_level_overrides(Override::LineWidth)) gd_line_width(width);
        break;
      }
      case kKindTextAttr: {
        float width = 0.0f, height = 0.0f;
        int hjust = 0, vjust = 0;
        rc = g_read_textattr(unit, width, height, hjust, vjust, device);
        if (rc != io::kIostatOk || any_level_overrides(Override::TextAttr)) break;
        g.text_width = width;
        g.text_height = height;
        g.hjust = hjust;
        g.vjust = vjust;
        gd_text_attributes(width, height, hjust, vjust);
        break;
      }
      case kKindPolygAttr: {
        int edge = 0, interior = 0, colour = 0, fourth = 0;
        rc = g_read_polygattr(unit, edge, interior, colour, fourth, device);
        if (rc == io::kIostatOk && !any_level_overrides(Override::PolygAttr))
          gd_polygon_attributes(edge, interior, map_color(colour));
        break;
      }
      case kKindMarkerSymbol: {
        int symbol = 0;
        rc = g_read_marker_symbol(unit, symbol, device);
        if (rc == io::kIostatOk) gd_marker_symbol(symbol);
        break;
      }
      case kKindBackground: {
        int index = 0;
        rc = g_read_background_color(unit, index, device);
        if (rc == io::kIostatOk) gd_background(index);
        break;
      }
      case kKindText: {
        float x = 0.0f, y = 0.0f;
        std::string text;
        int n = 0;
        rc = g_read_xy(unit, x, y, device);
        if (rc == io::kIostatOk) rc = g_read_text(unit, text, n, device);
        if (rc == io::kIostatOk) g_text(x, y, text);
        break;
      }
      case kKindWindow:
      case kKindViewport: {
        Window w{};
        rc = g_read_window(unit, w[0], w[1], w[2], w[3], device);
        if (rc != io::kIostatOk) break;
        if (kind == kKindWindow && !any_level_overrides(Override::Window))
          g_window(w[0], w[1], w[2], w[3]);
        if (kind == kKindViewport && !any_level_overrides(Override::Viewport))
          g_viewport(w[0], w[1], w[2], w[3]);
        break;
      }
      default:
        g_lib_error(kErrUnknownTag);
        more = false;
        break;
    }
    // A record that cannot be read ends the replay, keeping what was drawn.
    if (rc != io::kIostatOk) more = false;
  }
  units().close(unit);
  if (restore != 0) restore_attributes(Level::Segment);
}

}  // namespace quelm::grf
