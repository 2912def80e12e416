#include "chai/Error.h"

namespace chai {

void Error::locate(const std::string& source, int line, int column) {
    if (located() || line <= 0) return;
    source_ = source;
    line_ = line;
    column_ = column;
    what_ = source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message_;
}

} // namespace chai
