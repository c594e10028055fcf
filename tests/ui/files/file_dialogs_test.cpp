// The file dialogs with a keyboard: the pick box, the windowed text fields, the model-file
// list and the file selection menus, on a fake terminal, over files in a scratch folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "msk/mask_front.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "msk/input_log.h"
#include "msk/msk_state.h"
#include "ui/files/file_pick_box.h"
#include "ui/files/file_select_menus.h"
#include "ui/files/model_file_list.h"
#include "msk/text_field_editors.h"
#include "msk/mask_library.h"
#include "platform/console_screen.h"
#include "qsl/runtime/qsl_state.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::io {
namespace file_dialogs_test {
namespace {

// Plays typed keys into the file dialogs and checks the status, name, path and mode they return,
// along with the text they put on the screen. A test first queues all its keys on the fake
// terminal and then calls the dialog, which reads them in order, so the key strings have to match
// the items and questions exactly. The files offered are real ones in a scratch folder that is
// stored as the directory of the file kind under test. Two tests also run the pick through the
// input log, once recording and once replaying.
constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";

using quelm::test::screen_row;

std::string repeat(const char* key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

class FileDialogs : public testing::Test {
 protected:
  // The fake terminal is installed before the first mask is opened, so that the mask is already
  // drawn on it. Only the directories of model files are set here; tests of other kinds store
  // their own.
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
    folder = dir.path().string() + "/";
    set_dirs(kKindModel, folder, folder, 1);
  }
  // One form serves for input and output. With form 1 the model lists below offer I7 files, with
  // form 2 I7A files.
  static void set_dirs(int kind, std::string in, std::string out, std::int32_t form) {
    std::int32_t out_form = form;
    file_dirs(kDirsStore, kind, in, out, form, out_form);
  }
  // The content is a dummy, since the dialogs under test go by names alone.
  void files(std::initializer_list<std::string> names) {
    for (const std::string& n : names) quelm::test::write_file(folder + n, "x");
  }
  // Searches all output since the last clear, not the present screen: a text that was overwritten
  // is still found. A test that repeats a dialog has to clear the output first to judge one run.
  bool shown(std::string_view text) const { return term->output.find(text) != std::string::npos; }

  quelm::test::ScratchDir dir;
  std::string folder;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

// Counting from 1 makes the number in a name equal to the position the pick box returns for it.
std::vector<std::string> numbered(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) names.push_back("name" + std::to_string(i));
  return names;
}

TEST_F(FileDialogs, PickBoxPagesBySevenNames) {
  struct Case {
    int count;
    std::string keys;
    int status;
    int picked;
  };
  // The light starts on UP, followed by FILE1 to FILE7 and DOWN, and a step up from UP wraps round
  // to DOWN. The position returned is 7 * (page - 1) + entry, with UP as 0 and DOWN as 8: FILE2 on
  // page 3 gives 14 + 2 = 16. With 8 names FILE2 on page 2 gives 7 + 2 = 9, which has no name, so
  // the status is 1.
  const Case cases[] = {
      {7, repeat(kDown, 3) + "\r", 0, 3},                                // FILE3 on the first page
      {7, "\r", 1, 0},                                                   // UP " => exit" on page 1
      {7, repeat(kUp, 1) + "\r", 1, 8},                                  // DOWN " => exit"
      {8, repeat(kUp, 1) + "\r" + repeat(kDown, 2) + "\r", 0, 8},        // page 2 starts on DOWN
      {20, std::string(kUp) + "\r\r" + repeat(kDown, 3) + "\r", 0, 16},  // page 3, FILE2
      {8, std::string(kUp) + "\r" + repeat(kDown, 3) + "\r", 1, 9},      // an empty entry leaves
  };
  for (const Case& c : cases) {
    term->type(c.keys);
    int picked = 0, status = -1;
    std::string name;
    ui::name_list_select(numbered(c.count), ui::kMaxListedNames, "title", picked, name, status);
    EXPECT_EQ(status, c.status) << c.count << " " << c.picked;
    EXPECT_EQ(picked, c.picked) << c.count;
    // The name is trimmed before comparing, so padding does not matter; without a pick it must be
    // empty.
    if (c.status == 0)
      EXPECT_EQ(trimmed(name), "name" + std::to_string(c.picked));
    else
      EXPECT_EQ(name, "");
  }
}

TEST_F(FileDialogs, PickBoxTextsAndTheMaskAfterIt) {
  // The first pair of keys goes to page 2, where the light stands on DOWN; one step up is FILE7,
  // empty with 8 names, and taking it leaves the box.
  term->type(std::string(kUp) + "\r" + kUp + "\r");
  int picked = 0, status = -1;
  std::string name;
  ui::name_list_select(numbered(8), ui::kMaxListedNames, "    *** SELECT FILE BOX ***", picked, name,
                   status);
  EXPECT_TRUE(shown("*** SELECT FILE BOX ***"));
  EXPECT_TRUE(shown(" => go down"));
  EXPECT_TRUE(shown(" => go up"));
  EXPECT_NE(screen_row(21).find("File:"), std::string::npos) << "the main mask again";
}

TEST_F(FileDialogs, PickBoxWithNothingToPick) {
  term->type("\r");
  int picked = 0, status = -1;
  std::string name;
  ui::name_list_select({}, ui::kMaxListedNames, "t", picked, name, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(shown(" No names for selecting !"));
}

TEST_F(FileDialogs, FileListOffersTheFilesOfTheInputFormOnly) {
  // The second entry is b although b was created first, so the list is sorted. A file that is only
  // an extension must not be listed: its empty name would sort first and move a to the second
  // place.
  files({"b.I7", "a.I7", "c.I7A", ".I7", "d.txt"});
  term->type(repeat(kDown, 2) + "\r");
  std::string name, path;
  int status = -1;
  ui::file_list_select(kKindModel, "I7A", "I7", name, path, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(name, "b");
  EXPECT_EQ(path, folder + "b.I7");

  // Form 2 switches to the first of the two extensions, and c becomes the only entry, one step
  // below UP.
  set_dirs(kKindModel, folder, folder, 2);
  term->type(repeat(kDown, 1) + "\r");
  ui::file_list_select(kKindModel, "I7A", "I7", name, path, status);
  EXPECT_EQ(path, folder + "c.I7A");
}

// A name longer than the box's 40 characters is shown cut but picked whole: its file is found.
TEST_F(FileDialogs, FileListReturnsALongNameWhole) {
  const std::string long_name = std::string(40, 'm') + "_rotor";
  files({long_name + ".I7"});
  term->type(std::string(kDown) + "\r");
  std::string name, path;
  int status = -1;
  ui::file_list_select(kKindModel, "I7A", "I7", name, path, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(name, long_name);
  EXPECT_EQ(path, folder + long_name + ".I7");
  EXPECT_FALSE(shown("_rotor")) << "the box shows 40 characters";
}

// Seven names fit one page: DOWN leaves the box ("=> exit"), it never goes down; eight do not.
TEST_F(FileDialogs, PickBoxGoesDownOnlyWhenMoreNamesFollow) {
  for (int count : {7, 8}) {
    // The terminal is shared by both rounds, so the output is cleared to judge each one alone.
    term->output.clear();
    term->type("\r");  // UP of the first page leaves
    int picked = 0, status = -1;
    std::string name;
    ui::name_list_select(numbered(count), ui::kMaxListedNames, "title", picked, name, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(shown(" => go down"), count == 8) << count;
  }
}

TEST_F(FileDialogs, FileListWithoutFiles) {
  term->type("\r");
  // The name starts filled to show that a list without files empties it.
  std::string name = "x", path;
  int status = -1;
  ui::file_list_select(kKindModel, "I7A", "I7", name, path, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(name, "");
  EXPECT_TRUE(shown(" No files found !"));
}

// The log keeps the name of the file picked ("%%FILE <name>" after the pick), so that a log
// played back takes the file it was recorded on and, where that is missing, says which it needs.
TEST_F(FileDialogs, TheLogKeepsTheNameOfTheFilePicked) {
  files({"a.I7", "b.I7"});
  msk::MskState& m = *state().msk.masks;
  m.log_dir = folder;
  // Answers the question for the log's name that mskopen_wlog asks; the log is then pick.MLO in
  // log_dir.
  term->type("pick\r");
  msk::mskopen_wlog();
  ASSERT_TRUE(m.log_writing);
  term->type(repeat(kDown, 2) + "\r");
  std::string name, path;
  int status = -1;
  ui::file_list_select(kKindModel, "I7A", "I7", name, path, status);
  // The log is closed before it is read, so that all its records are in the file.
  msk::mskclose_wlog();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(name, "b");
  const std::string log = quelm::test::read_file(folder + "pick.MLO");
  // The menu record counts UP as item 1, so b, the second file, is item 3.
  EXPECT_NE(log.find("MENUE:  3 <RETURN> \n%%FILE b\n"), std::string::npos) << log;
}

TEST_F(FileDialogs, APlayedBackLogTakesTheFileItRecordedOrSaysWhichItNeeds) {
  struct Case {
    std::vector<std::string> files;
    const char* record;  // the record after the pick, "" for a log without it
    int status;
    const char* name;     // the file taken
    const char* said;     // the start of the refusal, "" for none
    int line;             // the line it names
  } cases[] = {
      {{"a.I7", "c.I7"}, "%%FILE c\n", 0, "c", "", 0},
      // A log of before, without the name: its place is taken where it cannot name another
      // file, and refused where it can.
      {{"a.I7"}, "", 0, "a", "", 0},
      {{"a.I7", "c.I7"}, "", 1, "", "the log picks a file of ", 3},
      {{"a.I7"}, "%%FILE c\n", 1, "", "the log needs the file ", 4},
      {{}, "%%FILE c\n", 1, "", "the log needs the file ", 2},
      {{}, "", 1, "", "the log picks a file ", 2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(n));
    // A folder of its own keeps the files of earlier cases out of the list. The number is raised
    // here, after the trace took it, so trace 0 belongs to folder case1.
    const std::string sub = folder + "case" + std::to_string(++n) + "/";
    std::filesystem::create_directory(sub);
    for (const std::string& f : c.files) quelm::test::write_file(sub + f, "x");
    set_dirs(kKindModel, sub, sub, 1);
    // The record for item 8 after the pick leaves the log something to play, so that a successful
    // pick can be seen to keep the replay running.
    quelm::test::write_file(sub + "play.MLO", "MFMENU  1 22  1 80\nMFSELSTR  8 20  2 47\n"
                                              "  . MENUE:  2 <RETURN> \n" +
                                                  std::string(c.record) + "  MENUE:  8 <RETURN> \n");
    term->output.clear();
    term->type("\r\r");  // the keys that take the messages off the message line
    msk::mskopen_rlog_file(sub + "play.MLO");
    ASSERT_TRUE(state().msk.masks->log_replaying);
    std::string name, path;
    int status = -1;
    ui::file_list_select(kKindModel, "I7A", "I7", name, path, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(name, c.name);
    if (*c.said == '\0') {
      EXPECT_TRUE(state().msk.masks->log_replaying) << "the replay goes on";
      EXPECT_FALSE(shown("Error on line")) << term->output;
    } else {
      EXPECT_FALSE(state().msk.masks->log_replaying) << "the replay ends";
      EXPECT_TRUE(shown("Error on line:  " + std::to_string(c.line) + ": " + c.said))
          << term->output;
    }
    // A successful case leaves the replay active; it has to be closed before the next log is
    // opened.
    msk::mskclose_rlog();
  }
}

TEST_F(FileDialogs, ModelFileListComparesFortyCharacters) {
  std::string long_name(45, 'm');
  files({"rotor.I7", long_name + ".I7", "other.I7A"});
  std::vector<std::string> names;
  // The result tells whether the name is taken, and the list is filled as well. It has two entries
  // because other.I7A does not belong to form 1.
  EXPECT_TRUE(ui::list_model_files("rotor", names));
  EXPECT_EQ(names.size(), 2u);
  EXPECT_FALSE(ui::list_model_files("other", names));
  EXPECT_TRUE(ui::list_model_files(std::string(40, 'm') + "different", names))
      << "only 40 characters count";
}

TEST_F(FileDialogs, ModelFileListChecksANameBeyondTheListByItsFile) {
  // The files run from m000 to m204 while the list stops at 200 names, so m204 can only be found
  // by looking for the file itself.
  for (int i = 0; i < 205; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "m%03d.I7", i);
    files({name});
  }
  std::vector<std::string> names;
  EXPECT_TRUE(ui::list_model_files("m204", names)) << "the 205th file is not listed but exists";
  EXPECT_EQ(names.size(), 200u);
  EXPECT_FALSE(ui::list_model_files("m205", names));
  EXPECT_FALSE(ui::list_model_files("m*", names)) << "a pattern is no name";
}

TEST_F(FileDialogs, WindowedFieldsShowTheStartAndKeepTheRestUnlessEdited) {
  msk::open_mask("MFSELFIL2", 0);
  // 60 characters against a window of 40: the last 20 are never on the screen and must survive an
  // Enter without changes.
  std::string dir60 = "/" + std::string(59, 'd');
  std::string text = dir60;
  term->type("\r");
  msk::edit_dir_field(msk::kFieldEdit, "INPDIR", text);
  EXPECT_EQ(text, dir60) << "an unchanged field keeps the whole directory";
  EXPECT_EQ(screen_row(4).substr(17, 40), dir60.substr(0, 40));

  // Once the window is edited its text replaces the whole value. If the hidden 20 characters were
  // kept, they would be appended to the new directory.
  term->type("\x05\x15/new\r");
  msk::edit_dir_field(msk::kFieldEdit, "INPDIR", text);
  EXPECT_EQ(text, "/new") << "the window's text, without what lay beyond it";

  std::string name = "motor";
  msk::edit_name_field(msk::kFieldShow, "FILNAM", name);
  EXPECT_EQ(screen_row(6).substr(17, 5), "motor");
  // Clearing blanks the field on the screen only; the variable keeps its value.
  msk::edit_name_field(msk::kFieldClear, "FILNAM", name);
  EXPECT_EQ(screen_row(6).substr(17, 5), "     ");
  EXPECT_EQ(name, "motor");
}

TEST_F(FileDialogs, MenuOneNamesANewFileWithABackupMode) {
  term->type(repeat(kDown, 1) + "\r" + "new one\r");
  std::string path;
  int mode = 0, status = -1;
  ui::file_select_menu1(path, "txt", "txt", kKindOther, 2, mode, 1, status);
  EXPECT_EQ(status, 0);
  // The sign comes from the argument after mode: 1 gives -2 here, while the next test passes 0 and
  // gets 2.
  EXPECT_EQ(mode, -2);
  // The blank in the typed name becomes an underscore. No directory is stored for this kind of
  // file, so the path starts at the current one.
  EXPECT_EQ(path, "./new_one.txt");
}

TEST_F(FileDialogs, MenuOneAsksAgainWhenTheUserWillNotOverwrite) {
  set_dirs(kKindOther, folder, folder, 2);
  files({"old.txt"});
  // Different directories make the question come.
  std::string in = folder + "in/", out = folder;
  std::int32_t in_form = 2, out_form = 2;
  // Only the input directory changes; old.txt stays in the output directory, so a new file of that
  // name would overwrite it.
  file_dirs(kDirsStore, kKindOther, in, out, in_form, out_form);
  // NEWFIL: "old" -> No -> "fresh".
  term->type(repeat(kDown, 1) + "\r" + "old\r" + "\r" + "fresh\r");
  // The Enter after "old" takes the answer the question proposes, which is No, and the name is
  // then asked for again.
  std::string path;
  int mode = 0, status = -1;
  ui::file_select_menu1(path, "txt", "txt", kKindOther, 2, mode, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(path, folder + "fresh.txt");
}

TEST_F(FileDialogs, MenusRefuseShortNamesAndEndWithTheirExitStatus) {
  std::string path;
  int mode = 0, status = -1;
  term->type(repeat(kDown, 1) + "\r" + "a\r" + "\r");  // the message waits for a key
  ui::file_select_menu1(path, "txt", "txt", kKindOther, 2, mode, 1, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(shown("Filename less than one character !"));

  // RETURN is three steps down in this menu and two in menu 3, which has one item less. Their exit
  // statuses differ too, 1 and -1, so a caller cannot test both menus for the same value.
  term->type(repeat(kDown, 3) + "\r");
  ui::file_select_menu1(path, "txt", "txt", kKindOther, 2, mode, 1, status);
  EXPECT_EQ(status, 1);
  term->type(repeat(kDown, 2) + "\r");
  ui::file_select_menu3(path, "qsl", "qsl", kKindText, 2, mode, 2, status);
  EXPECT_EQ(status, -1);
}

TEST_F(FileDialogs, MenuThreeTypedNameAmongTheListedFiles) {
  set_dirs(kKindText, folder, folder, 2);
  files({"job.qsl", "run.qsl"});
  std::string path;
  int mode = 1, status = -1;
  // SELFIL: keep both directories, type a listed name.
  term->type(repeat(kDown, 1) + "\r" + "\r\r" + "run\r");
  // The typed name has no extension; the menu adds it and the input directory. The mode passed in
  // comes back unchanged.
  ui::file_select_menu3(path, "qsl", "qsl", kKindText, 2, mode, 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(path, folder + "run.qsl");

  // No listed file is called walk, so the message appears; the last Enter is there to take it
  // away.
  term->type(repeat(kDown, 1) + "\r" + "\r\r" + "walk\r" + "\r");
  ui::file_select_menu3(path, "qsl", "qsl", kKindText, 2, mode, 2, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(shown(" No files found !"));
}

TEST_F(FileDialogs, MenuThreePicksAScript) {
  set_dirs(kKindText, folder, folder, 2);
  files({"job.qsl"});
  std::string path;
  int mode = 1, status = -1;
  // The first Enter takes the top item, which opens the pick box; one step down from UP is the
  // only script.
  term->type(std::string("\r") + kDown + "\r");
  ui::file_select_menu3(path, "qsl", "qsl", kKindText, 2, mode, 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(path, folder + "job.qsl");
  EXPECT_EQ(qsl::qsl_state().script_file_name, "") << "the caller keeps the script's name";
  EXPECT_TRUE(shown("Select file for lua-script xx.qsl"));
}

TEST_F(FileDialogs, OpenModesMakeItemsInert) {
  files({"a.txt"});
  set_dirs(kKindOther, folder, folder, 2);
  std::string path;
  // The mode is read as well as written: this value on entry switches off the item for new files,
  // and it must come back unchanged.
  int mode = ui::kMenuExistingOnly, status = -1;
  // NEWFIL does nothing with existing files only; then RETURN.
  term->type(repeat(kDown, 1) + "\r" + kDown + kDown + "\r");
  ui::file_select_menu1(path, "txt", "txt", kKindOther, 2, mode, 1, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(mode, ui::kMenuExistingOnly);
}

TEST_F(FileDialogs, WithoutAScreenTheMenusAreLeftAtOnce) {
  msk::msk_set_mode(msk::kRunBatch);
  // SetUp has already drawn a mask, so the output is cleared to show that the menus themselves
  // write nothing.
  term->output.clear();
  std::string path;
  // The status starts at 0 so that the 1 checked below must come from the menu. No keys are
  // queued, since nothing may be read in this mode.
  int mode = 0, status = 0;
  ui::file_select_menu1(path, "txt", "txt", kKindOther, 2, mode, 1, status);
  EXPECT_EQ(status, 1);
  ui::file_select_menu3(path, "qsl", "qsl", kKindText, 2, mode, 2, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(term->output, "");
}

TEST(FileMenuHints, TheExtensionNamesTheKindOfFile) {
  EXPECT_EQ(ui::file_menu_hints(1, "I7A", "I7"),
            std::vector<std::string>{"Select FEM- Model file xx.A7, xx.I7"});
  EXPECT_EQ(ui::file_menu_hints(3, "qsl", "qsl"),
            std::vector<std::string>{"Select file for lua-script xx.qsl"});
  // The first argument is the number of the menu: the qsl hint belongs to menu 3, and menu 1 gives
  // no hint for the same extension.
  EXPECT_TRUE(ui::file_menu_hints(1, "qsl", "qsl").empty());
  EXPECT_EQ(ui::file_menu_hints(1, "x", "MC"), std::vector<std::string>{"Select file B(H)-curve file"});
  EXPECT_TRUE(ui::file_menu_hints(1, "MC", "x").empty()) << "MC is compared with the binary extension";
}

}  // namespace
}  // namespace file_dialogs_test
}  // namespace quelm::io
