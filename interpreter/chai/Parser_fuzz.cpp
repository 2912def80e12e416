// Fuzzes the lexer and parser: any input either parses or raises ParseError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chai/Error.h"
#include "chai/Parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    chai::detail::Symbols symbols;
    try {
        chai::detail::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", symbols);
    } catch (const chai::ParseError&) {
    }
    return 0;
}
