/*
 * Turns the entities gathered in the shared capture state into a text drawing, from arming to
 * closing. `dxfconv` first finishes a capture still open, then arms the state and, given a name,
 * opens a file, writes its header and gives the list room. Entities then collect in memory until
 * `finish_file` writes them at the close or at the next arming.
 */
#include "model/draw/dxf_capture.h"

#include <algorithm>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/draw/dxf_entities.h"

namespace quelm::model {

namespace {

constexpr std::size_t kMaxCaptureName = 1024;
constexpr int kCaptureMm = 3;  // metres to millimetres: 10^3
constexpr const char* kCaptureTexts = "(3(A,/), A)";
constexpr const char* kCapturePoint = "(2(A,/,G23.16,/),A,/,A)";
constexpr const char* kCaptureArc = "(3(A,/,G23.16,:,/))";

double mm(double metres) { return decimal_scaled(metres, kCaptureMm); }

void write_line(int unit, const DxfEntity& captured) {
  // Ends are taken from the nodes only now, because an arc registered later can still move a node
  // that this line shares.
  const DxfEntity e = dxfconv_written(captured);
  io::write_fmt(unit, kCaptureTexts, "  0", "LINE", "  8", "0");
  io::write_fmt(unit, kCapturePoint, " 10", mm(e.v[0]), " 20", mm(e.v[1]), " 30", "0.0");
  io::write_fmt(unit, kCapturePoint, " 11", mm(e.v[2]), " 21", mm(e.v[3]), " 31", "0.0");
}

void write_arc(int unit, const DxfEntity& captured) {
  const DxfEntity e = dxfconv_written(captured);
  io::write_fmt(unit, kCaptureTexts, "  0", "ARC", "  8", "0");
  io::write_fmt(unit, kCapturePoint, " 10", mm(e.v[0]), " 20", mm(e.v[1]), " 30", "0.0");
  // The radius is a length and is scaled; the two angles stay in degrees. The colon in the format
  // stops output after the third value, so no empty record follows.
  io::write_fmt(unit, kCaptureArc, " 40", mm(e.v[2]), " 50", e.v[3], " 51", e.v[4]);
}

// Finishes the open capture file: the entities, the end of the section, the close. False when
// the file could not be written whole (it is gone, the failure noted).
bool finish_file(DxfCaptureState& c) {
  // Having no file counts as success here, so a refused file has to be reported through
  // `file_refused`.
  if (c.unit == 0) return true;
  for (const DxfEntity& e : c.entities) {
    if (e.kind == 'A') write_arc(c.unit, e);
    else write_line(c.unit, e);
  }
  io::write_fmt(c.unit, kCaptureTexts, "  0", "ENDSEC", "  0", "EOF");
  const bool whole = io::file_close_keep(c.unit);
  c.unit = 0;
  if (whole && c.dropped > 0) {
    write_mess("DXF capture full: " + std::to_string(c.dropped) + " entities not written to " +
               c.file_name);
  }
  return whole;
}

void empty_lists(DxfCaptureState& c) {
  c.entities.clear();
  c.nodes.clear();
  // With no capacity and no unit, `dxfconv_append` discards entities without counting them as
  // dropped.
  c.capacity = 0;
  c.dropped = 0;
  c.file_refused = false;
}

}  // namespace

// For example, "out/rotor+a.fem" is cut at the full stop and becomes "out_rotor_a.dxf".
std::string dxf_capture_file_name(std::string_view name) {
  std::string text(name.substr(0, std::min(name.size(), kMaxCaptureName)));
  const std::size_t dot = text.find('.');
  std::size_t end = dot;
  if (dot == std::string::npos) end = std::max<std::size_t>(trimmed(text).size(), 1);
  text.resize(end);
  for (char& ch : text) {
    if (ch == ' ' || ch == '+' || ch == '/') ch = '_';
  }
  return text + ".dxf";
}

void dxfconv(std::string_view name) {
  DxfCaptureState& c = dxf_capture();
  // This must come before the lists are emptied and `file_name` is replaced, since it uses both.
  finish_file(c);
  empty_lists(c);
  control().ndchn_with_nodes = 0;
  c.dxf_capture_on = 1;
  // Without a name the capture stays armed but has no room, so entities sent to it are not kept.
  if (trimmed(name).empty()) return;
  c.file_name = dxf_capture_file_name(name);
  int unit = 0;
  io::file_open(c.file_name, io::kFormText, io::kModeNew, unit);
  if (unit <= 0) {
    // The file service has said why; the capture stays without a file, and its close tells
    // that no drawing was written.
    c.file_refused = true;
    return;
  }
  c.unit = unit;
  io::write_fmt(c.unit, kCaptureTexts, "  0", "SECTION", "  2", "ENTITIES");
  c.capacity = kMaxDxfEntities;
  c.entities.reserve(kMaxDxfEntities);
  c.nodes.reserve(kMaxDxfNodes);
}

bool dxfconv_close() {
  DxfCaptureState& c = dxf_capture();
  if (c.dxf_capture_on == 0) return true;
  c.dxf_capture_on = 0;
  control().ndchn_with_nodes = 1;
  // `file_refused` is read here because `empty_lists` resets it.
  const bool whole = finish_file(c) && !c.file_refused;
  empty_lists(c);
  return whole;
}

}  // namespace quelm::model
