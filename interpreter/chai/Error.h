// Errors of the script interpreter. Every error the interpreter raises derives
// from std::exception (through chai::Error); a value thrown by a script's own
// `throw` is chai::Thrown (Value.h), which deliberately does not. What a host
// function raises is told in Engine.h ("Errors").
// Errors are plain values: no thread or lifetime concerns.
#pragma once

#include <exception>
#include <utility>
#include <string>

namespace chai {

class Error : public std::exception {
public:
  explicit Error(std::string message) : message_(std::move(message)), what_(message_) {}
  const char* what() const noexcept override { return what_.c_str(); }
  const std::string& message() const { return message_; }

  // Where the error happened in script text; set once, by the innermost
  // statement that saw it (line and column are 1-based, 0 when unknown).
  bool located() const { return line_ > 0; }
  void locate(const std::string& source, int line, int column);
  const std::string& source() const { return source_; }
  int line() const { return line_; }
  int column() const { return column_; }

private:
  std::string message_;
  std::string what_;
  std::string source_;
  int line_ = 0;
  int column_ = 0;
};

// Text that does not parse; always located.
class ParseError : public Error {
public:
  ParseError(const std::string& source, int line, int column, std::string message) : Error(std::move(message)) {
    locate(source, line, column);
  }
};

// A failure while running script code.
class EvalError : public Error {
public:
  enum class Kind {
    UnknownName,         // a name that is neither a variable nor a function
    NoMatchingOverload,  // no registration accepts these argument types
    WrongArity,          // no registration takes this many arguments
    NullObject,          // a member called on (or a reference taken of) a null object
    BadType,             // e.g. a condition that is not a bool, calling a non-function
    DivideByZero,
    OutOfRange,  // a vector index outside the vector
    TooDeep,     // the evaluator's recursion bound
    OverBudget,  // the host's Budget for one evaluation ran out; a script's try does not catch it
    Other,
  };
  EvalError(Kind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
  Kind kind() const { return kind_; }

private:
  Kind kind_;
};

// A host function raised something outside the standard family (a game's own
// exception class, say). The interpreter wraps it at the call so that a
// script's `try` and the host's catch of std::exception both see it; the
// original travels along for a host that wants it back
// (std::rethrow_exception(err.original())).
class HostError : public Error {
public:
  HostError(std::string message, std::exception_ptr original)
      : Error(std::move(message)), original_(std::move(original)) {}
  const std::exception_ptr& original() const { return original_; }

private:
  std::exception_ptr original_;
};

// Rethrows the exception being handled: unchanged when it is of the standard
// family or a script's own thrown value, else as a HostError naming its type.
// Call only inside a catch block.
[[noreturn]] void rethrow_from_host();

// A value that cannot be converted to the C++ type asked for.
class ConversionError : public Error {
public:
  using Error::Error;
};

// A global name the interpreter refuses (a reserved word, or one containing "::").
class NamingError : public Error {
public:
  using Error::Error;
};

// A script file that cannot be read.
class FileNotFound : public Error {
public:
  explicit FileNotFound(const std::string& path) : Error("file not found: \"" + path + "\""), path_(path) {}
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

}  // namespace chai
