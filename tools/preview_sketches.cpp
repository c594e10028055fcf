// Draws the preview of every row of the template preview table and writes each as an SVG file
// into the folder given as the only argument, for review: a sketch as the graphics window would
// show it (black outline, blue dimensions, red parameter names, a blue title), a picture row as
// its stored picture, a row without a preview as a note. Run by hand; not a test.
//
//   ninja -C build/test preview_sketches && build/test/tools/preview_sketches /tmp/previews
#include <cstdio>
#include <fstream>
#include <string>

#include "preview_svg.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: preview_sketches <folder>\n");
    return 2;
  }
  using namespace quelm;
  const std::string folder = argv[1];
  int written = 0;
  for (const model::previews::PreviewRow& row : model::previews::preview_table()) {
    std::ofstream(folder + "/" + tools::file_name(row.name)) << tools::preview_svg(row);
    ++written;
  }
  std::printf("%d previews written to %s\n", written, folder.c_str());
  return 0;
}
