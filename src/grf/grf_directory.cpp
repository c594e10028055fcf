// The directory file and the scratch files of the graphics kernel, the start and end of the
// library, and its error reporter.
#include "grf/grf_directory.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/gd_device.h"
#include "grf/grf_primitives.h"
#include "io/units/iostat.h"
#include "io/units/lun_pool.h"
#include "io/units/unit_table.h"

namespace quelm::grf {

namespace {

constexpr int kErrorCount = 21;
constexpr std::size_t kErrorTextLength = 60;

// Indexed by error number minus one, in the order of the kErr constants: number 12 takes entry 11,
// "picture not found.". A text put in the middle would shift every number after it.
constexpr std::array<std::string_view, kErrorCount> kErrorTexts = {
    "no picture has been opened.",
    "segment-name already exists.",
    "picture-name already exists.",
    "cannot open metafile.",
    "cannot open headerfile.",
    "cannot open file for picture, no more resources",
    "number of blocks exceeds number of maxblocks.",
    "number of segments exceeds number of maxsegments.",
    "number of pictures exceeds number of maxpictures.",
    "number of polygon-edges exceeds number of maxedges.",
    "segment not found.",
    "picture not found.",
    "unexpected end-of-file.",
    "no 3d-transformation defined.",
    "try to restore picture[s].",
    "unknown output format.",
    "cannot open outputfile.",
    "unknown tag in metafile.",
    "unknown action specified.",
    "illegal file format.",
    "unknown paper format.",
};

// For these two numbers g_lib_error_text gives an empty string; g_lib_error still counts and
// records them but shows nothing.
constexpr int kSilentHeaderfile = 5;
constexpr int kSilentRestore = 15;

io::UnitTable& units() { return *state().io.units; }

// The fields of a directory record in the order of the file, visited by the writer and the
// reader alike.
template <class Io, class Record>
void walk(Io& io, Record& r) {
  // Put and Get offer the same four names, so one list compiles for both directions. Moving,
  // adding or dropping a line changes the layout of the file, and directories written before would
  // then be read into the wrong fields.
  io.i4(r.number);
  for (auto& c : r.children) io.i4(c);
  io.text(r.name, kNameLength);
  io.l4(r.own_colours);
  io.l4(r.window_override);
  io.l4(r.viewport_override);
  io.l4(r.lwidth_override);
  io.l4(r.polygattr_override);
  io.l4(r.textattr_override);
  io.l4(r.visible);
  io.i4(r.colour_count);
  for (auto& c : r.colours) io.i4(c);
  for (auto& v : r.window) io.r4(v);
  for (auto& v : r.viewport) io.r4(v);
  io.i4(r.line_width);
  for (auto& v : r.polygattr) io.i4(v);
  io.i4(r.hjust);
  io.i4(r.vjust);
  io.r4(r.text_width);
  io.r4(r.text_height);
  io.i4(r.count);
}

// Takes its values by copy or const reference, so that walk can run over a const record.
struct Put {
  io::RecordWriter w;
  void i4(std::int32_t v) { w.i4(v); }
  void r4(float v) { w.r4(v); }
  void l4(bool v) { w.l4(v); }
  void text(const std::string& s, int length) { w.text(s, static_cast<std::size_t>(length)); }
};

// Takes references, through which walk fills the record. Names come back trimmed, without the
// padding of their fixed-width field.
struct Get {
  io::RecordReader r;
  void i4(std::int32_t& v) { v = r.i4(); }
  void r4(float& v) { v = r.r4(); }
  void l4(bool& v) { v = r.l4(); }
  void text(std::string& s, int length) { s = std::string(trimmed(r.text(static_cast<std::size_t>(length)))); }
};

// A fresh root: every override off, the identity colour table of 16 colours.
DirRecord fresh_root(const std::string& name) {
  // Slot k of the colour table holds k. The record number is not set here; open_fresh_directory
  // assigns it before the record is written.
  DirRecord r;
  r.name = name;
  for (int k = 0; k < kColourSlots; ++k) r.colours[static_cast<std::size_t>(k)] = k;
  return r;
}

}  // namespace

int delete_segment_file(int record) {
  // Runs over the segment unit, the one an open segment is drawn through. The file must be open to
  // be deleted, since the close with Delete is what removes it; when the open fails nothing is
  // closed and its status is returned.
  const int unit = grf_state().seg_unit;
  int rc = open_segment_file(unit, record, SegmentOpen::Old);
  if (rc == io::kIostatOk) rc = units().close(unit, io::CloseStatus::Delete);
  return rc;
}

std::string g_lib_error_text(int n) {
  if (n == kSilentHeaderfile || n == kSilentRestore) return {};
  // This range check must stay ahead of the lookup, which has no bounds check of its own.
  if (n < 1 || n > kErrorCount) return "G_LIB: undefined error.";
  return "G_LIB:" + blank_pad(kErrorTexts[static_cast<std::size_t>(n - 1)], kErrorTextLength);
}

void g_lib_error(int n) {
  GrfState& g = grf_state();
  ++g.lib_errors;
  g.last_lib_error = n;
  // Cleared so that the detail of an earlier error is not taken for one belonging to this number.
  g.last_lib_detail.clear();
  const std::string text = g_lib_error_text(n);
  if (!text.empty()) write_mess_local(text);
}

void g_lib_error(int n, std::string_view detail) {
  GrfState& g = grf_state();
  ++g.lib_errors;
  g.last_lib_error = n;
  g.last_lib_detail = std::string(detail);
  // The detail is shown whatever the number is, even for the two that are silent without one.
  write_mess_local("G_LIB:" + g.last_lib_detail);
}

std::string encode_dir_record(const DirRecord& record) {
  Put put;
  walk(put, record);
  const auto& b = put.w.bytes();
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

DirRecord decode_dir_record(std::string_view bytes) {
  DirRecord record;
  Get get{io::RecordReader(std::as_bytes(std::span(bytes.data(), bytes.size())))};
  walk(get, record);
  return record;
}

int read_dir_record(int number, DirRecord& record) {
  std::vector<std::byte> bytes;
  if (int rc = units().read_direct(grf_state().dir_unit, number, bytes)) return rc;
  Get get{io::RecordReader(bytes)};
  // Decoded into a local record and copied out only when the reader reports success, so a failed
  // read leaves the caller's record, which may be the live root, as it was.
  DirRecord r;
  walk(get, r);
  if (get.r.iostat() != io::kIostatOk) return get.r.iostat();
  record = r;
  return io::kIostatOk;
}

void write_dir_record(const DirRecord& record) {
  Put put;
  walk(put, record);
  // The record's own number is its position in the file, so it must be set from get_free_record
  // before the first write.
  units().write_direct(grf_state().dir_unit, record.number, put.w.bytes());
}

void list_record_names(std::span<const int> records, int& count, std::span<std::string> names, int length) {
  // The count is both input and output, so the capacity is saved first. With 0 or less the test
  // below never matches, because found is at least 1 there; with 2 and three readable records the
  // loop stops after the second and returns 2.
  const int capacity = count;
  int found = 0;
  for (int number : records) {
    DirRecord r;
    if (read_dir_record(number, r) != io::kIostatOk) continue;
    // A name for which the array has no room is still counted, only not stored. Records that
    // cannot be read are neither counted nor stored.
    if (length > 0 && static_cast<std::size_t>(found) < names.size())
      names[static_cast<std::size_t>(found)] = blank_pad(r.name, static_cast<std::size_t>(length));
    if (++found == capacity) break;
  }
  count = found;
}

std::string segment_file_name(int record) {
  char digits[16];
  // The number is padded to at least three digits: record 7 gives the prefix followed by 007. The
  // names depend on the current prefix, so changing it points all record numbers at other files.
  std::snprintf(digits, sizeof digits, "%03d", record);
  return grf_state().prefix + digits;
}

int open_segment_file(int unit, int record, SegmentOpen how) {
  io::OpenSpec spec{.file = segment_file_name(record), .form = io::FileForm::Unformatted};
  switch (how) {
    case SegmentOpen::New:
      // Record numbers are reused, so a file left under the same number is replaced rather than
      // refused.
      spec.status = io::FileStatus::Replace;
      break;
    case SegmentOpen::Append:
      spec.status = io::FileStatus::Old;
      spec.access = io::FileAccess::Append;
      break;
    case SegmentOpen::Old:
      spec.status = io::FileStatus::Old;
      break;
  }
  return units().open(unit, spec);
}

int open_headerfile(bool create) {
  GrfState& g = grf_state();
  // Direct access with a fixed record length lets any record be read or rewritten by its number
  // alone. The file name is the bare prefix, without the digits that segment files carry.
  io::OpenSpec spec{.file = g.prefix,
                    .status = create ? io::FileStatus::New : io::FileStatus::Old,
                    .access = io::FileAccess::Direct,
                    .form = io::FileForm::Unformatted,
                    .recl = kDirRecordBytes};
  return units().open(g.dir_unit, spec);
}

int get_free_record() {
  auto& free = grf_state().record_free;
  // Entry 0 stands for record 1, hence the + 1 on return. The lowest free number wins: with 1, 2
  // and 3 taken and 2 given back, the next call returns 2.
  auto it = std::find(free.begin(), free.end(), true);
  if (it == free.end()) return -1;
  *it = false;
  return static_cast<int>(it - free.begin()) + 1;
}

void free_record(int record) {
  // Numbers out of range are ignored, so callers may pass the 0 of an empty slot without testing
  // it.
  if (record >= 1 && record <= kMaxRecords) grf_state().record_free[static_cast<std::size_t>(record - 1)] = true;
}

namespace {

void take_record(int record) {
  if (record >= 1 && record <= kMaxRecords) grf_state().record_free[static_cast<std::size_t>(record - 1)] = false;
}

// Takes over the pictures of an old directory (restore), or deletes them with their files.
void scan_old_directory(bool restore) {
  GrfState& g = grf_state();
  // Record 1 is the root; it is marked first so that no picture or segment can be given its
  // number.
  take_record(1);
  for (int slot = 0; slot < kMaxPictures; ++slot) {
    const int number = g.root.children[static_cast<std::size_t>(slot)];
    if (number <= 0) continue;
    DirRecord picture;
    if (read_dir_record(number, picture) != io::kIostatOk) return;
    if (!restore) {
      g_delete_picture(picture.name);
      continue;
    }
    // Every record still in use has to be marked, or get_free_record would hand its number out
    // again and the new record and segment file would overwrite the old ones.
    take_record(number);
    for (std::int32_t child : picture.children) {
      if (child <= 0) continue;
      DirRecord segment;
      // The contents are not used; the read only shows that the record is there before its number
      // is taken.
      if (read_dir_record(child, segment) != io::kIostatOk) return;
      take_record(child);
    }
  }
}

// A new directory file at the prefix with its root record, the records all free before.
bool open_fresh_directory() {
  GrfState& g = grf_state();
  g.root = fresh_root(g.base_name);
  if (open_headerfile(true) != io::kIostatOk) {
    g_lib_error(kErrHeaderfileOpen);
    return false;
  }
  g.dir_open = true;
  // With all records free this yields 1, the number under which g_init_f looks for the root of an
  // existing directory.
  g.root.number = get_free_record();
  write_dir_record(g.root);
  return true;
}

}  // namespace

void g_init_f(int restore, std::string_view base_name, std::string_view prefix) {
  GrfState& g = grf_state();
  g.base_name = std::string(trimmed(first_chars(base_name, kNameLength)));
  g.prefix = std::string(trimmed(first_chars(prefix, kPrefixLength)));
  // Unit 0 means none is held, so a second start without a close between keeps the units it has.
  if (g.dir_unit == 0) io::mskget_lun(g.dir_unit);
  if (g.seg_unit == 0) io::mskget_lun(g.seg_unit);

  // All free at first; scan_old_directory then marks what a restored directory uses.
  g.record_free.fill(true);
  g.picture_current = g.segment_open = g.dir_open = false;
  g.colour = 0;
  g.clipping = true;
  g_3d_projection(false, 2);
  g_set_3d_view(0.0f, kHalfPi, 0.0f, 0.0f, 0.0f);
  g_locator_rotation(false);
  g.locator_cos = 1.0f;
  g.locator_sin = 0.0f;

  if (open_headerfile(false) == io::kIostatOk) {
    g.dir_open = true;
    if (read_dir_record(1, g.root) == io::kIostatOk) scan_old_directory(restore != 0);
    if (restore != 0) return;
    // Without restore the old file goes and record 1 is given back, so that the new root lands on
    // record 1 again.
    units().close(g.dir_unit, io::CloseStatus::Delete);
    free_record(1);
    g.dir_open = false;
  }

  (void)open_fresh_directory();
}

void g_scratch_tmpfiles() {
  GrfState& g = grf_state();
  for (int slot = 0; slot < kMaxPictures; ++slot) free_record(g.root.children[static_cast<std::size_t>(slot)]);
  free_record(g.root.number);
  units().close(g.dir_unit, io::CloseStatus::Delete);
  g.dir_open = false;
}

void g_close_library() {
  GrfState& g = grf_state();
  if (g.dir_open) {
    // The unit lets go of its file before the files are removed by name.
    units().close(g.seg_unit);
    // The segment file of every record number, removed by its name: each opened through the
    // unit table to be deleted (the table takes the full path of every name it opens) cost
    // the end of every run some two thousand system calls, for files that mostly do not exist.
    for (int record = 1; record <= kMaxRecords; ++record) {
      // The overload with an error code does not throw, and a missing file is the usual case here.
      std::error_code ignored;
      std::filesystem::remove(segment_file_name(record), ignored);
    }
    g_scratch_tmpfiles();
  }
  g.segment_open = g.picture_current = false;
  // Visited through pointers because the stored numbers are set to 0, which makes a later g_init_f
  // draw new units from the pool. This runs even without an open directory, since units are taken
  // before the directory is opened.
  for (int* unit : {&g.dir_unit, &g.seg_unit}) {
    if (*unit == 0) continue;
    units().close(*unit);
    io::mskfree_lun(*unit);
    *unit = 0;
  }
}

void g_restart_library_in_copy(std::string_view file) {
  GrfState& g = grf_state();
  // What was open is noted before the flags are cleared below, as it decides what is opened anew.
  const bool had_library = g.dir_open;
  const bool had_picture = g.picture_current;
  const bool had_segment = g.segment_open;
  const std::string picture = g.picture.name;
  const std::string segment = g.segment.name;
  // Only the files are let go; the unit numbers stay and serve for the new directory.
  for (const int unit : {g.seg_unit, g.dir_unit})
    if (unit != 0) units().let_go_in_copy(unit);
  g.dir_open = g.picture_current = g.segment_open = false;
  if (!had_library || file.empty()) return;
  g.prefix = std::string(trimmed(first_chars(file, kPrefixLength)));
  // The numbers start again at 1 without touching the parent's files, because the prefix set above
  // gives other file names.
  g.record_free.fill(true);
  if (!open_fresh_directory() || !had_picture) return;
  // The picture comes first, since a segment is created in the current picture.
  g_create_picture(picture);
  if (had_segment) g_create_segment(segment);
}

void g_open_window(float& aspect) {
  gd_init(aspect);
  grf_state().aspect = aspect;
  apply_attributes(Level::Root);
  gd_color(0);
  gd_background(7);
}

}  // namespace quelm::grf
