/*
 * Writes, reads, copies and replays the primitive records of segments, in a formatted form for the
 * metafile and an unformatted one for segment files. The device code picks the form and has
 * opposite meanings on the two sides: kDevMetafileIn reads formatted and writes unformatted,
 * kDevMetafileOut the reverse, so a copy passes one code to both. Records travel as a kind, then
 * its payload, through a Primitive and the point arrays in GrfState. Segment-file reads and
 * polygon writes share one byte buffer there, so its bytes must be used up before the next record.
 */
#include "grf/grf_records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/plot_drivers.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"

namespace quelm::grf {

namespace {

// The widest point count that the I4 field of the formatted polygon record holds; larger
// counts are written in I6 so that they read back.
constexpr int kMaxI4Count = 9999;

// The formats of the formatted form, parsed once.
struct RecordFormats {
  // In the patterns with a slash the kind stands on one line and the payload on the next. Reading
  // is list-directed, so the exact columns do not matter as long as the values fit their fields
  // and stay apart.
  io::Format kind{"(I4)"};
  io::Format kind_int{"(I4,/,I4)"};
  // Used for line widths too, which run past 9999 and would show as asterisks in an I4 field.
  io::Format kind_wide_int{"(I4,/,I6)"};
  io::Format kind_xy{"(I4,/,5X,2G15.6 )"};
  // One polygon point to a line, after the line with the count.
  io::Format point{"(5X,2G15.6 )"};
  io::Format kind_logical{"(I4,/,L1)"};
  io::Format kind_textattr{"(I4,/,5X,2G15.6, 2I3 )"};
  io::Format kind_polygattr{"(I4,/,5X,4I4 )"};
  io::Format kind_rect{"(I4,/,5X,4G15.6 )"};
  io::Format text{"(3A)"};
};

const RecordFormats& record_formats() {
  // Built at the first formatted write and shared by the writers from then on.
  static const RecordFormats f;
  return f;
}

io::UnitTable& record_units() { return *state().io.units; }

// While a metafile is loaded the source is formatted, but what is written goes to a segment file,
// so kDevMetafileIn counts here as well.
bool writes_segment_form(int device) { return device == kDevSegment || device == kDevMetafileIn; }

// Integers, reals and logicals of four bytes each, as io::RecordWriter lays them out; built on
// the stack, since every primitive drawn into a segment writes one or two of these records.
void put(std::byte* at, std::int32_t v) { std::memcpy(at, &v, 4); }
void put(std::byte* at, float v) { std::memcpy(at, &v, 4); }
void put(std::byte* at, bool v) { put(at, std::int32_t{v ? 1 : 0}); }

template <class... T>
void write_record(int unit, const T&... v) {
  // Four bytes a value, with the size fixed at compile time: x and y make a record of 8 bytes. A
  // type of another size would need a different step as well as its own put.
  std::array<std::byte, 4 * sizeof...(T)> bytes{};
  std::byte* at = bytes.data();
  ((put(at, v), at += 4), ...);
  record_units().write_record(unit, bytes);
}

// One record of the kind with its payload: the format's lines for the metafile, the kind
// record and (when there is a payload) the payload record for a segment file.
template <class... T>
void write_kind(int unit, int device, const io::Format& format, std::int32_t kind, const T&... v) {
  if (device == kDevMetafileOut) {
    io::write_fmt(unit, format, kind, v...);
  } else if (writes_segment_form(device)) {
    write_record(unit, kind);
    // A kind without payload, such as flush, must not leave an empty record behind, because
    // g_read_primitive goes straight on to the next kind. Device codes outside the two forms write
    // nothing.
    if constexpr (sizeof...(T) > 0) write_record(unit, v...);
  }
}

void take(io::RecordReader& r, std::int32_t& v) { v = r.i4(); }
void take(io::RecordReader& r, float& v) { v = r.r4(); }
void take(io::RecordReader& r, bool& v) { v = r.l4(); }

// Reads one record of the segment-file form into the kernel's record buffer, valid until the
// next record is read or written.
int read_record(int unit, std::span<const std::byte>& bytes) {
  std::vector<std::byte>& buffer = grf_state().record_bytes;
  const int rc = record_units().read_record(unit, buffer);
  // The span is set even when the read fails, so callers look at the return code before they use
  // it.
  bytes = buffer;
  return rc;
}

// The payload of a record: list-directed from the metafile, else one unformatted record.
template <class... T>
int read_payload(int unit, int device, T&... v) {
  // List-directed reading runs on across line ends, so it finds the payload on the line after the
  // kind.
  if (device == kDevMetafileIn) return io::read_list(unit, v...);
  std::span<const std::byte> bytes;
  if (int rc = read_record(unit, bytes)) return rc;
  io::RecordReader r(bytes);
  (take(r, v), ...);
  // Asked once after the values are taken, so a failure shows here although some of the outputs
  // may already have changed.
  return r.iostat();
}

// A count beyond the reader's buffer.
int refuse_count(int count, int capacity) {
  // Leaves a note with the count and the limit for the error report. The callers return at once,
  // with their own count unchanged.
  record_units().note("count " + std::to_string(count) + " outside 0.." + std::to_string(capacity));
  return io::kIostatBadData;
}

std::string quoted(std::string_view text) {
  std::string q = "'";
  for (char c : text) {
    q += c;
    // An apostrophe inside the text is doubled, so that list-directed reading does not take it for
    // the closing one: it's becomes 'it''s'.
    if (c == '\'') q += '\'';
  }
  return q + "'";
}

}  // namespace

void g_write_polygone(int unit, int n, const float* x, const float* y, int device) {
  // A negative count is written as 0 with no points; without this it would turn into a huge buffer
  // size below.
  n = std::max(n, 0);
  if (device == kDevMetafileOut) {
    const RecordFormats& f = record_formats();
    io::write_fmt(unit, n > kMaxI4Count ? f.kind_wide_int : f.kind_int, kKindPolygon, n);
    for (int i = 0; i < n; ++i) io::write_fmt(unit, f.point, x[i], y[i]);
  } else if (writes_segment_form(device)) {
    write_record(unit, kKindPolygon);
    // The count and the points as io::RecordWriter lays them out, in the kernel's buffer.
    std::vector<std::byte>& bytes = grf_state().record_bytes;
    // Count and points share one record: 4 bytes and then 8 a point, so a triangle takes 28 bytes.
    // g_read_polygone expects them together.
    bytes.resize(4 + 8 * static_cast<std::size_t>(n));
    std::byte* at = bytes.data();
    put(at, std::int32_t{n});
    for (int i = 0; i < n; ++i) {
      // The step comes before the write, so the first x lands just behind the count.
      put(at += 4, x[i]);
      put(at += 4, y[i]);
    }
    record_units().write_record(unit, bytes);
  }
}

void g_write_color(int unit, int colour, int device) {
  write_kind(unit, device, record_formats().kind_int, kKindColour, colour);
}
void g_write_marker_symbol(int unit, int symbol, int device) {
  write_kind(unit, device, record_formats().kind_int, kKindMarkerSymbol, symbol);
}
void g_write_background_color(int unit, int colour, int device) {
  write_kind(unit, device, record_formats().kind_int, kKindBackground, colour);
}
void g_write_lwidth(int unit, int width, int device) {
  write_kind(unit, device, record_formats().kind_wide_int, kKindLineWidth, width);
}
// Move, draw, marker and the position of a text share this layout, so the caller supplies the
// kind.
void g_write_xy(int unit, int kind, float x, float y, int device) {
  write_kind(unit, device, record_formats().kind_xy, kind, x, y);
}
void g_write_clipp(int unit, bool on, int device) {
  write_kind(unit, device, record_formats().kind_logical, kKindClipping, on);
}
void g_write_flush(int unit, int device) {
  write_kind(unit, device, record_formats().kind, kKindFlush);
}
void g_write_textattr(int unit, float width, float height, int hjust, int vjust, int device) {
  write_kind(unit, device, record_formats().kind_textattr, kKindTextAttr, width, height, hjust,
             vjust);
}
void g_write_polygattr(int unit, int edge, int interior, int colour, int fourth, int device) {
  write_kind(unit, device, record_formats().kind_polygattr, kKindPolygAttr, edge, interior, colour,
             fourth);
}

// Writes the payload alone. The kind and the position must have been written just before by
// g_write_xy with kKindText.
void g_write_text(int unit, std::string_view text, int device) {
  if (device == kDevMetafileOut) {
    // Quotes keep blanks, commas and slashes in the text from ending the value when it is read
    // list-directed.
    io::write_fmt(unit, record_formats().text, quoted(text));
  } else if (writes_segment_form(device)) {
    io::RecordWriter w;
    // The length goes in front, and g_read_text takes that many characters back, trailing blanks
    // included.
    w.i4(static_cast<std::int32_t>(text.size())).text(text, text.size());
    record_units().write_record(unit, w.bytes());
  }
}

void g_write_window(int unit, float xmin, float xmax, float ymin, float ymax, int device) {
  write_kind(unit, device, record_formats().kind_rect, kKindWindow, xmin, xmax, ymin, ymax);
}
void g_write_viewport(int unit, float xmin, float xmax, float ymin, float ymax, int device) {
  write_kind(unit, device, record_formats().kind_rect, kKindViewport, xmin, xmax, ymin, ymax);
}

void g_write_close_segment(int unit, int device) { plot_close_segment(unit, device); }

// Formatted only, which is why it takes no device. A segment file needs no end record, as the
// replay stops where the file does.
void g_write_end_segment(int unit) { io::write_fmt(unit, record_formats().kind, kKindEndSegment); }

int g_read_kind(int unit, int& kind, int device) { return read_payload(unit, device, kind); }

int g_read_polygone(int unit, int& n, std::span<float> x, std::span<float> y, int device) {
  // The shorter of the two arrays sets the limit, since each point needs room in both.
  const int capacity = static_cast<int>(std::min(x.size(), y.size()));
  int count = 0;
  if (device == kDevMetafileIn) {
    if (int rc = io::read_list(unit, count)) return rc;
    // The count comes from the file, so it is checked before it sizes the buffer or drives the
    // loop that fills the arrays.
    if (count < 0 || count > capacity) return refuse_count(count, capacity);
    // The file holds the points as pairs, so they are read as one flat list and then split: 1 2 3
    // 4 gives x 1, 3 and y 2, 4.
    std::vector<float> xy(2 * static_cast<std::size_t>(count));
    // A polygon without points has no point lines, and a read here could take the line of the next
    // record.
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
  std::span<const std::byte> bytes;
  if (int rc = read_record(unit, bytes)) return rc;
  io::RecordReader r(bytes);
  count = r.i4();
  // Tested before the loop, which writes to the arrays without a check of its own.
  if (count < 0 || count > capacity) return refuse_count(count, capacity);
  for (int i = 0; i < count; ++i) {
    x[static_cast<std::size_t>(i)] = r.r4();
    y[static_cast<std::size_t>(i)] = r.r4();
  }
  if (r.iostat() != io::kIostatOk) return r.iostat();
  // The count is handed out after the whole record has been read. On an error the caller keeps its
  // old n, though the arrays may be partly overwritten.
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
    // The field is limited to kTextCapacity characters, the same limit that g_text applies before
    // it records.
    if (int rc = io::read_list(unit, io::text_ref(field, kTextCapacity))) return rc;
    // Trailing blanks go but one character stays, as in g_text, so a blank text remains a text of
    // length 1.
    n = std::max(trim_len(field), 1);
    text = field.substr(0, static_cast<std::size_t>(n));
    return io::kIostatOk;
  }
  std::span<const std::byte> bytes;
  if (int rc = read_record(unit, bytes)) return rc;
  io::RecordReader r(bytes);
  const int count = r.i4();
  if (count > kTextCapacity) return refuse_count(count, kTextCapacity);
  // The stored length is taken as it is, without trimming; a count of 0 gives an empty text.
  text = count > 0 ? r.text(static_cast<std::size_t>(count)) : std::string();
  if (r.iostat() != io::kIostatOk) return r.iostat();
  n = count;
  return io::kIostatOk;
}

// Tests a range, not a list: a new kind has to lie between these two and needs its case in the
// reading, writing and replaying switches.
bool known_kind(int kind) { return kind >= kKindPolygon && kind <= kKindViewport; }

int g_read_primitive(int unit, int device, Primitive& p, std::span<float> x, std::span<float> y) {
  // An end of file at this point falls between two records and is passed on as a normal end,
  // unlike one met further down.
  if (int rc = g_read_kind(unit, p.kind, device)) return rc;
  auto& i = p.ints;
  auto& r = p.reals;
  int rc = io::kIostatOk;
  switch (p.kind) {
    case kKindPolygon:
      rc = g_read_polygone(unit, p.n, x, y, device);
      break;
    case kKindColour:
    case kKindLineWidth:
    case kKindMarkerSymbol:
    case kKindBackground:
      // These four kinds carry a single integer, so one read serves them all.
      rc = read_payload(unit, device, i[0]);
      break;
    case kKindMove:
    case kKindDraw:
    case kKindMarker:
      rc = g_read_xy(unit, r[0], r[1], device);
      break;
    case kKindClipping: {
      // The primitive keeps its values as integers and reals, so the switch is read into a local
      // and stored as 1 or 0.
      bool on = false;
      rc = g_read_clipp(unit, on, device);
      i[0] = on ? 1 : 0;
      break;
    }
    case kKindTextAttr:
      rc = g_read_textattr(unit, r[0], r[1], i[0], i[1], device);
      break;
    case kKindPolygAttr:
      rc = g_read_polygattr(unit, i[0], i[1], i[2], i[3], device);
      break;
    case kKindText:
      rc = g_read_xy(unit, r[0], r[1], device);
      // The text is read only after its position came through; otherwise a later success would
      // hide the first error.
      if (rc == io::kIostatOk) rc = g_read_text(unit, p.text, p.n, device);
      break;
    case kKindWindow:
    case kKindViewport:
      // Window and viewport have the same payload of four reals, so one reader serves both. p.kind
      // still tells them apart.
      rc = g_read_window(unit, r[0], r[1], r[2], r[3], device);
      break;
    default:  // the flush record has no payload; other kinds are the caller's to judge
      break;
  }
  // A file that ends inside a record is damaged, not ended.
  return rc == io::kIostatEnd ? io::kIostatBadData : rc;
}

void g_write_primitive(int unit, int device, const Primitive& p, const float* x, const float* y) {
  // Plot devices have the codes from kDevPostScript upwards and take the whole primitive, not one
  // of the two record forms.
  if (device >= kDevPostScript) {
    plot_write_record(unit, device, p, x, y);
    return;
  }
  const auto& i = p.ints;
  const auto& r = p.reals;
  switch (p.kind) {
    case kKindPolygon:
      g_write_polygone(unit, p.n, x, y, device);
      break;
    case kKindColour:
      g_write_color(unit, i[0], device);
      break;
    case kKindMove:
    case kKindDraw:
    case kKindMarker:
      g_write_xy(unit, p.kind, r[0], r[1], device);
      break;
    case kKindClipping:
      g_write_clipp(unit, i[0] != 0, device);
      break;
    case kKindFlush:
      g_write_flush(unit, device);
      break;
    case kKindLineWidth:
      g_write_lwidth(unit, i[0], device);
      break;
    case kKindTextAttr:
      g_write_textattr(unit, r[0], r[1], i[0], i[1], device);
      break;
    case kKindPolygAttr:
      g_write_polygattr(unit, i[0], i[1], i[2], i[3], device);
      break;
    case kKindMarkerSymbol:
      g_write_marker_symbol(unit, i[0], device);
      break;
    case kKindBackground:
      g_write_background_color(unit, i[0], device);
      break;
    case kKindText:
      // Position first, then text: g_read_primitive reads them back in this order.
      g_write_xy(unit, kKindText, r[0], r[1], device);
      g_write_text(unit, p.text, device);
      break;
    case kKindWindow:
      g_write_window(unit, r[0], r[1], r[2], r[3], device);
      break;
    case kKindViewport:
      g_write_viewport(unit, r[0], r[1], r[2], r[3], device);
      break;
    default:
      break;
  }
}

namespace {

// Whether a plot device leaves the record out because a level overrides its attribute: line
// width, text and polygon attributes in PostScript; window and viewport in PostScript and HPGL.
bool dropped_by_plot(int kind, int device) {
  switch (kind) {
    case kKindLineWidth:
      return device == kDevPostScript && any_level_overrides(Override::LineWidth);
    case kKindTextAttr:
      return device == kDevPostScript && any_level_overrides(Override::TextAttr);
    case kKindPolygAttr:
      return device == kDevPostScript && any_level_overrides(Override::PolygAttr);
    case kKindWindow:
    case kKindViewport:
      return (device == kDevPostScript || device == kDevHpgl) && any_level_overrides(Override::Window);
    default:
      return false;
  }
}

}  // namespace

CopyEnd g_copy_primitive(int in_unit, int out_unit, int device) {
  GrfState& g = grf_state();
  Primitive p;
  // One device code serves both sides. With kDevMetafileIn a formatted record is read here and
  // written below to a segment file; a plot device reads the segment-file form.
  const int rc = g_read_primitive(in_unit, device, p, g.read_x, g.read_y);
  // Reached only when the file ends before a kind, since an end inside a record arrives as bad
  // data and is refused below.
  if (rc == io::kIostatEnd) return CopyEnd::EndOfFile;
  if (rc != io::kIostatOk) {
    g_lib_error(kErrIllegalFormat);
    return CopyEnd::Refused;
  }
  // The end record is no primitive, so it has to be caught before the range test, which would
  // report it as an unknown tag.
  if (p.kind == kKindEndSegment) return CopyEnd::EndSegment;
  if (!known_kind(p.kind)) {
    g_lib_error(kErrUnknownTag);
    // An unknown kind is reported, but the caller gets the same answer as after a copied record,
    // so it can go on.
    return CopyEnd::Record;
  }
  // A record left out because of an override still counts as handled, and the result is Record all
  // the same.
  if (!dropped_by_plot(p.kind, device)) g_write_primitive(out_unit, device, p, g.read_x.data(), g.read_y.data());
  return CopyEnd::Record;
}

void g_drwseg(int restore) {
  GrfState& g = grf_state();
  const int unit = g.seg_unit;
  // Works on the segment held in g.segment and on the unit also used for recording, so a caller
  // closes an open segment first, as g_draw_picture does. A failed open returns before any
  // attribute has changed.
  if (open_segment_file(unit, g.segment.number, SegmentOpen::Old) != io::kIostatOk) {
    g_lib_error(kErrNoResources);
    return;
  }
  apply_attributes(Level::Segment);
  Primitive p;
  // These refer to the arrays inside p, which each read fills anew, so they show the values of the
  // current record.
  const auto& i = p.ints;
  const auto& r = p.reals;
  // Device 1 reads the segment-file form; a record that cannot be read ends the replay.
  while (g_read_primitive(unit, kDevMetafileOut, p, g.read_x, g.read_y) == io::kIostatOk) {
    if (!known_kind(p.kind)) {
      g_lib_error(kErrUnknownTag);
      // Ends the whole replay, whereas g_copy_primitive reports such a kind and lets its caller go
      // on.
      break;
    }
    switch (p.kind) {
      case kKindPolygon:
        // Points go through the kernel's own calls, so the clipping and projection in force now
        // apply to them. Nothing is recorded again as long as no segment is open.
        g_fill_polygone(g.read_x.data(), g.read_y.data(), p.n);
        break;
      case kKindColour:
        // Mapped here and not through g_color, which maps only while a segment is open and would
        // pass the recorded index on unchanged during a replay.
        g.colour = map_color(i[0]);
        gd_color(g.colour);
        break;
      case kKindMove:
        g_move(r[0], r[1]);
        break;
      case kKindDraw:
        g_draw(r[0], r[1]);
        break;
      case kKindMarker:
        g_marker(r[0], r[1]);
        break;
      case kKindClipping:
        g.clipping = i[0] != 0;
        break;
      case kKindLineWidth:
        // An override at any level wins over the recorded width, so the record is passed over and
        // the width set before stays in force.
        if (!any_level_overrides(Override::LineWidth)) gd_line_width(i[0]);
        break;
      case kKindTextAttr:
        // With an override the kernel's text fields are left alone along with the device, so the
        // two keep agreeing.
        if (any_level_overrides(Override::TextAttr)) break;
        g.text_width = r[0];
        g.text_height = r[1];
        g.hjust = i[0];
        g.vjust = i[1];
        gd_text_attributes(r[0], r[1], i[0], i[1]);
        break;
      case kKindPolygAttr:
        // The colour was recorded unmapped by g_polygattr, so it goes through the tables here, as
        // for the colour record.
        if (!any_level_overrides(Override::PolygAttr)) gd_polygon_attributes(i[0], i[1], map_color(i[2]));
        break;
      case kKindMarkerSymbol:
        gd_marker_symbol(i[0]);
        break;
      case kKindBackground:
        gd_background(i[0]);
        break;
      case kKindText:
        g_text(r[0], r[1], p.text);
        break;
      case kKindWindow:
        // Goes through g_window rather than straight to the device, so the kernel's window, used
        // by later clipping and conversions, changes too.
        if (!any_level_overrides(Override::Window)) g_window(r[0], r[1], r[2], r[3]);
        break;
      case kKindViewport:
        if (!any_level_overrides(Override::Viewport)) g_viewport(r[0], r[1], r[2], r[3]);
        break;
      default:  // flush
        break;
    }
  }
  // Frees the unit for the next segment, and is reached after an unknown kind or a failed read as
  // well.
  record_units().close(unit);
  // With 0 the attributes of the segment stay in force for whatever the caller draws next.
  if (restore != 0) restore_attributes(Level::Segment);
}

}  // namespace quelm::grf
