// Fuzzes the lexer and parser: any input either parses or raises ParseError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Error.h"
#include "Parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    chai::Symbols symbols;
    try {
        chai::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", symbols);
    } catch (const chai::ParseError&) {
    }
    return 0;
}
