// The files under the model-file walks: a sink that writes a new file beside its target and
// puts it in the target's place only when complete, a sink on a work unit, and an input that
// reads a whole file and hands out its binary records or its lines.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "io/files/file_replace.h"
#include "io/files/text_lines.h"
#include "store/modelfile/model_file_codecs.h"

namespace quelm::store::mf {

class FileSink : public RecordSink {
 public:
  // Creates the new file (the target's name with ".saving" appended).
  explicit FileSink(std::string target);
  // Removes the new file unless it has been committed.
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void put_record(std::span<const std::byte> record) override;
  void put_lines(const std::vector<std::string>& lines) override;
  // Writes the file through to the disk and renames it over the target.
  void commit();

 private:
  void write(const void* p, std::size_t n);
  void write_through(const void* p, std::size_t n);
  io::FileReplacement file_;
  // The stream's buffer (it outlives the stream, closed in the destructor's body).
  std::vector<char> buffer_;
  std::FILE* fp_ = nullptr;
  // A new regular file leaves its blocks of zeros as holes (`kHoleBlock` in model_file.cpp):
  // the bytes written so far, and the zeros of a hole not yet passed over.
  bool holes_ = false;
  std::size_t written_ = 0;
  std::size_t pending_zeros_ = 0;
};

// Binary records on a unit that stays connected, from its first record (a work buffer).
class UnitSink : public RecordSink {
 public:
  // Rewinds the unit; a unit that is not connected stops the walk (`Abort::WriteFailed`).
  explicit UnitSink(int unit);
  void put_record(std::span<const std::byte> record) override;
  void put_lines(const std::vector<std::string>& lines) override;

 private:
  int unit_;
};

// Binary records framed as in a file (length, payload, length), appended to a text in memory:
// a work buffer that lives in memory, read back through `FileInput::view`.
class MemorySink : public RecordSink {
 public:
  explicit MemorySink(std::string& bytes) : bytes_(bytes) {}
  void put_record(std::span<const std::byte> record) override;
  void put_lines(const std::vector<std::string>& lines) override;

 private:
  std::string& bytes_;
};

class FileInput : public RecordInput {
 public:
  FileInput() = default;
  ~FileInput() override;
  FileInput(const FileInput&) = delete;
  FileInput& operator=(const FileInput&) = delete;
  // The most bytes a load takes from a source whose length the system does not tell (a device,
  // a pipe): ten times the largest model file or work buffer, the bound of every whole-file read.
  static constexpr std::size_t kLongestUnsized = io::kLargestTextFile;
  // Reads the whole file; false with `message` when it cannot be read. A device or a pipe that
  // gives more than `unsized_limit` bytes (a link to /dev/zero named as a model file) is
  // refused once they are read, not read on until memory runs out.
  bool load(const std::string& name, std::size_t unsized_limit = kLongestUnsized);
  // Reads the content of a file held in memory where it is, not copied (a work buffer is tens
  // of megabytes): `bytes` must stay as they are until the input is no longer read.
  void view(std::string_view bytes);
  int next_record(std::vector<std::byte>& record) override;
  int next_line(std::string& line) override;
  bool at_end() const { return pos_ == data().size(); }

 private:
  // The bytes read: those `load` read, or those `view` was given.
  std::string_view data() const {
    if (viewed_) return outside_;
    return block_ != nullptr ? std::string_view(block_, block_size_) : std::string_view(bytes_);
  }
  // Reads a regular file of `size` bytes into a block of zeros, its holes passed over; false
  // (nothing kept) when the file turns out other than it was (it grew or shrank meanwhile).
  bool load_around_holes(int fd, std::size_t size);
  void drop_block();

  std::string bytes_;
  // A large file: its bytes in a block of zeros (base/zeroed_column.h) of `block_size_`.
  // The blocks of zeros a model file leaves as holes (the unused rows of the fixed-capacity
  // tables, most of a work buffer's tens of megabytes) are not read: their pages stay
  // untouched until the walk reads them, and then read as zeros without being filled.
  char* block_ = nullptr;
  std::size_t block_size_ = 0;
  std::string_view outside_;
  bool viewed_ = false;
  std::size_t pos_ = 0;
};

// Shows the message of a stopped walk, keeps it in `ModelFileState::message` and returns the
// status of the model-file routines. `file` names the file in the message ("Model file").
int report(const Abort& a, bool reading, std::string_view file = "Model file");

}  // namespace quelm::store::mf
