// The file questions of the lower layers (io/files/file_questions.h) put on the mask screen: the
// file selection menu, the output-file dialogs, the title mask and the input log's state. The
// construction of the program state installs it (app/program_state_setup.cpp). Each dialog
// answers for itself where nobody can: a run without a screen gets what the sink of io's own
// class gives.
#pragma once

#include <memory>

#include "io/files/file_questions.h"

namespace quelm::ui {

std::unique_ptr<io::FileQuestions> make_screen_file_questions();

}  // namespace quelm::ui
