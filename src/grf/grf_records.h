// Primitive records of the graphics kernel: a kind code and its payload, written and read in
// the segment-file form (one unformatted record per bracket of the layout) or in the formatted
// form of the metafile, as the device code selects; the record copier that saves, loads and
// renders pictures, and the replay of one segment on the screen.
//
// Segment-file form, one bracket per unformatted record:
//   1 [1] [n, x1, y1, ..., xn, yn]      8  [8] [width, height, hjust, vjust]
//   2, 10, 11 [kind] [integer]          9  [9] [edge, interior, colour, fourth]
//   3, 4, 12 [kind] [x, y]              13 [13] [x, y] [n, n characters]
//   5 [5] [on]   6 [6]   7 [7] [width]  14, 15 [kind] [xmin, xmax, ymin, ymax]
// The formatted form writes each kind with its own format, the kind alone in I4 on the first
// line, and is read list-directed. A segment file ends at its end of file; only a metafile holds
// the end-of-segment record 99.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quelm::grf {

// Device codes of the writers and readers.
inline constexpr int kDevMetafileOut = 1;  // writers: formatted form; readers: segment form
inline constexpr int kDevSegment = 2;      // both: segment-file form
inline constexpr int kDevMetafileIn = 3;   // writers: segment form; readers: formatted form
inline constexpr int kDevPostScript = 4;
inline constexpr int kDevHpgl = 5;
inline constexpr int kDevSvg = 6;

// Record kinds.
inline constexpr int kKindPolygon = 1;
inline constexpr int kKindColour = 2;
inline constexpr int kKindMove = 3;
inline constexpr int kKindDraw = 4;
inline constexpr int kKindClipping = 5;
inline constexpr int kKindFlush = 6;
inline constexpr int kKindLineWidth = 7;
inline constexpr int kKindTextAttr = 8;
inline constexpr int kKindPolygAttr = 9;
inline constexpr int kKindMarkerSymbol = 10;
inline constexpr int kKindBackground = 11;
inline constexpr int kKindMarker = 12;
inline constexpr int kKindText = 13;
inline constexpr int kKindWindow = 14;
inline constexpr int kKindViewport = 15;
inline constexpr int kKindEndSegment = 99;

// Writers: one record of the kind on the unit, in the form of the device (nothing for a code
// outside 1..3; the records of the plot devices 4..6 go to their drivers through
// g_write_primitive, and g_write_close_segment ends a PostScript segment).
void g_write_polygone(int unit, int n, const float* x, const float* y, int device);
void g_write_color(int unit, int colour, int device);
void g_write_marker_symbol(int unit, int symbol, int device);
void g_write_background_color(int unit, int colour, int device);
void g_write_lwidth(int unit, int width, int device);
// Kind 3, 4, 12, or the position of 13 (the text follows with g_write_text).
void g_write_xy(int unit, int kind, float x, float y, int device);
void g_write_clipp(int unit, bool on, int device);
void g_write_flush(int unit, int device);
void g_write_textattr(int unit, float width, float height, int hjust, int vjust, int device);
void g_write_polygattr(int unit, int edge, int interior, int colour, int fourth, int device);
// The text of kind 13: its length as given and its characters; the formatted form quotes
// it with every apostrophe doubled.
void g_write_text(int unit, std::string_view text, int device);
void g_write_window(int unit, float xmin, float xmax, float ymin, float ymax, int device);
void g_write_viewport(int unit, float xmin, float xmax, float ymin, float ymax, int device);
void g_write_close_segment(int unit, int device);
// The end record of a metafile's segment block.
void g_write_end_segment(int unit);

// Readers: the payload of one record whose kind the caller has read; device 3 reads the
// formatted form list-directed, every other code one record of the segment-file form. Each
// returns the IOSTAT; a count beyond its buffer (points, text) is refused as bad data and
// nothing is stored beyond the buffer.
int g_read_kind(int unit, int& kind, int device);
int g_read_polygone(int unit, int& n, std::span<float> x, std::span<float> y, int device);
int g_read_color(int unit, int& colour, int device);
int g_read_marker_symbol(int unit, int& symbol, int device);
int g_read_background_color(int unit, int& colour, int device);
int g_read_lwidth(int unit, int& width, int device);
int g_read_xy(int unit, float& x, float& y, int device);
int g_read_clipp(int unit, bool& on, int device);
int g_read_textattr(int unit, float& width, float& height, int& hjust, int& vjust, int device);
int g_read_polygattr(int unit, int& edge, int& interior, int& colour, int& fourth, int device);
int g_read_window(int unit, float& xmin, float& xmax, float& ymin, float& ymax, int device);
int g_read_viewport(int unit, float& xmin, float& xmax, float& ymin, float& ymax, int device);
// The text of kind 13 (at most 132 characters) and its length n: device 3 gives the position
// of the last non-blank character, at least 1; otherwise n as recorded (negative: no text).
int g_read_text(int unit, std::string& text, int& n, int device);

// One primitive record in memory: its kind and payload. Integers: colour index, line width,
// marker symbol, clipping flag (0/1), justifications (8: [0], [1]), polygon attributes (9);
// reals: x, y (3, 4, 12, 13), the four values of 14 and 15, text width and height (8).
// A polygon's points live in the caller's buffers, n of them; a text is at most 132 characters.
struct Primitive {
  int kind = 0;
  int n = 0;
  std::array<std::int32_t, 4> ints{};
  std::array<float, 4> reals{};
  std::string text;
};

// Whether the kind is one of the record kinds 1..15.
bool known_kind(int kind);
// Reads one record: its kind and, for a known kind, its payload (polygon points into x and y).
// Returns kIostatEnd only when the file ends before the kind; an unknown kind is returned with
// status 0 and no payload read; a payload that cannot be read gives a positive status.
int g_read_primitive(int unit, int device, Primitive& p, std::span<float> x, std::span<float> y);
// Writes the record of a known kind with the writer of its kind, or with the plot driver of a
// device 4..6.
void g_write_primitive(int unit, int device, const Primitive& p, const float* x, const float* y);

// How one copy of a record ended.
enum class CopyEnd {
  Record,      // a record was copied (or an unknown kind reported and skipped)
  EndSegment,  // the end record of a metafile segment block
  EndOfFile,
  Refused,     // a record that cannot be read: reported as "illegal file format."
};

// Copies one record from in_unit to out_unit: device 1 a segment file into a metafile, 3 a
// metafile into a segment file, 4..6 a segment file into a plot file.
CopyEnd g_copy_primitive(int in_unit, int out_unit, int device);

// Replays the current segment of the kernel on the screen, its overrides applied; restore not
// 0 puts back the values of the attributes the segment overrides afterwards.
void g_drwseg(int restore);

}  // namespace quelm::grf
