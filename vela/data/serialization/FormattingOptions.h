// The layout options of JSON and NQ text.
//
// Variable::toJSON and Variable::toNQ take two flags and a level; the flags
// form a word: bit 0 asks for line breaks and indentation, bit 1 for
// indentation by spaces instead of tabs. With bit 1 the level is the number
// of spaces per nesting step (0 stands for 2); without it the level is not
// used. Flag word 0 is the compact text, on one line.
#pragma once

namespace vela {
namespace data {
namespace serialization {

struct FormattingOptions {
    static constexpr unsigned LineBreaks = 1;
    static constexpr unsigned Spaces = 2;

    unsigned flagWord = 0;
    unsigned char level = 0;

    static constexpr FormattingOptions fromFlags(bool flag1, bool flag2, unsigned char level) {
        return FormattingOptions{(flag1 ? LineBreaks : 0u) | (flag2 ? Spaces : 0u), level};
    }

    constexpr bool lineBreaks() const { return (flagWord & LineBreaks) != 0; }
    constexpr bool spaces() const { return (flagWord & Spaces) != 0; }
    // Spaces per nesting step; 0 when indenting by tabs.
    constexpr unsigned indentWidth() const { return spaces() ? (level == 0 ? 2u : level) : 0u; }
};

}  // namespace serialization
}  // namespace data
}  // namespace vela
