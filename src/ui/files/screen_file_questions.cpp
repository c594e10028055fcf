/*
 * Puts the file questions of the io layer on the screen: the file and title overrides forward
 * their arguments to one dialog each, and the answers come back through the same reference
 * parameters. The object holds no state of its own, and callers get it only as a pointer to the
 * interface.
 */
#include "ui/files/screen_file_questions.h"

#include "msk/mask_library.h"
#include "ui/files/file_dialogs.h"
#include "ui/files/file_select_menus.h"
#include "ui/files/title_input.h"

namespace quelm::ui {

namespace {

class ScreenFileQuestions : public io::FileQuestions {
 public:
  void select_input_file(std::string& path, std::string_view text_extension,
                         std::string_view binary_extension, int kind, int form, int& open_mode,
                         int ask, int& status) override {
    file_select_menu1(path, text_extension, binary_extension, kind, form, open_mode, ask, status);
  }
  void name_output_file(std::string& path, std::string_view extension, int& status) override {
    file_save_dialog2(path, extension, status);
  }
  void name_output_file(std::string& path, std::string_view text_extension,
                        std::string_view binary_extension, int kind, int form, int& open_mode,
                        int ask, int& status) override {
    file_save_dialog(path, text_extension, binary_extension, kind, form, open_mode, ask, status);
  }
  // Mode 1 opens the title mask and afterwards restores the mask that was on the screen, so the
  // question can come up during any dialog.
  void ask_model_title(std::string& title) override { input_title(1, title); }
  bool input_log_active() override {
    int writing = 0, replaying = 0, unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, unit, count);
    return writing != 0 || replaying != 0;
  }
};

}  // namespace

std::unique_ptr<io::FileQuestions> make_screen_file_questions() {
  return std::make_unique<ScreenFileQuestions>();
}

}  // namespace quelm::ui
