// Pictures and their segments: creating, finding, listing, ordering and deleting them, and the
// redraw of a picture from its segment files.
#include <algorithm>
#include <numeric>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "grf/grf_records.h"
#include "grf/grf_state.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"

namespace quelm::grf {

namespace {

// A name as the directory keeps it: cut to 80 characters, without trailing blanks.
std::string dir_name(std::string_view name) { return std::string(trimmed(first_chars(name, kNameLength))); }

// The first slot among the first `slots` children that holds -1, or -1.
int free_slot(const DirRecord& r, int slots) {
  // A deleted child leaves -1 behind, so the lowest gap is filled again before later slots:
  // children 5, -1, 7 give index 1. The result counts from 0, unlike that of find_child.
  for (int k = 0; k < slots; ++k)
    if (r.children[static_cast<std::size_t>(k)] == -1) return k;
  return -1;
}

// The slot (1-based) among the first `slots` children whose record has the name, read into
// `found`, or -2.
int find_child(const DirRecord& parent, int slots, std::string_view name, DirRecord& found) {
  // The name is brought to its stored form first, so one with trailing blanks or more than 80
  // characters still matches.
  const std::string key = dir_name(name);
  for (int k = 0; k < slots; ++k) {
    const int number = parent.children[static_cast<std::size_t>(k)];
    if (number <= 0) continue;
    DirRecord r;
    // A child whose record cannot be read counts as not found, and the search goes on.
    if (read_dir_record(number, r) != io::kIostatOk) continue;
    if (r.name == key) {
      // `found` is written on a match alone, so a failed search leaves the caller's picture or
      // segment as it was.
      found = r;
      return k + 1;
    }
  }
  return -2;
}

}  // namespace

// A hit also loads the picture into g.picture, even when the caller just wants to know whether it
// exists.
int pic_index(std::string_view name) {
  GrfState& g = grf_state();
  return find_child(g.root, kMaxPictures, name, g.picture);
}

// Searches the children of the picture in g.picture and loads a hit into g.segment, so a caller
// that still needs the old segment must save it first.
int seg_index(std::string_view name) {
  GrfState& g = grf_state();
  return find_child(g.picture, kMaxSegments, name, g.segment);
}

bool g_segment_exists(std::string_view name) { return seg_index(name) != -2; }

// The order table holds slots counted from 1 in drawing order; resetting it draws slot 1 first and
// the highest slot last, on top.
void g_reset_order() { std::iota(grf_state().order.begin(), grf_state().order.end(), 1); }

void g_create_picture(std::string_view name) {
  GrfState& g = grf_state();
  // The open segment belongs to the picture held now, so it is closed before pic_index or the new
  // record can replace g.picture.
  if (g.segment_open) g_close_segment();
  if (pic_index(name) != -2) {
    g_lib_error(kErrPictureExists);
    return;
  }
  const int number = get_free_record();
  if (number == -1) {
    g_lib_error(kErrMaxBlocks);
    return;
  }
  const int slot = free_slot(g.root, kMaxPictures);
  if (slot == -1) {
    g_lib_error(kErrMaxPictures);
    // The record number was taken before the slot was known, so it goes back when the root has no
    // room.
    free_record(number);
    return;
  }
  g_reset_order();
  g.picture = DirRecord{};
  g.picture.number = number;
  g.picture.name = dir_name(name);
  // The picture's record is written before the root record that refers to its number.
  write_dir_record(g.picture);
  g.root.children[static_cast<std::size_t>(slot)] = number;
  ++g.root.count;
  write_dir_record(g.root);
  g.picture_current = true;
  gd_clear();
  apply_attributes(Level::Picture);
}

void g_close_picture() {
  GrfState& g = grf_state();
  if (!g.picture_current) return;
  // Segment attributes are undone before those of the picture, the inner level first. Without an
  // open segment this call does nothing.
  g_close_segment();
  g.picture_current = false;
  restore_attributes(Level::Picture);
}

void g_open_picture(std::string_view name) { g_set_picture(name); }

void g_set_picture(std::string_view name) {
  GrfState& g = grf_state();
  // A picture that is already current is kept as it stands, without reading its record again.
  if (g.picture_current && g.picture.name == dir_name(name)) return;
  if (pic_index(name) == -2) {
    g_lib_error(kErrPictureNotFound);
    return;
  }
  g.picture_current = true;
}

void g_delete_picture(std::string_view name) {
  GrfState& g = grf_state();
  const int slot = pic_index(name);
  if (slot == -2) {
    g_lib_error(kErrPictureNotFound);
    return;
  }
  for (std::int32_t child : g.picture.children) {
    if (child <= 0) continue;
    free_record(child);
    if (delete_segment_file(child) != io::kIostatOk) {
      g_lib_error(kErrNoResources);
      return;
    }
  }
  free_record(g.picture.number);
  g.root.children[static_cast<std::size_t>(slot - 1)] = -1;
  --g.root.count;
  write_dir_record(g.root);
}

void g_draw_picture(int restore) {
  GrfState& g = grf_state();
  // The replay opens the segment files on the same unit, and with a segment still open the
  // replayed primitives would be recorded a second time.
  if (g.segment_open) g_close_segment();
  apply_attributes(Level::Picture);
  for (int slot : g.order) {
    const int number = g.picture.children[static_cast<std::size_t>(slot - 1)];
    if (number <= 0) continue;
    if (read_dir_record(number, g.segment) != io::kIostatOk) continue;
    // Each segment restores the attributes it changed, so the next one starts from those of the
    // picture. g.segment is left holding the last record read.
    if (g.segment.visible) g_drwseg(1);
  }
  if (restore != 0) restore_attributes(Level::Picture);
}

void g_picture_directory(int& count, std::span<std::string> names, int length) {
  GrfState& g = grf_state();
  if (!g.picture_current) {
    g_lib_error(kErrNoPicture);
    count = 0;
    return;
  }
  // Names are listed in drawing order, not in slot order, so g_segment_to_top changes the listing
  // too.
  std::vector<int> records;
  for (int slot : g.order) {
    const int number = g.picture.children[static_cast<std::size_t>(slot - 1)];
    if (number > 0) records.push_back(number);
  }
  list_record_names(records, count, names, length);
}

void g_create_segment(std::string_view name) {
  GrfState& g = grf_state();
  if (!g.picture_current) {
    g_lib_error(kErrNoPicture);
    return;
  }
  const bool fresh = seg_index(name) == -2;
  // For an existing segment this is the number seg_index has just loaded; a fresh segment gets its
  // own below.
  int number = g.segment.number;
  int slot = -1;
  if (fresh) {
    number = get_free_record();
    if (number == -1) {
      g_lib_error(kErrMaxBlocks);
      return;
    }
    slot = free_slot(g.picture, kMaxSegments);
    if (slot == -1) {
      g_lib_error(kErrMaxSegments);
      free_record(number);
      return;
    }
  }
  // The file is opened before the directory is touched, so after a failure only the fresh record
  // number has to be given back.
  if (open_segment_file(g.seg_unit, number, fresh ? SegmentOpen::New : SegmentOpen::Append) !=
      io::kIostatOk) {
    g_lib_error(kErrNoResources);
    if (fresh) free_record(number);
    return;
  }
  g.segment_open = true;
  if (!fresh) {
    // A segment opened again is shown again, with what it held and what is appended.
    if (!g.segment.visible) {
      g.segment.visible = true;
      write_dir_record(g.segment);
    }
    return;
  }
  // This slot comes from free_slot and counts from 0, so no 1 is subtracted here.
  g.picture.children[static_cast<std::size_t>(slot)] = number;
  ++g.picture.count;
  write_dir_record(g.picture);
  g.segment = DirRecord{};
  g.segment.number = number;
  g.segment.name = dir_name(name);
  write_dir_record(g.segment);
}

void g_close_segment() {
  GrfState& g = grf_state();
  if (!g.segment_open) return;
  restore_attributes(Level::Segment);
  state().io.units->close(g.seg_unit);
  g.segment_open = false;
}

void g_delete_segment(std::string_view name) {
  GrfState& g = grf_state();
  // Taken before seg_index, which overwrites g.segment. With nothing open it is 0, which matches
  // no child, as their numbers are positive.
  const int open_number = g.segment_open ? g.segment.number : 0;
  const int slot = seg_index(name);
  if (slot == -2) {
    g_lib_error(kErrSegmentNotFound);
    return;
  }
  const int number = g.picture.children[static_cast<std::size_t>(slot - 1)];
  // The open segment is closed before its file goes; any other keeps its connection only
  // until the segment unit is used here.
  if (number == open_number) g_close_segment();
  if (delete_segment_file(number) != io::kIostatOk) {
    g_lib_error(kErrNoResources);
    return;
  }
  free_record(number);
  g.picture.children[static_cast<std::size_t>(slot - 1)] = -1;
  --g.picture.count;
  write_dir_record(g.picture);
}

void g_set_visibility(std::string_view name, bool visible) {
  GrfState& g = grf_state();
  if (seg_index(name) == -2) {
    g_lib_error(kErrSegmentNotFound);
    return;
  }
  // seg_index has loaded the record, so the flag is changed there and saved. The screen keeps its
  // contents until the picture is drawn again.
  g.segment.visible = visible;
  write_dir_record(g.segment);
}

void g_segment_to_top(std::string_view name) {
  GrfState& g = grf_state();
  const int slot = seg_index(name);
  if (slot == -2) {
    g_lib_error(kErrSegmentNotFound);
    return;
  }
  auto it = std::find(g.order.begin(), g.order.end(), slot);
  // The slot moves to the end, where it is drawn last, and the others keep their sequence: order 1
  // 2 3 4 with slot 2 becomes 1 3 4 2. The directory records are not touched.
  if (it != g.order.end()) std::rotate(it, it + 1, g.order.end());
}

}  // namespace quelm::grf
