#include "ui/graphics_param.h"

#include "base/messages.h"

namespace quelm::ui {

void fem_graf_param() { write_mess(" Graphics parameters are not available in this version"); }

}  // namespace quelm::ui
