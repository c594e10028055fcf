// The graphics parameters of the model picture.
#pragma once

namespace quelm::ui {

// `fem_graf_param`: the graphics parameters mask. Its mask is not part of this version: the
// call says so on the message line and changes nothing.
void fem_graf_param();

}  // namespace quelm::ui
