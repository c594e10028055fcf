#include "model/cad/dxf_entity_reader.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/cad/cad_primitive_table.h"
#include "model/chains/chain_limits.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/templates/template_state.h"

namespace quelm::model {

namespace dxf_entity_reader {

constexpr float kPiSingle = 3.1415927f;
constexpr float kNoLength = 1e-6f;

CadPrimitiveTable& table() { return state().model.cad_exchange->cad_primitives; }

// One group-code pair of an entity: the code, the cleaned value (a layer name keeps its
// underscores), the value line as it stands and its line number.
struct Pair {
  int code = -1;
  std::string value;
  std::string raw;
  int line = 0;
};

// The group code of a code line; nullopt when the line holds no whole number (a damaged
// drawing, or one whose pairs a deleted or doubled line has shifted).
std::optional<int> code_of(const std::string& cleaned) {
  const std::string text = left_adjust(cleaned);
  int code = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return code;
}

// How the reading of an entity's pairs ended.
enum class PairsRead {
  kComplete,  // at the next group code 0, which stays unread
  kEnded,     // at the end of the file (the pairs read so far are kept)
  kRefused,   // at a code line that holds no group code: status 8002, the line and its number
};

// The pairs of the current entity up to the next group code 0.
PairsRead entity_pairs(DxfFile& file, int& counter, std::string& error_line, int& status,
                       std::vector<Pair>& pairs) {
  pairs.clear();
  std::string code_line, value_line;
  for (;;) {
    ++counter;
    if (!file.read(code_line)) return PairsRead::kEnded;
    const std::optional<int> code = code_of(dxf_clean_line(code_line));
    if (!code) {
      error_line = file.last_line();
      const std::string text = left_adjust(first_chars(error_line, kDxfField));
      file.set_fault(text.empty() ? "a group code is missing"
                                  : "\"" + text + "\" is no group code");
      status = kDxfReadError;
      return PairsRead::kRefused;
    }
    if (*code == 0) {
      file.step_back();
      --counter;
      return PairsRead::kComplete;
    }
    ++counter;
    if (!file.read(value_line)) return PairsRead::kEnded;
    Pair p;
    p.code = *code;
    p.value = *code == 8 ? dxf_clean_name(value_line) : dxf_clean_line(value_line);
    p.raw = file.last_line();
    p.line = counter;
    pairs.push_back(std::move(p));
  }
}

// The largest flag or code of a drawing: group codes 70 to 78 hold 16-bit integers.
constexpr float kMaxDxfFlag = 32767.0f;
// The largest marker code of a POINT (its z): it is kept as a 4-byte integer.
constexpr float kMaxMarkerCode = 2147483520.0f;  // the largest 4-byte real below 2^31

// A flag or code of the drawing as an integer: a whole number of at most `limit` in magnitude;
// the words of the refusal otherwise.
std::optional<int> whole_number(float v, float limit, std::string& fault) {
  if (std::fabs(v) <= limit && v == std::trunc(v)) return static_cast<int>(v);
  fault = number_text(v) + " is no whole number from " + number_text(-limit) + " to " +
          number_text(limit);
  return std::nullopt;
}

// Reads and converts the coded values of one entity. A value that is no number, not finite,
// or (for a length) beyond the model's extent once in metres, is refused: status 8002, the
// value line and its number, the words of the refusal in the file's fault.
class EntityValues {
 public:
  EntityValues(DxfFile& file, const std::vector<Pair>& pairs, std::string& error_line,
               int& counter, int& status)
      : file_(file), pairs_(pairs), error_line_(error_line), counter_(counter), status_(status) {}
  // The value of the first pair with the code; nullopt when there is none or when it is
  // refused.
  std::optional<float> get(int code, std::size_t from = 0) {
    for (std::size_t k = from; k < pairs_.size(); ++k) {
      if (pairs_[k].code != code) continue;
      float v = 0.0f;
      std::string fault;
      if (!dxf_value_real(pairs_[k].raw, v, fault)) return refuse(k, std::move(fault));
      last_ = k;
      return v;
    }
    return std::nullopt;
  }
  // A coordinate or radius, in metres for the unit flag.
  std::optional<float> length(int code, int unit_flag, std::size_t from = 0) {
    const std::optional<float> v = get(code, from);
    if (!v) return v;
    const float metres = cad_unit_length(*v, unit_flag);
    if (std::fabs(metres) <= kModelExtent) return metres;
    return refuse(last_, number_text(*v) + " lies beyond the model's extent (" +
                             number_text(kModelExtent) + " m)");
  }
  // A bit-coded flag; 0 when there is none.
  std::optional<int> flag(int code) {
    const std::optional<float> v = get(code);
    if (failed()) return std::nullopt;
    if (!v) return 0;
    std::string fault;
    const std::optional<int> n = whole_number(*v, kMaxDxfFlag, fault);
    if (!n) refuse(last_, std::move(fault));
    return n;
  }
  // A marker code (a POINT's z), rounded to the nearest integer.
  std::optional<int> code_of_point(int code) {
    const std::optional<float> v = get(code);
    if (!v) return std::nullopt;
    std::string fault;
    const std::optional<int> n = whole_number(std::round(*v), kMaxMarkerCode, fault);
    if (!n) refuse(last_, std::move(fault));
    return n;
  }
  std::string layer() const {
    for (const Pair& p : pairs_)
      if (p.code == 8) return p.value;
    return {};
  }
  bool failed() const { return status_ == kDxfReadError; }

