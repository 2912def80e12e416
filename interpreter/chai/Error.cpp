/*
 * Stamps script positions onto errors and wraps exceptions of foreign types in HostError, naming
 * them through the C++ ABI.
 */
#include "chai/Error.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "chai/Value.h"

namespace chai {

void Error::locate(const std::string& source, int line, int column) {
  // A line of 0 or less leaves the error unlocated, so a later call can still place it.
  if (located() || line <= 0) return;
  source_ = source;
  line_ = line;
  column_ = column;
  what_ = source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message_;
}

namespace {

std::string current_type_name() {
  const std::type_info* t = abi::__cxa_current_exception_type();
  if (!t) return "an unknown type";
  int status = 0;
  // The demangler allocates with malloc, hence std::free as deleter.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(t->name(), nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? readable.get() : t->name();
}

}  // namespace

void rethrow_from_host() {
  try {
    // With no exception being handled, this bare throw would call std::terminate.
    throw;
  } catch (const std::exception&) {
    throw;
  } catch (const Thrown&) {
    throw;
  } catch (...) {
    throw HostError("host function raised an exception of type " + current_type_name(), std::current_exception());
  }
}

}  // namespace chai
