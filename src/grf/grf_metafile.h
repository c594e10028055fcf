// The metafile: the program's own plot file, a formatted text file holding the root header,
// then per picture its header and its segment blocks (a header, the primitive records in the
// formatted form, the end record 99). Saving writes one picture or all; loading replaces every
// picture, segment and directory record of the kernel.
//
// A header (`metafile_header`) carries the fields of a directory record but its number and
// child records:
//   '<name>'                                  ( 1H',A,1H',/,7(L1,1H ), I4)
//   visible own-colours window viewport line-width text-attr polygon-attr  count
//   [colour count / entries 0..count, 16 a line]  (I4,/,16I4)   only with own colours
//   [window] (4G15.6)  [viewport] (4G15.6)  [line width] (I8)
//   [text width, height, hjust, vjust] (2G15.6, 2I4)  [polygon attributes] (4I4)
// each bracketed line only when its flag is set, in this order.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "grf/grf_state.h"

namespace quelm::grf {

// Writes the header of the record (name, flags, count and the overridden values).
void g_write_header(int unit, const DirRecord& record);
// Reads a header list-directed into `record` (number 0, every child slot free). end_of_file is
// 1 when the file ends before the name line. A count or colour count beyond the kernel's
// tables is refused as bad data. Returns the IOSTAT.
int g_read_header(int unit, DirRecord& record, int& end_of_file);

// Saves the named picture, or every picture for "ALL".
void g_save_metafile(std::string_view file_name, std::string_view picture_name);
// Loads a metafile in place of every picture of the kernel.
void g_get_metafile(std::string_view file_name);
// The names of the pictures held, cut or blank-padded to `length`; count is the capacity on
// entry (0 or less: no limit) and the number stored on return; nothing beyond `names`.
void g_metafile_directory(int& count, std::span<std::string> names, int length);

// Window and viewport overrides of the root (mode 0), the named picture (1) or the named
// segment of the current picture (2); the values are stored only when override is set.
void g_window_attr(int mode, std::string_view name, bool override, float xmin, float xmax,
                   float ymin, float ymax);
void g_viewport_attr(int mode, std::string_view name, bool override, float xmin, float xmax,
                     float ymin, float ymax);

}  // namespace quelm::grf
