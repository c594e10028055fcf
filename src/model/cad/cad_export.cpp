/*
 * Writes the geometry lines or the node chains of the model as straight lines to a DXF or an IGES
 * file. Both writers take their segments in metres from one collecting function and scale each
 * coordinate while writing. They write to a unit that the caller has opened, and close it at the
 * end. The IGES writer numbers its records by section and holds the parameter records back until
 * the directory is complete, because the closing record states the count of each section.
 */
#include "model/cad/cad_export.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/version.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_access.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"

namespace quelm::model {

namespace {

// End points in metres; the unit of the file is applied only on writing.
struct Segment {
  float x1, y1, x2, y2;
};

// The exported lines in database order, metres: geometry lines from their first to their
// second point, node chains from their start to their end node.
std::vector<Segment> export_segments(int kind) {
  std::vector<Segment> out;
  if (kind == kExportLines) {
    // The count is taken once; the first read starts the walk and the later ones continue it
    // through `key`, so the key must not be changed in between.
    const int n = get_numln();
    int key = 0;
    for (int i = 0; i < n; ++i) {
      int p1 = 0, p2 = 0;
      // A failed read ends the list early and keeps the lines found so far.
      if (!read_lin(i == 0 ? kFirstRecord : kNextRecord, key, p1, p2)) break;
      Segment s{};
      read_pnt(kByKey, p1, s.x1, s.y1);
      read_pnt(kByKey, p2, s.x2, s.y2);
      out.push_back(s);
    }
    return out;
  }
  const int n = get_numnc();
  int key = 0;
  for (int i = 0; i < n; ++i) {
    int start = 0, end = 0, middle = 0;
    // The middle node is read but not used: a curved chain is exported as the straight line
    // between its ends.
    read_ndchn(i == 0 ? kFirstRecord : kNextRecord, key, start, end, middle);
    Segment s{};
    node_xy(start, s.x1, s.y1);
    node_xy(end, s.x2, s.y2);
    out.push_back(s);
  }
  return out;
}

// DXF layouts: four texts, one a record; a point as its two coordinates and a z of "0.0"; the
// closing records, whose last slash ends one more, empty, record.
constexpr const char* kExportTexts = "(3(A,/), A)";
constexpr const char* kExportPoint = "(2(A,/,G23.16,/),A,/,A)";
constexpr const char* kExportClosing = "(4(A,/))";

// IGES records: 72 columns of data, the section letter, the sequence number in 7 columns.
constexpr std::size_t kIgesData = 72;
// The 64 columns of data and the 8 of the directory pointer fill the 72 data columns.
constexpr std::size_t kIgesParamData = 64;
constexpr std::size_t kMaxBaseName = 54;  // "32,38,6,99,15," and the count leave 54 columns
constexpr std::size_t kMaxIgesFileName = 68;  // the count and its "H" and "," leave 68
constexpr int kLineEntity = 110;

// Cuts as well as fills: text longer than `width` loses its end.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string int_field(long value, int width) {
  return io::fmt_string("(I" + std::to_string(width) + ")", static_cast<std::int32_t>(value));
}

// The count has two columns, so a short text gets a leading blank: "ABC" becomes " 3HABC". Texts
// must stay below 100 characters, which the shortened names do.
std::string hollerith(std::string_view text) {
  return int_field(static_cast<long>(text.size()), 2) + "H" + std::string(text);
}

// Always 20 columns wide. The first parameter record thus needs 4 + 20 + 1 + 20 + 5 = 50 of its 64
// columns.
std::string iges_real(double value) { return io::fmt_string("(1PD20.13)", value); }

class IgesRecords {
 public:
  explicit IgesRecords(int unit) : unit_(unit) {}
  // Writes a record of the section; returns its sequence number.
  int put(char section, const std::string& data) {
    // The counters start at 0, so the first record of a section is number 1.
    int& seq = counts_[index(section)];
    ++seq;
    // 72 columns of data, the letter and 7 columns of number make the fixed record of 80.
    io::write_fmt(unit_, "(A)", padded(data, kIgesData) + section + int_field(seq, 7));
    return seq;
  }
  int count(char section) const { return counts_[index(section)]; }

 private:
  // The letter must be one of these five; another would give an index outside the counters.
  static std::size_t index(char section) {
    return static_cast<std::size_t>(std::string_view("SGDPT").find(section));
  }
  int unit_;
  std::array<int, 5> counts_{};
};

std::string iges_unit_text(int flag) {
  switch (flag) {
    case kIgesInch: return "1,4HINCH,";
    case kIgesMetre: return "6,1HM,";
    case kIgesCentimetre: return "10,2HCM,";
    default: return "2,2HMM,";
  }
}

}  // namespace

// Direction 1 turns the IGES flag into the CAD flag, any other direction the reverse. The CAD flag
// is the position in `kFlags` plus 1: inch 1, millimetre 2, metre 3, centimetre 4. An unknown IGES
// flag becomes kCadUnitUnknown, whereas a CAD flag outside 1 to 4 leaves the IGES flag as it was.
void map_iges_unit(int direction, int& cad_unit_flag, int& iges_unit_flag) {
  constexpr std::array<int, 4> kFlags = {kIgesInch, kIgesMillimetre, kIgesMetre, kIgesCentimetre};
  if (direction == 1) {
    const auto it = std::find(kFlags.begin(), kFlags.end(), iges_unit_flag);
    cad_unit_flag = it == kFlags.end() ? kCadUnitUnknown : static_cast<int>(it - kFlags.begin()) + 1;
    return;
  }
  if (cad_unit_flag >= 1 && cad_unit_flag <= 4) iges_unit_flag = kFlags[static_cast<std::size_t>(cad_unit_flag - 1)];
}

