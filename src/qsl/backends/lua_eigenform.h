// Deformed-mesh pictures: the mechanical mesh with every node moved by a scaled displacement,
// coloured by the displacement; the eigenform picture of one mode with its frequency, and the
// eigenform movie (25 phases through one period, joined by ImageMagick's `convert`).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::qsl {

// `deform_scale_auto`: the scale that draws the largest displacement as 5 % of the largest
// node radius (10 without displacement).
float deform_scale_auto();
// `draw_deformed_mesh`: mode 1 colours "Displacement [mm]" with the range in metres (on when
// min < max), any other mode "Displacement" with an automatic range; fewer than 2 listed
// elements mean all.
void draw_deformed_mesh(int mode, float scale, const std::vector<std::int32_t>& elements,
                        float min, float max);
// The 30-character frequency text: "Eigenfrequenz = " F9.1 " Hz", or " !!! negativer Eigenwert !!!"
// for f <= 0.
std::string eigenfrequency_text(float frequency);
// `draw_eigenvector_raw`: the deformed mesh and the frequency text.
void draw_eigenvector_raw(float scale, float frequency);
// `draw_eigenform_mode` and `lua_draw_eigenform` (command `draw_eigenform`): the picture file
// is written also when the mode could not be drawn (it then holds the picture shown before;
// the drawing's status and reason are returned); a picture file not written returns
// save_named_picture's status and reason.
int draw_eigenform_mode(int mode, std::string& message);
int lua_draw_eigenform(int mode, const std::string& file, std::string& message);
// The frame delay of the movie in 1/100 s: trunc(100 / ln f) above 1 Hz... 20 at or below.
int movie_frame_delay(float frequency);
// `make_movie_eigenform` (command `movie_of_eigenform`): the name is cut to 30 characters.
// 1 "ImageMagick not found" (the frames stay).
int make_movie_eigenform(int mode, const std::string& file, std::string& message);

}  // namespace quelm::qsl
