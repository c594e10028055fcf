// The picture file of the graphics kernel: the directory file NAME.GRX (with its segment files
// beside it) on which the kernel keeps the pictures of a run, and the end of graphics output.
#pragma once

#include <string_view>

namespace quelm::model {

// The picture of the model drawing; the hardcopy's metafile display gives it back under the
// AC name after an AC field solution.
inline constexpr std::string_view kModelPicture = "QUELM-DC";
inline constexpr std::string_view kModelPictureAc = "QUELM-AC";

// Starts the kernel on the picture file of the path's name with the extension GRX: ends the
// graphics output of an earlier picture file first, creates the picture "QUELM-DC", sets the
// model view window and the viewport (x -1 .. 2 aspect - 1, y -1 .. 1) and opens the scratch
// segment. The window-open flag is set and the inset view is off. The picture file and its
// segment files are work files of the run: they go into the run's scratch folder (beside the
// path only when there is no such folder), never among the user's files.
void open_grx_file(std::string_view path);
// 1 while the graphics window or a picture file is open, else 0.
int get_grx_flag();
// Whether the kernel holds a current picture that drawings are recorded into.
bool picture_file_open();
// Ends graphics output: closes the open segment and picture, removes the picture file and its
// segment files and clears the window-open flag.
void close_graphics();

}  // namespace quelm::model