// 0.05 metres gives 5 for centimetres and 50 for millimetres, which is also the case for any flag
// not listed.
double metres_to_cad_unit(int iges_unit_flag, float metres) {
  const double m = decimal_double(metres);
  switch (iges_unit_flag) {
    case kIgesInch: return m / 0.0254;
    case kIgesMetre: return m;
    case kIgesCentimetre: return decimal_scaled(m, 2);
    default: return decimal_scaled(m, 3);
  }
}

void fem_to_dxf(int unit, int kind, int iges_unit_flag) {
  io::write_fmt(unit, kExportTexts, "  0", "SECTION", "  2", "ENTITIES");
  const auto v = [iges_unit_flag](float x) { return metres_to_cad_unit(iges_unit_flag, x); };
  for (const Segment& s : export_segments(kind)) {
    io::write_fmt(unit, kExportTexts, "  0", "LINE", "  8", "0");
    // Group codes 10, 20 and 30 carry the start point, 11, 21 and 31 the end point.
    io::write_fmt(unit, kExportPoint, " 10", v(s.x1), " 20", v(s.y1), " 30", "0.0");
    io::write_fmt(unit, kExportPoint, " 11", v(s.x2), " 21", v(s.y2), " 31", "0.0");
  }
  io::write_fmt(unit, kExportClosing, "  0", "ENDSEC", "  0", "EOF");
  io::file_close_keep(unit);
}

void fem_to_iges(int unit, int kind, int iges_unit_flag, std::string_view base_name,
                 std::string_view file_name) {
  const auto trim = [](std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  };
  std::string_view b = trim(base_name), p = trim(file_name);
  // Names that would pass column 72 are shortened: the base name to its start, the file name
  // to its end (where its own name stands).
  b = b.substr(0, std::min(b.size(), kMaxBaseName));
  if (p.size() > kMaxIgesFileName) p = p.substr(p.size() - kMaxIgesFileName);

  IgesRecords out(unit);
  out.put('S', "IGES file generated from QUELM drawing  by IGES translator written by");
  out.put('S', padded("the QUELM developers,", 27) + "translator version IGSOUT-1.00");
  // The separators and the two counts take 10 columns, so names of up to 62 characters together
  // fit in one record of 72; longer ones are split over two.
  if (b.size() + p.size() <= 62) {
    out.put('G', ",," + hollerith(b) + "," + hollerith(p) + ",");
  } else {
    out.put('G', ",," + hollerith(b) + ",");
    out.put('G', hollerith(p) + ",");
  }
  // The number before each H must equal the length of the text after it: the 31 here is tied to
  // the width asked of the version string.
  out.put('G', "5HQUELM,31H" + get_version_string(31) + ",");
  out.put('G', "32,38,6,99,15," + hollerith(b) + ",");
  out.put('G', "1.0," + iges_unit_text(iges_unit_flag) + "32767,3.276D1,13H940426.000000,");
  out.put('G', "1.0D-6,1.0D3,");
  out.put('G', "10H" + padded("QUELM", 10) + ",36H" + padded("QUELM finite-element machine design", 36) +
                   ",6,0;");
  // The Parameter records follow the Directory records; they are held until then.
  std::vector<std::string> parameters;
  int i = 0;
  for (const Segment& s : export_segments(kind)) {
    ++i;
    // Each line has two directory and two parameter records, so one number serves as pointer in
    // both directions: the third line starts at record 5 of either section.
    const int pointer = 2 * i - 1;
    const auto c = [iges_unit_flag](float x) { return iges_real(metres_to_cad_unit(iges_unit_flag, x)); };
    out.put('D', int_field(kLineEntity, 8) + int_field(pointer, 8) + int_field(1, 8) +
                     int_field(1, 8) + std::string(32, ' ') + "00000000");
    out.put('D', int_field(kLineEntity, 8) + std::string(16, ' ') + int_field(2, 8) +
                     std::string(32, ' ') + "00000000");
    parameters.push_back(padded("110," + c(s.x1) + "," + c(s.y1) + ",0.0,", kIgesParamData) +
                         int_field(pointer, 8));
    parameters.push_back(padded(c(s.x2) + "," + c(s.y2) + ",0.0;", kIgesParamData) +
                         int_field(pointer, 8));
  }
  for (const std::string& record : parameters) out.put('P', record);
  // The closing record is written directly, not through `put`, after all other sections, since it
  // needs their final counts.
  io::write_fmt(unit, "(A)",
                padded("S" + int_field(out.count('S'), 7) + "G" + int_field(out.count('G'), 7) +
                           "D" + int_field(out.count('D'), 7) + "P" + int_field(out.count('P'), 7),
                       kIgesData) +
                    "T0000001");
  io::file_close_keep(unit);
}

}  // namespace quelm::model
