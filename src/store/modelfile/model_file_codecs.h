// The writers and readers that run the record walk (model_file_walk.h): binary records and
// formatted (ASCII) records, each over a sink or a source of records.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "store/modelfile/model_file_walk.h"

namespace quelm::store::mf {

// Where a writer puts its records. A failure is reported by throwing `Abort`.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void put_record(std::span<const std::byte> record) = 0;
  virtual void put_lines(const std::vector<std::string>& lines) = 0;
};

// Where a reader takes its records from: each call returns 0, kIostatEnd at the end of the
// file, or a positive error with its text in `message`.
class RecordInput {
 public:
  virtual ~RecordInput() = default;
  virtual int next_record(std::vector<std::byte>& record) = 0;
  virtual int next_line(std::string& line) = 0;
  std::string message;
  // Set by `next_line` when the line it gave is the last of the file and has no line end: the
  // writers end every line, so the file is cut inside it.
  bool line_unended = false;
};

std::unique_ptr<Walker> make_writer(Form form, RecordSink& sink);
std::unique_ptr<Walker> make_reader(Form form, RecordInput& input);
// The reader of the model from the values kept by the one read of an ASCII file (`kept`, turned
// to `Give`): it walks the records the file's read walked and reads no file.
std::unique_ptr<Walker> make_kept_values_reader(StartedRead& kept);

// After the last record: the reader refuses a file that holds more (`Abort`).
void expect_end(Walker& reader, RecordInput& input);

}  // namespace quelm::store::mf
