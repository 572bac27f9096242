/*
 * Checks a text against the JSON grammar by recursive descent and gives back the first place that
 * breaks it, without building any values. The grammar methods share position_: they move it past
 * what they accept and return true, or record the failure through fail and return false, which
 * ends the scan all the way up. path_ follows the containers being scanned, so that a failure can
 * be reported with the value it belongs to. A separate function turns a byte offset into a line
 * and column.
 */
#include "vela/data/serialization/JsonSyntax.h"

#include <cstring>

namespace vela {
namespace data {
namespace serialization {
namespace detail {

namespace {

// Deeper than this the reader refuses the text anyway; the scanner stops
// there too, so that hostile nesting cannot exhaust the stack.
constexpr int DeepestNesting = 1000;

// Good for one scan, since position_ and error_ are not reset. It holds a view, so the text must
// outlive it.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    JsonSyntaxError scan() {
        path_ = "$";
        whitespace();
        if (value(0)) {
            whitespace();
            // A complete value may still have text behind it: "1 2" fails here at offset 2, with
            // the path back at "$".
            if (position_ != text_.size()) fail("expected the end of the text after the value");
        }
        return error_;
    }

private:
    // Keeps the first failure only. The offset is the current position_, so a caller must leave
    // position_ at the place to blame.
    bool fail(const char* what) {
        if (!error_.found) {
            error_.found = true;
            error_.offset = position_;
            error_.what = what;
            error_.path = path_;
        }
        return false;
    }

    bool atEnd() const { return position_ >= text_.size(); }
    char current() const { return text_[position_]; }

    void whitespace() {
        while (!atEnd() && (current() == ' ' || current() == '\t' || current() == '\n' || current() == '\r'))
            ++position_;
    }

    // Expects whitespace to be skipped already. depth is the number of containers around the
    // value, so the outermost container has depth 1 and the 1001st nested one is refused.
    bool value(int depth) {
        if (atEnd()) return fail("expected a value");
        switch (current()) {
            case '{': return object(depth + 1);
            case '[': return array(depth + 1);
            case '"': return string();
            case 't': return literal("true");
            case 'f': return literal("false");
            case 'n': return literal("null");
            default:
                if (current() == '-' || (current() >= '0' && current() <= '9')) return number();
                return fail("expected a value");
        }
    }

    bool literal(const char* word) {
        const std::size_t length = std::strlen(word);
        // compare cuts its range at the end of the text, so a short "tru" is simply unequal. What
        // follows the word is left to the caller's next check.
        if (text_.compare(position_, length, word) != 0) return fail("invalid literal");
        position_ += length;
        return true;
    }

    bool digits() {
        if (atEnd() || current() < '0' || current() > '9') return fail("expected a digit");
        while (!atEnd() && current() >= '0' && current() <= '9') ++position_;
        return true;
    }

    // Checks the form only, not the range: 1e400 passes. "01" fails at offset 1, and a lone "-"
    // fails in digits at offset 1.
    bool number() {
        if (current() == '-') ++position_;
        if (!atEnd() && current() == '0') {
            ++position_;
            if (!atEnd() && current() >= '0' && current() <= '9') return fail("leading zero in a number");
        } else if (!digits()) {
            return false;
        }
        if (!atEnd() && current() == '.') {
            ++position_;
            if (!digits()) return false;
        }
        if (!atEnd() && (current() == 'e' || current() == 'E')) {
            ++position_;
            if (!atEnd() && (current() == '+' || current() == '-')) ++position_;
            if (!digits()) return false;
        }
        return true;
    }

    // Returns the value of four hex digits, 233 for "00e9", or -1 when they are cut short or not
    // hex. position_ moves only on success, so the error points at the first digit.
    int hex4() {
        if (position_ + 4 > text_.size()) return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[position_ + i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return -1;
            unit = unit * 16 + digit;
        }
        position_ += 4;
        return unit;
    }

    bool escape() {
        ++position_;  // the backslash
        if (atEnd()) return fail("unterminated string");
        const char c = current();
        if (std::strchr("\"\\/bfnrt", c) != nullptr) {
            ++position_;
            return true;
        }
        if (c != 'u') return fail("invalid escape");
        ++position_;
        const int unit = hex4();
        if (unit < 0) return fail("invalid \\u escape");
        // A low surrogate is valid only after a high one, and that case consumes it below; one met
        // here has no partner.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return fail("unpaired surrogate escape");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (text_.compare(position_, 2, "\\u") != 0) return fail("unpaired surrogate escape");
            position_ += 2;
            const int low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) return fail("unpaired surrogate escape");
        }
        return true;
    }

