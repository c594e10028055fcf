// Saving and restoring the model file: the file sink that replaces the model file only when
// the new content is complete, the file input of the readers, the checks of the reader and the
// corrections it applies to the values read.
#include "store/modelfile/model_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/errors.h"
#include "base/messages.h"
#include "base/work_control.h"
#include "base/zeroed_column.h"
#include "io/files/file_dirs.h"
#include "io/files/file_replace.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "store/defaults/default_state.h"
#include "store/modelfile/model_file_codecs.h"
#include "store/modelfile/model_file_image.h"
#include "store/modelfile/model_file_io.h"
#include "io/units/unit_table.h"
#include "io/units/write_checks.h"
#include "model/db/db_list_check.h"
#include "model/mesh/mesh_settings.h"
#include "model/windings/induced_voltages.h"
#include "msk/msk_state.h"

namespace quelm::store {

namespace mf {

// ---- File sink: a new file beside the target that replaces it when complete ------------------

namespace {

// Blocks of zeros this long (a file system's block), at a multiple of it in the file, are left
// as holes of a new model file: its tables hold their whole capacity, so that at 9k nodes 21 of
// its 25 MB are zeros in whole blocks, which the save wrote and put through to the disk. A hole
// reads back as the zeros it stands for.
constexpr std::size_t kHoleBlock = 4096;

// The stream buffer of a model file written, bytes.
constexpr std::size_t kWriteBuffer = std::size_t{1} << 16;

bool all_zero(const unsigned char* p, std::size_t n) {
  return n == 0 || (p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0);
}

}  // namespace

FileSink::FileSink(std::string target) : file_(std::move(target), ".saving") {
  fp_ = std::fopen(file_.written().c_str(), "wb");
  if (!fp_) throw Abort{Abort::WriteFailed, io::file_failure("cannot create", file_.written(), errno)};
  // The records go out in large blocks (the C library's page-sized buffer made a system call
  // of every 4 kB of the file).
  buffer_.resize(kWriteBuffer);
  std::setvbuf(fp_, buffer_.data(), _IOFBF, buffer_.size());
  // A signal that ends the program removes the new file (never a device written in place).
  if (!file_.in_place()) note_saving_file(file_.written());
  // A device or pipe written in place takes every byte; so does a file whose writes a test
  // counts.
  holes_ = !file_.in_place() && !io::write_limit_applies(file_.target());
}

FileSink::~FileSink() {
  if (fp_) std::fclose(fp_);
  note_saving_file({});
}

void FileSink::write_through(const void* p, std::size_t n) {
  if (n == 0) return;  // a hole goes on
  if (pending_zeros_ != 0) {
    // Past the hole; where the file cannot seek, its zeros are written.
    const auto zeros = static_cast<off_t>(pending_zeros_);
    pending_zeros_ = 0;
    if (io::checked_flush(fp_) != 0)
      throw Abort{Abort::WriteFailed, io::file_failure("cannot write", file_.written(), errno)};
    if (::fseeko(fp_, zeros, SEEK_CUR) != 0) {
      holes_ = false;
      const unsigned char zero[256] = {};
      for (off_t left = zeros; left > 0; left -= static_cast<off_t>(sizeof zero)) {
        write_through(zero, static_cast<std::size_t>(std::min<off_t>(left, sizeof zero)));
      }
    }
  }
  if (io::checked_write(fp_, file_.target(), p, n) != n)
    throw Abort{Abort::WriteFailed, io::file_failure("cannot write", file_.written(), errno)};
}

void FileSink::write(const void* p, std::size_t n) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  if (!holes_) {
    write_through(bytes, n);
    written_ += n;
    return;
  }
  // The bytes up to each whole block of zeros at a block boundary of the file go out at once,
  // the block itself is passed over.
  std::size_t from = 0;  // the first byte not yet written or passed over
  std::size_t at = (kHoleBlock - written_ % kHoleBlock) % kHoleBlock;  // the first boundary
  for (; at + kHoleBlock <= n; at += kHoleBlock) {
    if (!all_zero(bytes + at, kHoleBlock)) continue;
    write_through(bytes + from, at - from);
    pending_zeros_ += kHoleBlock;
    from = at + kHoleBlock;
  }
  write_through(bytes + from, n - from);
  written_ += n;
}

void FileSink::put_record(std::span<const std::byte> record) {
  auto length = static_cast<std::uint32_t>(record.size());
  write(&length, 4);
  write(record.data(), record.size());
  write(&length, 4);
}

void MemorySink::put_record(std::span<const std::byte> record) {
  const auto length = static_cast<std::uint32_t>(record.size());
  char mark[4];
  std::memcpy(mark, &length, 4);
  bytes_.append(mark, 4);
  bytes_.append(reinterpret_cast<const char*>(record.data()), record.size());
  bytes_.append(mark, 4);
}

void MemorySink::put_lines(const std::vector<std::string>&) {
  throw Abort{Abort::WriteFailed, "a buffer in memory has binary records only"};
}

void FileSink::put_lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    write(line.data(), line.size());
    write("\n", 1);
  }
}

