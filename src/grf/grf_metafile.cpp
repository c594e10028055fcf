/*
 * Saves pictures of the graphics kernel to a formatted text file and rebuilds the directory from
 * one. The file holds a root header, then for each picture its header and its segment blocks, each
 * a header, primitives and an end mark; the counts in the headers tell the loader how many blocks
 * follow. Saving reads directory records and scratch files; loading discards the open directory,
 * takes new record numbers and writes records and scratch files afresh. Both pass segment files
 * through the one segment unit, so an open segment is closed first. The closing functions list
 * pictures and set window or viewport overrides in directory records.
 */
#include "grf/grf_metafile.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_records.h"
#include "io/files/file_replace.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/lun_pool.h"
#include "io/units/unit_table.h"

namespace quelm::grf {

namespace {

// Compared exactly after trimming, so a picture that itself bears this name cannot be saved alone.
constexpr std::string_view kAllPictures = "ALL";

io::UnitTable& metafile_units() { return *state().io.units; }

// The header puts the name between apostrophes, and a list-directed read takes a doubled
// apostrophe inside them as one: it's is written as it''s and read back as it's.
std::string doubled_apostrophes(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

// Leaves the reason as a note with the unit table and returns the bad-data status, so that a
// reader can assign the result straight to its own status.
int refuse(std::string_view what, int value) {
  metafile_units().note(std::string(what) + " " + std::to_string(value) +
                        " beyond the kernel's tables");
  return io::kIostatBadData;
}

// The metafile on a unit of the pool; closed and the unit given back with the object.
class Metafile {
 public:
  explicit Metafile(std::string_view name, bool create) {
    io::mskget_lun(unit_);
    io::OpenSpec spec{.file = std::string(trimmed(name)),
                      .status = create ? io::FileStatus::Replace : io::FileStatus::Old,
                      .form = io::FileForm::Formatted,
                      .reports_write_failure = true};
    // A failed open is only remembered, for the caller to ask through open(). The unit is held in
    // either case and goes back to the pool on close.
    open_ = metafile_units().open(unit_, spec) == io::kIostatOk;
  }
  ~Metafile() { close(); }
  // Closes the file and gives the unit back: the unit table's status (a failed write shows here).
  int close() {
    // A second call finds unit 0 and does nothing, so the destructor is harmless after an explicit
    // close. Whoever needs the write status must call close() itself, as the destructor drops it.
    if (unit_ == 0) return io::kIostatOk;
    const int rc = metafile_units().close(unit_);
    io::mskfree_lun(unit_);
    unit_ = 0;
    return rc;
  }
  // A copy would give the same unit back twice.
  Metafile(const Metafile&) = delete;
  Metafile& operator=(const Metafile&) = delete;
  bool open() const { return open_; }
  int unit() const { return unit_; }

 private:
  int unit_ = 0;
  bool open_ = false;
};

// Copies records until the end of the input (or of the segment block, or a refusal).
CopyEnd copy_records(int in_unit, int out_unit, int device) {
  for (;;) {
    const CopyEnd end = g_copy_primitive(in_unit, out_unit, device);
    if (end != CopyEnd::Record) return end;
  }
}

// One segment block of a saved picture; false when the segment file cannot be opened.
bool save_segment(int unit, int number) {
  GrfState& g = grf_state();
  DirRecord segment;
  read_dir_record(number, segment);
  g_write_header(unit, segment);
  // The segment unit must be free at this point; g_save_metafile sees to that, and each call
  // closes the unit again before the next segment.
  if (open_segment_file(g.seg_unit, number, SegmentOpen::Old) != io::kIostatOk) {
    g_lib_error(kErrNoResources);
    return false;
  }
  copy_records(g.seg_unit, unit, kDevMetafileOut);
  g_write_end_segment(unit);
  metafile_units().close(g.seg_unit);
  return true;
}

// How loading a header or a block ended.
enum class Load { Done, EndOfFile, Refused, NoFile };

// Reads a header and takes a record number for it.
Load load_header(int unit, DirRecord& record, int max_count) {
  // The end of the file is told apart from a damaged header: it is flagged only when no further
  // name could be read.
  int end_of_file = 0;
  const int rc = g_read_header(unit, record, end_of_file);
  if (end_of_file != 0) return Load::EndOfFile;
  if (rc == io::kIostatOk) record.number = get_free_record();
  // The count is checked here because the loaders use it as a bound on the child slots; a picture
  // header that counts more than kMaxSegments segments is refused before any slot is filled. A
  // number of -1 means that the records have run out.
  if (rc != io::kIostatOk || record.count > max_count || record.number == -1) {
    g_lib_error(kErrIllegalFormat);
    return Load::Refused;
  }
  return Load::Done;
}

// One segment block of a loaded picture into a new segment file.
Load load_segment(int unit, DirRecord& picture, int slot) {
  GrfState& g = grf_state();
  DirRecord segment;
  // A segment has no child slots to overrun, so its count gets no upper limit.
  if (Load l = load_header(unit, segment, std::numeric_limits<int>::max()); l != Load::Done) return l;
  picture.children[static_cast<std::size_t>(slot)] = segment.number;
  write_dir_record(segment);
  if (open_segment_file(g.seg_unit, segment.number, SegmentOpen::New) != io::kIostatOk) {
    g_lib_error(kErrNoResources);
    return Load::NoFile;
  }
  const CopyEnd end = copy_records(unit, g.seg_unit, kDevMetafileIn);
  // Closed however the copy ended, so that the unit is free for the next segment.
  metafile_units().close(g.seg_unit);
  return end == CopyEnd::Refused ? Load::Refused : Load::Done;
}

Load load_pictures(int unit) {
  GrfState& g = grf_state();
  // Already held to kMaxPictures by load_header, so the slot index stays in range.
  const int pictures = g.root.count;
  for (int i = 0; i < pictures; ++i) {
    DirRecord picture;
    if (Load l = load_header(unit, picture, kMaxSegments); l != Load::Done) return l;
    g.root.children[static_cast<std::size_t>(i)] = picture.number;
    for (int j = 0; j < picture.count; ++j)
      if (Load l = load_segment(unit, picture, j); l != Load::Done) return l;
    // Written after its segments, because load_segment fills in the child numbers one by one.
    write_dir_record(picture);
  }
  return Load::Done;
}

}  // namespace

void g_write_header(int unit, const DirRecord& r) {
  // The name stands on a line of its own, then seven flags and the count. The flags have the order
  // of g_read_header, not that of the directory record, where the polygon flag precedes the text
  // flag; both functions must change together. Each block below is written only when its flag is
  // set, and the flag is what tells the reader to expect it.
  io::write_fmt(unit, "( 1H',A,1H',/,7(L1,1H ), I4)", doubled_apostrophes(r.name), r.visible,
                r.own_colours, r.window_override, r.viewport_override, r.lwidth_override,
                r.textattr_override, r.polygattr_override, r.count);
  if (r.own_colours) {
    // The colour count is the highest index and not the number of entries: a count of 3 writes
    // four values, slots 0 to 3.
    const int n = std::clamp(r.colour_count, 0, kMaxColourCount);
    io::write_fmt(unit, "(I4,/,16I4)", r.colour_count,
                  std::span<const std::int32_t>(r.colours.data(), static_cast<std::size_t>(n) + 1));
  }
  if (r.window_override) io::write_fmt(unit, "(4G15.6)", std::span<const float>(r.window));
  if (r.viewport_override) io::write_fmt(unit, "(4G15.6)", std::span<const float>(r.viewport));
  if (r.lwidth_override) io::write_fmt(unit, "(I8)", r.line_width);
  if (r.textattr_override)
    io::write_fmt(unit, "(2G15.6, 2I4)", r.text_width, r.text_height, r.hjust, r.vjust);
  if (r.polygattr_override) io::write_fmt(unit, "(4I4)", std::span<const std::int32_t>(r.polygattr));
}

int g_read_header(int unit, DirRecord& record, int& end_of_file) {
  end_of_file = 0;
  DirRecord r;
  std::string name;
  int rc = io::read_list(unit, io::text_ref(name, kNameLength));
  if (rc == io::kIostatEnd) {
    end_of_file = 1;
    return rc;
  }
  // Up to here the caller's record is untouched; later failures still hand over what was read so
  // far.
  if (rc != io::kIostatOk) return rc;
  r.name = std::string(trimmed(name));
  rc = io::read_list(unit, r.visible, r.own_colours, r.window_override, r.viewport_override,
                     r.lwidth_override, r.textattr_override, r.polygattr_override, r.count);
  // Only a negative count is refused here; the upper limit depends on the level and is left to
  // load_header. From here on each step runs only while the status is good, so the first failure
  // is the one returned.
  if (rc == io::kIostatOk && r.count < 0) rc = refuse("count", r.count);
  if (rc == io::kIostatOk && r.own_colours) {
    rc = io::read_list(unit, r.colour_count);
    // Checked before the table is read, as the count sets the length of the span that the read
    // fills.
    if (rc == io::kIostatOk && (r.colour_count < 0 || r.colour_count > kMaxColourCount))
      rc = refuse("colour count", r.colour_count);
    if (rc == io::kIostatOk)
      rc = io::read_list(unit, std::span<std::int32_t>(r.colours.data(), static_cast<std::size_t>(r.colour_count) + 1));
  }
  if (rc == io::kIostatOk && r.window_override) rc = io::read_list(unit, std::span<float>(r.window));
  if (rc == io::kIostatOk && r.viewport_override) rc = io::read_list(unit, std::span<float>(r.viewport));
  if (rc == io::kIostatOk && r.lwidth_override) rc = io::read_list(unit, r.line_width);
  if (rc == io::kIostatOk && r.textattr_override)
    rc = io::read_list(unit, r.text_width, r.text_height, r.hjust, r.vjust);
  if (rc == io::kIostatOk && r.polygattr_override) rc = io::read_list(unit, std::span<std::int32_t>(r.polygattr));
  if (rc == io::kIostatEnd) rc = io::kIostatBadData;  // the file ends inside the header
  record = r;
  return rc;
}

void g_save_metafile(std::string_view file_name, std::string_view picture_name) {
  GrfState& g = grf_state();
  // save_segment needs this unit for reading. The segment is not opened again afterwards.
  if (g.segment_open) {
    metafile_units().close(g.seg_unit);
    g.segment_open = false;
  }
  // A new file beside the target that takes its place when written whole, as the plot files.
  const std::string target(trimmed(file_name));
  io::FileReplacement replacement(target, ".rendering");
  // Clears away a file already standing under the temporary name, but not when the target itself
  // is to be written.
  if (!replacement.in_place()) std::remove(replacement.written().c_str());
  Metafile file(replacement.written(), true);
  if (!file.open()) {
    g_lib_error(kErrMetafileOpen, io::file_failure("cannot open metafile", target, metafile_units().last_error()));
    return;
  }
  std::vector<int> pictures;
  if (trimmed(picture_name) == kAllPictures) {
    for (int k = 0; k < kMaxPictures; ++k)
      if (int number = g.root.children[static_cast<std::size_t>(k)]; number > 0) pictures.push_back(number);
  } else if (pic_index(picture_name) != -2) {
    // pic_index has made the found record the current picture record, from which the number is
    // taken.
    pictures.push_back(g.picture.number);
  }
  // A copy, so that the live root keeps its count. The loader reads as many pictures as this
  // header says: saving one picture out of three must write 1.
  DirRecord root = g.root;
  root.count = static_cast<std::int32_t>(pictures.size());
  g_write_header(file.unit(), root);
  for (int number : pictures) {
    DirRecord picture;
    read_dir_record(number, picture);
    g_write_header(file.unit(), picture);
    // The order holds slots counted from 1, hence the - 1. Segments are written in drawing order
    // and loaded into slots from the first on: with three segments and the order 3, 1, 2, the one
    // from slot 3 comes back in slot 1. The picture's count must equal its number of used slots,
    // since the loader expects that many blocks.
    for (int slot : g.order) {
      const int child = picture.children[static_cast<std::size_t>(slot - 1)];
      // Leaving here skips the commit; save_segment has already reported the error.
      if (child > 0 && !save_segment(file.unit(), child)) return;
    }
  }
  std::string failure;
  // Closed before the commit, because a failed write may show only now, and then the new file must
  // not take the target's place.
  if (file.close() != io::kIostatOk)
    failure = io::file_failure("cannot write metafile", target, metafile_units().last_error());
  else
    failure = replacement.commit();
  if (!failure.empty()) g_lib_error(kErrMetafileOpen, failure);
}

void g_get_metafile(std::string_view file_name) {
  GrfState& g = grf_state();
  if (g.segment_open) {
    metafile_units().close(g.seg_unit);
    g.segment_open = false;
  }
  g.picture_current = false;
  // The old directory has the same file name as the one created below, so it is deleted first.
  if (g.dir_open) g_scratch_tmpfiles();
  Metafile file(file_name, false);
  if (!file.open()) {
    g_lib_error(kErrMetafileOpen);
    return;
  }
  if (open_headerfile(true) != io::kIostatOk) {
    g_lib_error(kErrHeaderfileOpen);
    return;
  }
  g.dir_open = true;
  g.record_free.fill(true);

  DirRecord root;
  // The first header read after all records were freed, so the root gets record 1, where g_init_f
  // expects it.
  Load result = load_header(file.unit(), root, kMaxPictures);
  if (result == Load::Done) {
    // load_pictures takes its count from the live root and stores the child numbers there, so the
    // root must be in place before the call.
    g.root = root;
    result = load_pictures(file.unit());
  }
  // load_header reports its own refusals and load_segment a file it cannot open; the end of the
  // file is reported only here.
  if (result == Load::EndOfFile) g_lib_error(kErrUnexpectedEof);
  if (result != Load::Done) return;
  // Written last, when the numbers of all pictures are known.
  write_dir_record(g.root);
  apply_attributes(Level::Root);
}

void g_metafile_directory(int& count, std::span<std::string> names, int length) {
  const GrfState& g = grf_state();
  std::vector<int> records;
  // Gathers the used slots in slot order; empty ones hold no positive number.
  for (int k = 0; k < kMaxPictures; ++k)
    if (int number = g.root.children[static_cast<std::size_t>(k)]; number > 0) records.push_back(number);
  list_record_names(records, count, names, length);
}

namespace {

// Sets the window or viewport override of a level's record and writes the record back.
void set_override(int mode, std::string_view name, bool override, const Window& values,
                  bool DirRecord::*flag, Window DirRecord::*field) {
  // The pointers to members let window and viewport share this code. Mode 0 is the root and
  // ignores the name, 1 a picture, 2 a segment; any other mode changes nothing.
  GrfState& g = grf_state();
  DirRecord* r = nullptr;
  if (mode == 0) {
    r = &g.root;
  } else if (mode == 1) {
    // The lookup also loads the record found into the state, and that copy is then changed and
    // written back.
    if (pic_index(name) == -2) {
      g_lib_error(kErrPictureNotFound);
      return;
    }
    r = &g.picture;
  } else if (mode == 2) {
    if (seg_index(name) == -2) {
      g_lib_error(kErrSegmentNotFound);
      return;
    }
    r = &g.segment;
  } else {
    return;
  }
  r->*flag = override;
  // Switching the override off leaves the old values in the record, behind a cleared flag.
  if (override) r->*field = values;
  write_dir_record(*r);
}

}  // namespace

void g_window_attr(int mode, std::string_view name, bool override, float xmin, float xmax,
                   float ymin, float ymax) {
  set_override(mode, name, override, {xmin, xmax, ymin, ymax}, &DirRecord::window_override,
               &DirRecord::window);
}

void g_viewport_attr(int mode, std::string_view name, bool override, float xmin, float xmax,
                     float ymin, float ymax) {
  // Only the record changes; set_override does not apply the new values to the drawing in
  // progress.
  set_override(mode, name, override, {xmin, xmax, ymin, ymax}, &DirRecord::viewport_override,
               &DirRecord::viewport);
}

}  // namespace quelm::grf