 private:
  std::nullopt_t refuse(std::size_t k, std::string fault) {
    error_line_ = pairs_[k].raw;
    counter_ = pairs_[k].line;
    status_ = kDxfReadError;
    file_.set_fault(std::move(fault));
    return std::nullopt;
  }

  DxfFile& file_;
  const std::vector<Pair>& pairs_;
  std::size_t last_ = 0;
  std::string& error_line_;
  int& counter_;
  int& status_;
};

bool table_full(std::size_t used, std::size_t more, std::size_t capacity, const char* what,
                int& status) {
  if (used + more <= capacity) return false;
  table().refusal = " Drawing refused: more than " + std::to_string(capacity) + " " + what;
  write_mess(table().refusal);
  status = kCadTableFull;
  return true;
}

// Appends the segments of a polyline (vertex k to k + 1).
bool append_polyline(const std::vector<CadLine>& vertices, int& status) {
  if (vertices.size() < 2) return true;
  std::vector<CadLine>& lines = table().lines;
  if (table_full(lines.size(), vertices.size() - 1, kMaxCadLines, "lines in the CAD line table",
                 status))
    return false;
  for (std::size_t k = 0; k + 1 < vertices.size(); ++k)
    lines.push_back({vertices[k].x1, vertices[k].y1, vertices[k + 1].x1, vertices[k + 1].y1});
  return true;
}

// A vertex (in metres), the box widened, the segment to the previous vertex counted.
void add_vertex(std::vector<CadLine>& vertices, float x, float y, DxfStats& stats) {
  stats.widen(x, y);
  if (!vertices.empty()) {
    const float d = std::hypot(x - vertices.back().x1, y - vertices.back().y1);
    stats.smin = std::min(stats.smin, d);
    stats.smax = std::max(stats.smax, d);
  }
  vertices.push_back({x, y, 0, 0});
}

void line_dxf(EntityValues& v, int unit_flag, DxfStats& stats) {
  const auto x1 = v.length(10, unit_flag), y1 = v.length(20, unit_flag);
  const auto x2 = v.length(11, unit_flag), y2 = v.length(21, unit_flag);
  const auto z1 = v.length(30, unit_flag), z2 = v.length(31, unit_flag);
  if (v.failed() || !x1 || !y1 || !x2 || !y2) return;
  float ax = *x1, ay = *y1, bx = *x2, by = *y2;
  if (z1.value_or(0.0f) != 0.0f || z2.value_or(0.0f) != 0.0f) {
    ax = *y1;
    ay = z1.value_or(0.0f);
    bx = *y2;
    by = z2.value_or(0.0f);
  }
  float p = 0, w = 0, h = 0;
  get_pick_tolerance(p, w, h);
  const float length = std::hypot(bx - ax, by - ay);
  if (length < 0.03f * p * h) return;
  stats.widen(ax, ay);
  stats.widen(bx, by);
  table().lines.push_back({ax, ay, bx, by});
  if (length > kNoLength) {
    stats.smin = std::min(stats.smin, length);
    stats.smax = std::max(stats.smax, length);
  }
}

void circle_dxf(EntityValues& v, int unit_flag, DxfStats& stats) {
  const auto x = v.length(10, unit_flag), y = v.length(20, unit_flag);
  const auto r = v.length(40, unit_flag);
  if (v.failed() || !x || !y || !r) return;
  const float cx = *x, cy = *y, radius = *r;
  stats.widen(cx - radius, cy - radius);
  stats.widen(cx + radius, cy + radius);
  if (radius > 0.0f) {
    stats.rmin = std::min(stats.rmin, radius);
    if (radius >= stats.rmax) {
      stats.rmax = radius;
      stats.cx = cx;
      stats.cy = cy;
    }
  }
  table().circles.push_back({cx, cy, radius});
}

void arc_dxf(EntityValues& v, int unit_flag, DxfStats& stats) {
  const auto x = v.length(10, unit_flag), y = v.length(20, unit_flag);
  const auto r = v.length(40, unit_flag), a1 = v.get(50), a2 = v.get(51);
  if (v.failed() || !x || !y || !r || !a1 || !a2) return;
  const float cx = *x, cy = *y, radius = *r;
  stats.widen(cx - radius, cy - radius);
  stats.widen(cx + radius, cy + radius);
  if (radius > 0.0f) {
    stats.rmin = std::min(stats.rmin, radius);
    if (radius >= stats.rmax) stats.rmax = radius;
  }
  table().arcs.push_back({cx, cy, radius, *a1 * kPiSingle / 180.0f, *a2 * kPiSingle / 180.0f});
}

void point_dxf(EntityValues& v, int unit_flag, int& status) {
  const auto x = v.length(10, unit_flag), y = v.length(20, unit_flag);
  const auto z = v.code_of_point(30);
  if (v.failed() || !x || !y || !z) return;
  std::vector<DxfMarker>& markers = table().markers;
  if (table_full(markers.size(), 1, kMaxDxfMarkers, "marker points", status)) return;
  const float px = *x, py = *y;
  draw_symbol(px, py, 1, 3);
  markers.push_back({px, py, static_cast<std::int32_t>(*z)});
  control().ctrl_word_block.set_integer(kWordCadMarkers, static_cast<int>(markers.size()));
}

// The vertices of a POLYLINE up to its SEQEND; the entity's pairs have been read.
void poly_dxf(DxfFile& file, int& counter, std::string& error_line, int flag, int unit_flag,
              DxfStats& stats, int& status) {
  std::vector<CadLine> vertices;
  std::vector<Pair> pairs;
  for (;;) {
    std::string name;
    int found = 0;
    dxf_find_grp_code(2, file, counter, error_line, "0    ", name, found, status);
    if (status != 0) return;
    if (found == 0) {
      status = kDxfNotFound;
      return;
    }
    const std::string_view entity = trimmed(name);
    if (entity != "VERTEX") {
      if (entity != "SEQEND") {  // a polyline cut short: the name is the next entity's
        file.step_back();
        file.step_back();
        counter -= 2;
      }
      break;
    }
    const PairsRead read = entity_pairs(file, counter, error_line, status, pairs);
    if (read != PairsRead::kComplete) {
      if (read == PairsRead::kEnded) status = kDxfNotFound;
      return;
    }
    EntityValues v(file, pairs, error_line, counter, status);
    const auto x = v.length(10, unit_flag), y = v.length(20, unit_flag);
    if (v.failed()) return;
    if (!x || !y) continue;
    if (table_full(vertices.size(), 1, kMaxPolyVertices, "vertices in one polyline", status))
      return;
    add_vertex(vertices, *x, *y, stats);
  }
  if ((flag & 1) != 0 && vertices.size() > 2) vertices.push_back(vertices.front());
  append_polyline(vertices, status);
}

// The section search: true at a section named ENTITIES or BLOCKS (or HEADER when `header`),
// false at the end of the file. `name` is the section's name.
bool next_section(DxfFile& file, int& counter, std::string& error_line, std::string& name,
                  int& status) {
  std::string value, line;
  for (;;) {
    int found = 0;
    dxf_find_grp_code(1, file, counter, error_line, "0", value, found, status);
    if (status != 0 || found == 0) return false;
    ++counter;
    if (!file.read(line)) return false;
    if (dxf_clean_line(line).find("SECTION") == std::string::npos) continue;
    counter += 2;
    if (!file.read(line) || !file.read(line)) return false;
    name = dxf_clean_line(line);
    return true;
  }
}

bool entity_section(const std::string& name) {
  return name.find("ENTITIES") != std::string::npos || name.find("BLOCKS") != std::string::npos;
}

// The header's $LUNITS: the unit flag of the drawing.
void header_loop(DxfFile& file, int& counter, std::string& error_line, int& unit_flag,
                 int& status) {
  std::string line;
  for (;;) {
    counter += 2;
    if (!file.read(line) || !file.read(line)) return;
    const std::string value = dxf_clean_line(line);
    if (value.find("ENDSEC") != std::string::npos) return;
    const bool units = value.find("$LUNITS") != std::string::npos;
    if (!units && value.find("$AUNITS") == std::string::npos) continue;
    float v = 0.0f;
    dxf_extract_co(file, counter, error_line, "70", v, status);
    if (status == kDxfReadError) return;
    if (status == kDxfDone && units) {
      std::string fault;
      const std::optional<int> flag = whole_number(v, kMaxDxfFlag, fault);
      if (!flag) {
        error_line = file.last_line();  // the value line; the counter holds its number
        file.set_fault(std::move(fault));
        status = kDxfReadError;
        return;
      }
      unit_flag = *flag;
    }
    status = kDxfDone;
  }
}

}  // namespace dxf_entity_reader

void DxfStats::widen(float x, float y) {
  using namespace dxf_entity_reader;  // NOLINT(google-build-using-namespace)
  xmax = std::max(xmax, x);
  xmin = std::min(xmin, x);
  ymax = std::max(ymax, y);
  ymin = std::min(ymin, y);
}

float cad_unit_length(float value, int unit_flag) {
  using namespace dxf_entity_reader;  // NOLINT(google-build-using-namespace)
  switch (unit_flag) {
    case kCadInch:
      return value * 2.54005f / 100.0f;
    case kCadMillimetre:
      return value / 1000.0f;
    case kCadCentimetre:
      return value / 100.0f;
    default:
      return value;
  }
}

int dxf_layer_selected(std::string_view layer, const DxfLayerList& layers) {
  using namespace dxf_entity_reader;  // NOLINT(google-build-using-namespace)
  if (layers.names.empty()) return 1;
  for (std::size_t k = 0; k < layers.names.size() && k < layers.flags.size(); ++k)
    if (layers.flags[k] != 0 && trimmed(layers.names[k]) == trimmed(layer)) return 1;
  return 0;
}

void read_dxf(DxfFile& file, int& counter, std::string& error_line, const DxfLayerList& layers,
              int& status, int& unit_flag, DxfStats& stats) {
  using namespace dxf_entity_reader;  // NOLINT(google-build-using-namespace)
  table().markers.clear();
  control().ctrl_word_block.set_integer(kWordCadMarkers, 0);
  file.rewind();
  counter = 0;
  status = 0;
  std::string name;
  for (;;) {
    if (!next_section(file, counter, error_line, name, status)) return;
    if (name.find("HEADER") != std::string::npos) {
      header_loop(file, counter, error_line, unit_flag, status);
      if (status != 0) return;
      continue;
    }
    if (entity_section(name)) break;
  }
  std::vector<Pair> pairs;
  for (;;) {
    std::string entity_name;
    int found = 0;
    dxf_find_grp_code(2, file, counter, error_line, "0    ", entity_name, found, status);
    if (status != 0 || found == 0) return;
    const std::string_view entity = trimmed(entity_name);
    if (entity != "POLYLINE" && entity != "LINE" && entity != "POINT" && entity != "CIRCLE" &&
        entity != "ARC")
      continue;
    const PairsRead read = entity_pairs(file, counter, error_line, status, pairs);
    if (read != PairsRead::kComplete) {
      if (read == PairsRead::kEnded) status = kDxfNotFound;
      return;
    }
    EntityValues v(file, pairs, error_line, counter, status);
    if (dxf_layer_selected(v.layer(), layers) == 0) continue;
    if (entity == "LINE") {
      if (table_full(table().lines.size(), 1, kMaxCadLines, "lines in the CAD line table",
                     status))
        return;
      line_dxf(v, unit_flag, stats);
    } else if (entity == "CIRCLE") {
      if (table_full(table().circles.size(), 1, kMaxCadCircles,
                     "circles in the CAD circle table", status))
        return;
      circle_dxf(v, unit_flag, stats);
    } else if (entity == "ARC") {
      if (table_full(table().arcs.size(), 1, kMaxCadArcs, "arcs in the CAD arc table", status))
        return;
      arc_dxf(v, unit_flag, stats);
    } else if (entity == "POINT") {
      point_dxf(v, unit_flag, status);
    } else {
      const std::optional<int> flag = v.flag(70);
      if (!flag) return;
      poly_dxf(file, counter, error_line, *flag, unit_flag, stats, status);
    }
    if (status != 0) return;
  }
}

void read_dxf_poly(DxfFile& file, int& counter, std::string& error_line,
                   const DxfLayerList& layers, int& status, int unit_flag, DxfStats& stats) {
  using namespace dxf_entity_reader;  // NOLINT(google-build-using-namespace)
  file.rewind();
  counter = 0;
  status = 0;
  std::string name;
  for (;;) {
    if (!next_section(file, counter, error_line, name, status)) return;
    if (entity_section(name)) break;
  }
  std::vector<Pair> pairs;
  for (;;) {
    std::string entity_name;
    int found = 0;
    dxf_find_grp_code(2, file, counter, error_line, "0    ", entity_name, found, status);
    if (status != 0 || found == 0) return;
    if (trimmed(entity_name) == "EOF") return;  // what may follow it is no pair
    const PairsRead got = entity_pairs(file, counter, error_line, status, pairs);
    if (got == PairsRead::kRefused) return;
    const bool complete = got == PairsRead::kComplete;
    bool light = false;
    for (const Pair& p : pairs)
      if (p.code == 100 && p.value.starts_with("AcDbPoly")) light = true;
    if (!light) {
      if (!complete) return;
      continue;
    }
    if (!complete) {
      status = kDxfNotFound;
      return;
    }
    EntityValues v(file, pairs, error_line, counter, status);
    if (dxf_layer_selected(v.layer(), layers) == 0) continue;
    const std::optional<int> flag = v.flag(70);
    if (!flag) return;
    std::vector<CadLine> vertices;
    // The x of the vertex being read; an x without its y is no vertex.
    float x = 0.0f;
    bool have_x = false;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      if (pairs[k].code == 10) {
        const auto read = v.length(10, unit_flag, k);
        have_x = read.has_value();
        if (have_x) x = *read;
      } else if (pairs[k].code == 20 && have_x) {
        const auto y = v.length(20, unit_flag, k);
        if (v.failed()) return;
        if (!y) break;
        if (table_full(vertices.size(), 1, kMaxPolyVertices, "vertices in one polyline",
                       status))
          return;
        add_vertex(vertices, x, *y, stats);
        have_x = false;
      }
      if (v.failed()) return;
    }
    if ((*flag & 1) != 0 && vertices.size() > 2) vertices.push_back(vertices.front());
    if (!append_polyline(vertices, status)) return;
  }
}

}  // namespace quelm::model
