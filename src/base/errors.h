// The program's exception types and the program stop.
//
// Every error that ends a routine abnormally is one of these: a type name, a message, and the
// source file, line and function where it was raised. The entry catches what reaches it and
// reports it with `format_uncaught`; the script runtime turns them into script errors.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quelm {

class Exception : public std::runtime_error {
 public:
  Exception(std::string type, std::string message, std::string file, int line,
            std::string function);

  const std::string& type() const { return type_; }
  const std::string& message() const { return message_; }
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& function() const { return function_; }

 private:
  std::string type_;
  std::string message_;
  std::string file_;
  int line_;
  std::string function_;
};

// Declares an exception type derived from `Base` whose type name is its own name.
#define QUELM_EXCEPTION_TYPE(Name, Base)                                                    \
  class Name : public Base {                                                                \
   public:                                                                                  \
    Name(std::string message, std::string file, int line, std::string function,             \
         std::string type = #Name)                                                          \
        : Base(std::move(message), std::move(file), line, std::move(function), std::move(type)) {} \
  }

// The root of the program's own types.
class RuntimeException : public Exception {
 public:
  RuntimeException(std::string message, std::string file, int line, std::string function,
                   std::string type = "RuntimeException")
      : Exception(std::move(type), std::move(message), std::move(file), line, std::move(function)) {}
};

// An inconsistency of the model database (its fixed integrity texts).
QUELM_EXCEPTION_TYPE(DataStructureError, RuntimeException);
// An argument outside what a routine accepts (a bad key or index from outside).
QUELM_EXCEPTION_TYPE(IllegalArgumentException, RuntimeException);
// A failure of the file input/output layer that the caller did not ask to handle.
QUELM_EXCEPTION_TYPE(IOException, RuntimeException);
// A numerical fault: division by zero, overflow, invalid operation.
QUELM_EXCEPTION_TYPE(ArithmeticException, RuntimeException);
// The program stop: "STOP " and the text on standard error, then the abnormal end.
QUELM_EXCEPTION_TYPE(ProgramStop, RuntimeException);
// A fatal error of the terminal and mask layer: "FATAL: " and the text on standard error, then
// the abnormal end. Like every program stop it ends the run: a handler other than the entry's
// that catches the program's exceptions must let ProgramStop (and so this type) pass.
QUELM_EXCEPTION_TYPE(FatalError, ProgramStop);

namespace qsl {
// The script runtime's own exception type (default message "QSL Runtime failture."), declared
// here so that the dialogs below the script runtime can end a script with a box's text.
QUELM_EXCEPTION_TYPE(QslRuntimeException, RuntimeException);
}  // namespace qsl

// Throws an exception of the given type with the place of the throw.
#define QUELM_THROW(Type, message) \
  throw ::quelm::Type((message), __FILE__, __LINE__, __func__)

// Stops the program with a message: throws ProgramStop, which the entry reports with
// "STOP " and the text and ends the process with a non-zero status.
[[noreturn]] void program_stop(std::string_view text,
                               std::source_location where = std::source_location::current());

// The report of an uncaught error: "\nError '%s' => '%s'\n'%s':'%d' in %s\n".
std::string format_uncaught(const Exception& e);

// Exit status of every abnormal end of the process.
inline constexpr int kExitAbnormal = 1;

// Ends the process with a status after the routine that throws it has made its own report
// (the fatal-error exit of the script runtime, the refusal of a message-queue port). The entry
// catches it and returns the status without a further report. It is not one of the program's
// exception types, so no handler of those catches it on the way.
class ProgramExit {
 public:
  explicit ProgramExit(int status) : status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace quelm
