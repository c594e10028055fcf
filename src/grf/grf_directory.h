// Pictures and segments of the graphics kernel: the directory file of fixed-length records
// (one root, one per picture, one per segment, linked by record numbers), one scratch file of
// primitive records per segment, the start and end of the library, the picture and segment
// operations, the attribute overrides of each level and the kernel's error reporter.
//
// Failures are reported through `g_lib_error` and the operation returns with nothing changed.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "grf/grf_state.h"

namespace quelm::grf {

// Error numbers of g_lib_error.
inline constexpr int kErrNoPicture = 1;
inline constexpr int kErrSegmentExists = 2;
inline constexpr int kErrPictureExists = 3;
inline constexpr int kErrMetafileOpen = 4;
inline constexpr int kErrHeaderfileOpen = 5;  // silent
inline constexpr int kErrNoResources = 6;
inline constexpr int kErrMaxBlocks = 7;
inline constexpr int kErrMaxSegments = 8;
inline constexpr int kErrMaxPictures = 9;
inline constexpr int kErrMaxEdges = 10;
inline constexpr int kErrSegmentNotFound = 11;
inline constexpr int kErrPictureNotFound = 12;
inline constexpr int kErrUnexpectedEof = 13;
inline constexpr int kErrUnknownOutput = 16;
inline constexpr int kErrOutputOpen = 17;
inline constexpr int kErrUnknownTag = 18;
inline constexpr int kErrIllegalFormat = 20;
inline constexpr int kErrUnknownPaper = 21;

// The text of error n as shown: "G_LIB:" and its 60-character text (66 characters), "G_LIB:
// undefined error." for a number outside 1..21, and nothing for the silent numbers 5 and 15.
std::string g_lib_error_text(int n);
// Shows the text of error n on the message line (standard error in a run without screen) and
// counts it in `lib_errors`, keeping n as `last_lib_error`.
void g_lib_error(int n);
// The same with what the number alone cannot say (the file and the system's reason), shown as
// "G_LIB:" and the detail, and kept as `last_lib_detail`.
void g_lib_error(int n, std::string_view detail);

// Library start and end.
// Starts the library on the directory file named by the prefix; with restore set an existing
// directory and its pictures are taken over, otherwise they are deleted and a new one made.
void g_init_f(int restore, std::string_view base_name, std::string_view prefix);
// Discards the directory and every segment file and gives both units back.
void g_close_library();
// In a copy of the process (a worker made by fork) the library's files are the parent's: the
// copy lets go of them without a read, write or removal, and opens a directory of its own on
// `file` with a picture and an open segment of the names it had, so that what the copy draws
// goes there and the parent's pictures stay as the parent keeps them. The drawing attributes
// stay as they are. With `file` empty, or without a library open, none is opened.
void g_restart_library_in_copy(std::string_view file);
// Opens the graphics window and returns its aspect ratio; applies the root's overrides.
void g_open_window(float& aspect);
// Frees the records of the pictures and of the root and deletes the directory file.
void g_scratch_tmpfiles();

// Pictures.
void g_create_picture(std::string_view name);
void g_close_picture();
// The picture's slot 1..10 among the root's slots, or -2; its record becomes the current
// picture record.
int pic_index(std::string_view name);
// Makes the named picture current, so that the segment operations and `g_draw_picture` act on
// it: nothing when its name (80 characters) is that of the current picture; a name that is not
// in the directory is reported as error 12 ("picture not found.") and the current picture, or
// none, stays.
void g_set_picture(std::string_view name);
// The same (the older name of the operation).
void g_open_picture(std::string_view name);
void g_delete_picture(std::string_view name);
// Replays every visible segment of the current picture in drawing order.
void g_draw_picture(int restore);
// The names of the current picture's segments in drawing order, each cut or blank-padded to
// `length` (0: nothing stored). `count` is the capacity on entry (the walk stops when that many
// are found) and the number found on return; no name is stored beyond `names`.
void g_picture_directory(int& count, std::span<std::string> names, int length);

// Segments of the current picture.
// Opens the named segment: a new one empty, an existing one for appending, made visible again.
void g_create_segment(std::string_view name);
void g_close_segment();
// The segment's slot 1..25, or -2; its record becomes the current segment record.
int seg_index(std::string_view name);
bool g_segment_exists(std::string_view name);
void g_delete_segment(std::string_view name);
void g_set_visibility(std::string_view name, bool visible);
void g_segment_to_top(std::string_view name);
void g_reset_order();

// Scratch files and records.
enum class SegmentOpen { New, Append, Old };
// Opens the file of the segment with this record number on the unit; returns the IOSTAT.
int open_segment_file(int unit, int record, SegmentOpen how);
// Opens the directory file, new or old; returns the IOSTAT.
int open_headerfile(bool create);
// Deletes the scratch file of the segment with this record number through the segment unit;
// returns the IOSTAT of opening it.
int delete_segment_file(int record);
// The name of a segment's scratch file.
std::string segment_file_name(int record);
// The lowest free record number, now taken, or -1; and giving one back.
int get_free_record();
void free_record(int record);
// Directory records at their record number; reading returns the IOSTAT.
int read_dir_record(int number, DirRecord& record);
void write_dir_record(const DirRecord& record);
// Stores the names of the records, in the order given, into `names`, each cut or blank-padded
// to `length` (0: nothing stored), never beyond the array. `count` is the capacity on entry
// (0 or less: no limit) and the number of names on return.
void list_record_names(std::span<const int> records, int& count, std::span<std::string> names, int length);
// The record as the 356 bytes of the directory file, and back.
std::string encode_dir_record(const DirRecord& record);
DirRecord decode_dir_record(std::string_view bytes);

// Attribute overrides of a level.
void apply_attributes(Level level);
void restore_attributes(Level level);
// The record of a level held in memory.
DirRecord& level_record(Level level);
// Whether the segment, its picture or the root overrides the attribute.
enum class Override { Window, Viewport, LineWidth, TextAttr, PolygAttr };
bool any_level_overrides(Override what);

}  // namespace quelm::grf
