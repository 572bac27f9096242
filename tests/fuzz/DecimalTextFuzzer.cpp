// Feeds arbitrary bytes to DotNetDecimal::parse and tryParse as a text, and
// sixteen of them as the bits of a decimal.
//
// parse and tryParse must agree: tryParse answers false exactly when parse
// raises, and both give the same bits when they succeed. What parses prints
// back with toString, and that text parses to the very same value and scale
// ("1.50" stays "1.50"; a zero may lose its sign) and prints the same text
// again. Bits taken as they stand, with a scale up to 28, print a text that
// parses back to them as well. Only the library's own errors may be raised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "vela/data/DotNetDecimal.h"
#include "vela/platform/Error.h"

using vela::data::DotNetDecimal;

namespace {

bool sameBits(const DotNetDecimal& a, const DotNetDecimal& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    // The sign of a zero is not part of its value.
    return a.low32() == b.low32() && a.mid32() == b.mid32() && a.high32() == b.high32() &&
           a.scale() == b.scale() && a.compareTo(b) == 0;
}

std::string textOf(const DotNetDecimal& value) {
    std::ostringstream out;
    value.toString(out);
    return out.str();
}

// A present value prints a text that parses to the same bits and prints
// the same text again.
void checkPrintsBack(const DotNetDecimal& value) {
    const std::string text = textOf(value);
    DotNetDecimal again;
    if (!DotNetDecimal::tryParse(text.c_str(), again) || !sameBits(again, value)) std::abort();
    if (!sameBits(DotNetDecimal::parse(text.c_str()), value)) std::abort();
    if (textOf(again) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The text ends at the first zero byte, as a C string does.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* const c = text.c_str();

    DotNetDecimal tried = DotNetDecimal::One;
    const bool accepted = DotNetDecimal::tryParse(c, tried);
    bool parsedOk = false;
    DotNetDecimal parsed;
    try {
        parsed = DotNetDecimal::parse(c);
        parsedOk = true;
    } catch (const vela::error::Exception&) {
    }
    if (accepted != parsedOk) std::abort();
    if (!accepted) {
        if (!tried.isNull()) std::abort();
    } else {
        if (!sameBits(tried, parsed)) std::abort();
        // Only an empty text gives null.
        if (tried.isNull() != (*c == '\0')) std::abort();
        if (!tried.isNull()) checkPrintsBack(tried);
    }

    if (size >= 16) {
        std::uint32_t word[4];
        std::memcpy(word, data, sizeof word);
        const unsigned scale = (word[3] >> 16) & 0xFF;
        if (scale <= 28) {
            const DotNetDecimal bits(word[0], word[1], word[2], (word[3] & 0x80000000u) != 0,
                                     static_cast<unsigned char>(scale));
            checkPrintsBack(bits);
        }
    }
    return 0;
}