void FileSink::commit() {
  bool ok = std::fflush(fp_) == 0;
  int error = errno;
  // A hole at the end: the file's length is set to the bytes it stands for.
  if (ok && pending_zeros_ != 0) {
    ok = ::ftruncate(::fileno(fp_), static_cast<off_t>(written_)) == 0;
    error = errno;
    pending_zeros_ = 0;
  }
  ok = (std::fclose(fp_) == 0) && ok;
  if (!ok && error == 0) error = errno;
  fp_ = nullptr;
  if (!ok) {
    file_.abandon();
    throw Abort{Abort::WriteFailed, io::file_failure("cannot write", file_.written(), error)};
  }
  if (std::string failure = file_.commit(); !failure.empty()) throw Abort{Abort::WriteFailed, failure};
}

// ---- File input ------------------------------------------------------------------------------

// Files from this length on are read around their holes (FileInput::load_around_holes).
constexpr std::size_t kLoadAroundHolesFrom = std::size_t{1} << 20;

FileInput::~FileInput() { drop_block(); }

void FileInput::drop_block() {
  if (block_ != nullptr) free_zeroed_block(block_, block_size_);
  block_ = nullptr;
  block_size_ = 0;
}

bool FileInput::load_around_holes(int fd, std::size_t size) {
  try {
    block_ = static_cast<char*>(zeroed_block(size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  block_size_ = size;
  const auto end = static_cast<off_t>(size);
  off_t at = 0;
  bool whole = true;
  while (at < end && whole) {
    // The next stretch of data and the hole after it; a system that does not tell holes
    // has the rest read as data.
    off_t from = ::lseek(fd, at, SEEK_DATA);
    if (from < 0 && errno == ENXIO) break;  // a hole to the end
    if (from < 0) from = at;
    if (from >= end) break;
    off_t to = ::lseek(fd, from, SEEK_HOLE);
    if (to < 0 || to > end) to = end;
    while (from < to) {
      const ssize_t n = ::pread(fd, block_ + from, static_cast<std::size_t>(to - from), from);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        whole = false;
        break;
      }
      from += n;
    }
    at = to;
  }
  // A file whose length changed meanwhile is read the plain way.
  struct stat st {};
  char more = 0;
  if (!whole || ::fstat(fd, &st) != 0 || st.st_size != end || ::pread(fd, &more, 1, end) != 0) {
    drop_block();
    return false;
  }
  return true;
}

bool FileInput::load(const std::string& name, std::size_t unsized_limit) {
  std::FILE* fp = std::fopen(name.c_str(), "rb");
  if (!fp) {
    message = "cannot open " + name + ": " + std::strerror(errno);
    return false;
  }
  viewed_ = false;
  outside_ = {};
  bytes_.clear();
  drop_block();
  struct stat st {};
  const bool regular = ::fstat(::fileno(fp), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  if (regular && static_cast<std::size_t>(st.st_size) >= kLoadAroundHolesFrom &&
      load_around_holes(::fileno(fp), static_cast<std::size_t>(st.st_size))) {
    std::fclose(fp);
    pos_ = 0;
    return true;
  }
  // The buffer sized once from the file's length and read into (growing it chunk by chunk
  // copied the bytes read so far at every growth); a file that grows meanwhile is read on.
  // (From the start: the look for holes moved the file's position.)
  std::rewind(fp);
  if (regular) bytes_.resize(static_cast<std::size_t>(st.st_size));
  std::size_t have = 0, n = 1;
  while (have < bytes_.size() && n > 0) {
    n = std::fread(bytes_.data() + have, 1, bytes_.size() - have, fp);
    have += n;
  }
  bytes_.resize(have);
  char chunk[1 << 12];
  bool endless = false;
  while (!endless && (n = std::fread(chunk, 1, sizeof chunk, fp)) > 0) {
    bytes_.append(chunk, n);
    endless = !regular && bytes_.size() > unsized_limit;
  }
  bool failed = std::ferror(fp) != 0;
  std::fclose(fp);
  if (endless) {
    bytes_.clear();
    bytes_.shrink_to_fit();
    message = "cannot read " + name + ": it is no file of a known length and gives more than " +
              std::to_string(unsized_limit) + " bytes";
    return false;
  }
  if (failed) {
    message = "cannot read " + name;
    return false;
  }
  pos_ = 0;
  return true;
}

void FileInput::view(std::string_view bytes) {
  bytes_.clear();
  drop_block();
  outside_ = bytes;
  viewed_ = true;
  pos_ = 0;
}

int FileInput::next_record(std::vector<std::byte>& record) {
  const std::string_view bytes = data();
  if (pos_ == bytes.size()) return io::kIostatEnd;
  std::uint32_t head = 0, tail = 0;
  if (bytes.size() - pos_ < 4) {
    message = "the file ends inside a record";
    return io::kIostatBadRecord;
  }
  std::memcpy(&head, bytes.data() + pos_, 4);
  if (bytes.size() - pos_ - 4 < static_cast<std::size_t>(head) + 4) {
    message = "the file ends inside the record";
    return io::kIostatBadRecord;
  }
  std::memcpy(&tail, bytes.data() + pos_ + 4 + head, 4);
  if (head != tail) {
    message = "its length marks differ";
    return io::kIostatBadRecord;
  }
  // A copy, not a range assignment, which the sanitized build moves byte by byte (see the
  // binary writer in model_file_codecs.cpp).
  record.resize(head);
  if (head != 0) std::memcpy(record.data(), bytes.data() + pos_ + 4, head);
  pos_ += static_cast<std::size_t>(head) + 8;
  return 0;
}

int FileInput::next_line(std::string& line) {
  const std::string_view bytes = data();
  if (pos_ == bytes.size()) return io::kIostatEnd;
  std::size_t end = bytes.find('\n', pos_);
  line_unended = end == std::string::npos;
  if (line_unended) end = bytes.size();
  line.assign(bytes, pos_, end - pos_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.find('\0') != std::string::npos) {
    message = "binary data in a text file";
    return io::kIostatBadData;
  }
  pos_ = end < bytes.size() ? end + 1 : end;
  return 0;
}

// ---- Messages --------------------------------------------------------------------------------

int report(const Abort& a, bool reading, std::string_view file) {
  ProgramState& s = state();
  std::string name(file);
  std::string text;
  int status;
  switch (a.kind) {
    case Abort::TooLarge:
      write_mess(name + ": " + a.message + "; at most 70000, 80000, 80000");
      text = kModelTooLargeText;
      status = kModelFileTooLarge;
      break;
    case Abort::WriteFailed:
      text = name + " not saved: " + a.message;
      status = kModelFileNotSaved;
      break;
    case Abort::Refused:
    default:
      text = name + (reading ? " refused: " : " not saved: ") + a.message;
      status = reading ? kModelFileRefused : kModelFileNotSaved;
      break;
  }
  s.io.model_file->message = text;
  write_mess(text);
  // A batch run cannot go on with the model it was to load.
  if (status == kModelFileTooLarge && s.msk.masks->run_mode == 1) program_stop(text);
  return status;
}

// ---- Corrections of the values read ----------------------------------------------------------

void correct_values(ModelImage& m) {
  model::SeTable& se = m.db->se_table;
  for (std::size_t s = 1; s <= count(se.hwm); ++s)
    if (se.rlength[s] < 0.01f) se.rlength[s] = 1.0f;

  model::FeLossCoeffs& fe = *m.fe_loss;
  model::CuLossParams& cu = *m.cu_loss;
  model::McKeyCurves& curves = *m.mc_key_curves;
  for (int k = 1; k <= 2; ++k) {
    if (fe.basfreq[k] <= 0.0f) fe.basfreq[k] = 50.0f;
    if (fe.basfreq[k] > 1.0e6f) fe.basfreq[k] = 1.0e6f;
    if (fe.basind[k] <= 0.0f) fe.basind[k] = 1.5f;
    if (fe.ch[k] <= 0.0f || fe.ch[k] > 20.0f) fe.ch[k] = 0.0f;
    if (fe.cw[k] <= 0.0f || fe.cw[k] > 20.0f) fe.cw[k] = 0.0f;
    auto key = static_cast<std::size_t>(k);
    if (curves.mck_fillf[key] < 0.1f) curves.mck_fillf[key] = 1.0f;
    if (cu.cuconduct[k] < 1.0f) cu.cuconduct[k] = 5.6e7f;
    if (cu.cufilfact[k] > 1.0f || cu.cufilfact[k] <= 0.0f) cu.cufilfact[k] = 0.5f;
    if (fe.hyscoef[k] > 2.0f || fe.hyscoef[k] < 0.1f) fe.hyscoef[k] = 1.0f;
    if (fe.edycoef[k] > 2.0f || fe.edycoef[k] < 0.1f) fe.edycoef[k] = 2.0f;
    if (fe.indcoef[k] > 2.0f || fe.indcoef[k] < 0.1f) fe.indcoef[k] = 2.0f;
    if (cu.numlayers[k] > 90.0f) cu.numlayers[k] = 1.0f;
    if (cu.culength[k] < 21.0f) cu.culength[k] = 100.0f;
  }
  if (cu.numlayers[1] <= 1.0f) cu.numlayers[1] = 1.0f;
  if (cu.curr_shape_factor < 0.5f) cu.curr_shape_factor = 0.5f;
  // Demagnetisation limit, a percentage when positive.
  if (fe.basind[6] <= -2000.0f || fe.basind[6] > 100.0f) fe.basind[6] = 95.0f;
  // Limits of the flux-density colour plot. A top of 2.2 T is an older default, and a top
  // below the bottom the scale the program started from before its two words were put in
  // order (2.4 to 0 T): both are read as the start scale.
  float& low = fe.basind[model::kColourScaleMin];
  float& high = fe.basind[model::kColourScaleMax];
  if (low < 0.0f || low > 2.5f) low = 0.0f;
  if (high == 2.2f || high < 0.0f || high > 2.5f || high < low) {
    high = 2.4f;
    low = 0.0f;
  }
  if (m.magnet->temcoefbr > 0.0f) m.magnet->temcoefbr = -0.1f;
  fe.loss_flag = 1;

  calc::SolverControl& solver = *m.solver;
  if (solver.maxit < 0) solver.maxit = 1;
  if (m.fe_contr->num_nonl_it < 0.0f) m.fe_contr->num_nonl_it = 300.0f;
  if (solver.permode < 0 || solver.permode > 99) solver.permode = 1;
  if (solver.maxcop > 0.1f || solver.maxcop < 0.0f) solver.maxcop = 1.0e-4f;

  // Mechanical data of older files in GPa and g/cm^3.
  for (std::size_t s = 1; s <= static_cast<std::size_t>(model::kMaxSuperelements); ++s) {
    if (se.e_modul[s] > 0.0f && se.e_modul[s] < 10000.0f) {
      se.e_modul[s] *= 1.0e9f;
      se.spec_weight[s] *= 1000.0f;
    }
  }

  // A duplicated last position becomes the middle of its neighbours.
  calc::LossLists& l = *m.loss_lists;
  int n = l.loss_pos_count;
  if (n > 1 && n <= calc::kMaxPositions) {
    auto& p = l.loss_pos_table;
    auto last = static_cast<std::size_t>(n);
    if (std::fabs(p[last] - p[last - 1]) <= 1.0e-5f) p[last - 1] = 0.5f * (p[last - 2] + p[last]);
  }
}

// ---- Reading and writing ---------------------------------------------------------------------

// Reads the model from `input` (null: from the file `name`).
// `fe_control_read` (when given) learns whether the file carried the FE control data.
int read_into_state(const std::string& name, Form form, FileInput* given = nullptr,
                    bool* fe_control_read = nullptr) {
  ProgramState& s = state();
  std::int32_t layout = s.io.model_file->data_layout_no;
  FileInput loaded;
  FileInput& input = given != nullptr ? *given : loaded;
  try {
    if (given == nullptr && !input.load(name)) throw Abort{Abort::Refused, input.message};
    if (layout > io::kDataLayoutNo)
      throw Abort{Abort::Refused,
                  "its layout " + std::to_string(layout) + " is newer than this program reads"};
    bool old_ascii_chains = false;
    if (form == Form::Ascii && layout <= 739) {
      int answer = 1;  // 1 "No", 2 "Yes"
      choice_dialog("Read ASCII-file saved before July 97 ?", 1, answer);
      old_ascii_chains = answer == 2;
    }
    auto set_up = [&](Walker& w, StartedRead* started_read) {
      w.layout = layout;
      w.checks_values = true;
      w.file_name = name;
      w.old_ascii_chains = old_ascii_chains;
      w.started_read = started_read;
    };
    // Walks the records into `image`; with `from`, reads them from it to its end.
    auto walk = [&](Walker& w, ModelImage& image, FileInput* from) {
      try {
        walk_model_file(w, image);
        if (from != nullptr) expect_end(w, *from);
      } catch (const FileEnded&) {
        // A file of an earlier release, or of the older layout, ended where such files end:
        // what it holds is read, the records it lacks keep their values.
      }
    };
    // The ASCII form does not carry the records of the binary form only: they take the values
    // a program started anew has once it has read the file, not those of the model held
    // before. The file is read once, over the records of such a program, which keeps the
    // values of every record; the model then takes them from there.
    StartedRead started_read;
    if (form == Form::Ascii) {
      std::unique_ptr<ProgramState> started = started_state();
      ModelImage start = image_of(*started);
      bool replace_fe = false;
      bool replace_magnet = false;
      start.replace_fe_arrays = &replace_fe;
      start.replace_magnet_arrays = &replace_magnet;
      std::unique_ptr<Walker> reader = make_reader(form, input);
      set_up(*reader, &started_read);
      walk(*reader, start, &input);
      started_read.give();
    }
    ModelStaging staging;
    std::unique_ptr<Walker> w;
    if (form == Form::Binary) {
      w = make_reader(form, input);
      set_up(*w, nullptr);
      walk(*w, staging.image(), &input);
    } else {
      w = make_kept_values_reader(started_read);
      set_up(*w, &started_read);
      walk(*w, staging.image(), nullptr);
      started_read.check_all_given();
    }
    // The accessors walk the lists without checks: a damaged one would not end.
    std::string damaged = model::damaged_db_list(*staging.image().db);
    if (damaged.empty()) damaged = model::damaged_db_key(*staging.image().db);
    if (!damaged.empty()) throw Abort{Abort::Refused, name + " is damaged: " + damaged};
    correct_values(staging.image());
    staging.commit();
    model::take_field_of_problem_type();
    s.io.model_file->read_layout_no = layout;
    if (fe_control_read != nullptr) *fe_control_read = w->fe_control_read;
    model::mesh_settings().features_as_drawn = 0;
  } catch (const Abort& a) {
    return report(a, true);
  }
  s.io.model_file->message.clear();
  return kModelFileOk;
}

Form form_of(int flag) { return flag == io::kFileFormBinary ? Form::Binary : Form::Ascii; }

// The records of the file as the writers set them: reserved words 0.
void prepare_write(ModelImage& m) {
  auto& file = *m.model_file;
  file.reserved_floats = {};
  file.reserved_ints = {0, 0};
}

int write_bytes(std::string& bytes) {
  std::string written;
  try {
    ModelImage m = live_image();
    prepare_write(m);
    MemorySink sink(written);
    std::unique_ptr<Walker> w = make_writer(Form::Binary, sink);
    w->checks_values = true;
    walk_model_file(*w, m);
  } catch (const Abort& a) {
    return report(a, false);
  }
  bytes.swap(written);
  return kModelFileOk;
}

int write_file(const std::string& name, Form form, bool older_layout) {
  try {
    ModelImage m = live_image();
    prepare_write(m);
    FileSink sink(name);
    std::unique_ptr<Walker> w = make_writer(form, sink);
    w->checks_values = true;
    if (older_layout) {
      walk_header(*w, m);
      walk_tables(*w, m, TurnsStyle::ModelFile);
    } else {
      walk_model_file(*w, m);
    }
    sink.commit();
  } catch (const Abort& a) {
    return report(a, false);
  }
  state().io.model_file->message.clear();
  return kModelFileOk;
}

// Connects the model-file unit again to the file that replaced the one it was connected to,
// positioned after the last record.
void reconnect(int unit, const std::string& name, Form form) {
  io::OpenSpec spec;
  spec.file = name;
  spec.status = io::FileStatus::Old;
  spec.access = io::FileAccess::Append;
  spec.form = form == Form::Binary ? io::FileForm::Unformatted : io::FileForm::Formatted;
  io::UnitTable& units = *state().io.units;
  if (units.open(unit, spec) != io::kIostatOk) write_mess("Model file: " + units.message());
}

int save_on_unit(bool older_layout) {
  ProgramState& s = state();
  int unit = s.io.file_units->model_unit;
  if (unit == 0) return kModelFileOk;
  std::string name = s.io.units->name_of(unit);
  if (name.empty()) return report({Abort::WriteFailed, "the model-file unit has no file"}, false);
  Form form = form_of(s.io.file_dir_table->model_file_form);
  if (older_layout && form == Form::Ascii) {
    write_mess("The older model-file layout has binary records only: written in binary form");
    form = Form::Binary;
  }
  int status = write_file(name, form, older_layout);
  if (status == kModelFileOk) reconnect(unit, name, form);
  return status;
}

}  // namespace mf

int save_wrkbuf() { return mf::save_on_unit(false); }

int save_wrkbuf_old_version() { return mf::save_on_unit(true); }

int rest_wrkbuf() {
  bool fe_control_read = false;
  return rest_wrkbuf(fe_control_read);
}

int rest_wrkbuf(bool& fe_control_read) {
  fe_control_read = false;
  ProgramState& s = state();
  int unit = s.io.file_units->model_unit;
  if (unit == 0) {
    s.io.model_file->message = "Model file refused: no model file is open";
    write_mess(s.io.model_file->message);
    return kModelFileNotOpen;
  }
  s.io.units->rewind(unit);  // what was written on the unit is on disk
  std::string name = s.io.units->name_of(unit);
  return mf::read_into_state(name, mf::form_of(s.io.file_dir_table->model_input_form), nullptr,
                             &fe_control_read);
}

void clear_wrkbuf() { mf::clear_database(*state().model.db); }

int write_model_file(std::string_view name, int form) {
  return mf::write_file(std::string(name), mf::form_of(form), false);
}

int write_model_file_old_version(std::string_view name) {
  return mf::write_file(std::string(name), mf::Form::Binary, true);
}

int read_model_file(std::string_view name, int form) {
  return mf::read_into_state(std::string(name), mf::form_of(form));
}

int write_model_bytes(std::string& bytes) { return mf::write_bytes(bytes); }

int read_model_bytes(std::string_view name, std::string_view bytes, int form) {
  mf::FileInput input;
  input.view(bytes);
  return mf::read_into_state(std::string(name), mf::form_of(form), &input);
}

}  // namespace quelm::store