    // One UTF-8 sequence that starts with a byte above 0x7F.
    bool utf8() {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text_[at]); };
        const unsigned char lead = byte(position_);
        int length;
        unsigned codePoint;
        // 0xC0 and 0xC1 could only start overlong forms, so two-byte forms need no later check for
        // that.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return fail("invalid UTF-8");
        }
        // Must come before the loop, which reads the following bytes without a test for the end.
        if (position_ + length > text_.size()) return fail("invalid UTF-8");
        for (int i = 1; i < length; ++i) {
            const unsigned char next = byte(position_ + i);
            if ((next & 0xC0) != 0x80) return fail("invalid UTF-8");
            // Each following byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The lead byte alone does not rule these out: E0 9F BF gives 0x7FF, ED A0 80 the
        // surrogate 0xD800, and F4 90 80 80 gives 0x110000.
        const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
        if (overlong || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return fail("invalid UTF-8");
        position_ += length;
        return true;
    }

    // Scans a member name or a string value. On success position_ is just past the closing
    // quotation mark, which object relies on to cut out the name.
    bool string() {
        ++position_;  // the opening quotation mark
        while (true) {
            if (atEnd()) return fail("unterminated string");
            // Unsigned, because where char is signed a byte of 0x80 or more would be negative and
            // pass for a control character.
            const unsigned char c = static_cast<unsigned char>(current());
            if (c == '"') {
                ++position_;
                return true;
            }
            if (c == '\\') {
                if (!escape()) return false;
            } else if (c < 0x20) {
                return fail("control character in a string");
            } else if (c >= 0x80) {
                if (!utf8()) return false;
            } else {
                ++position_;
            }
        }
    }

    bool object(int depth) {
        if (depth > DeepestNesting) return fail("nested too deeply");
        ++position_;
        whitespace();
        if (!atEnd() && current() == '}') {
            ++position_;
            return true;
        }
        const std::size_t pathLength = path_.size();
        while (true) {
            whitespace();
            // A comma leads back here, so a trailing one as in {"a":1,} fails at the closing
            // brace. Duplicate names pass, as none are remembered.
            if (atEnd() || current() != '"') return fail("expected a member name");
            const std::size_t nameStart = position_ + 1;
            if (!string()) return false;
            path_.resize(pathLength);
            path_ += '.';
            // The name is taken as written, escapes included. In {"id":1} nameStart is 2 and
            // position_ is 5, so two characters are taken and the path is "$.id".
            path_.append(text_.substr(nameStart, position_ - 1 - nameStart));
            whitespace();
            if (atEnd() || current() != ':') return fail("expected ':'");
            ++position_;
            whitespace();
            if (!value(depth)) return false;
            whitespace();
            if (atEnd()) return fail("expected ',' or '}'");
            if (current() == ',') {
                ++position_;
                continue;
            }
            if (current() != '}') return fail("expected ',' or '}'");
            ++position_;
            // Restored on success so that the enclosing container goes on with its own path; after
            // a failure the path has already been copied.
            path_.resize(pathLength);
            return true;
        }
    }

    bool array(int depth) {
        if (depth > DeepestNesting) return fail("nested too deeply");
        ++position_;
        whitespace();
        if (!atEnd() && current() == ']') {
            ++position_;
            return true;
        }
        const std::size_t pathLength = path_.size();
        for (std::size_t index = 0;; ++index) {
            path_.resize(pathLength);
            // Set before the element is scanned, so that [1,] fails at offset 3 with the path
            // "$[1]".
            path_ += '[' + std::to_string(index) + ']';
            whitespace();
            if (!value(depth)) return false;
            whitespace();
            if (atEnd()) return fail("expected ',' or ']'");
            if (current() == ',') {
                ++position_;
                continue;
            }
            if (current() != ']') return fail("expected ',' or ']'");
            ++position_;
            path_.resize(pathLength);
            return true;
        }
    }

    std::string_view text_;
    // A byte offset that never exceeds the size of text_, which the compare calls need in order
    // not to throw.
    std::size_t position_ = 0;
    std::string path_;
    JsonSyntaxError error_;
};

}  // namespace

JsonSyntaxError findJsonSyntaxError(std::string_view text) { return Scanner(text).scan(); }

void lineAndColumn(std::string_view text, std::size_t offset, int& line, int& column) {
    if (offset > text.size()) offset = text.size();
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = static_cast<int>(offset - lineStart) + 1;
}

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
