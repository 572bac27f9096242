// The writer that both text syntaxes share: separators, line breaks,
// indentation and the frames of the containers open at the moment.
//
// A frame is pushed for every container (a JSON object or array, an NQ
// block) and counts the members written into it; the n-th frame from the
// outside is indented by n tabs, or n times the indent width in spaces
// (vela/data/serialization/FormattingOptions.h). nextElement() writes the
// comma between members and, with line breaks, the break and indentation in
// front of each member.
//
// The bytes are gathered in runs and handed to the stream in large pieces
// (the run is a plain block of bytes with room to spare, so that a piece is
// copied in without a call into the string library):
// a text is escaped into the run through the syntax's escape table (the
// table its Encoder writes with, so the bytes are those of one encode call
// per byte; JSON strings differ only where a byte is no part of well-formed
// UTF-8, see putEscapedUtf8), and the run goes to the stream when it is
// full, when the writer finishes, and when it is destroyed. So whatever was
// written before an error was reported reaches the stream: a failing run
// leaves its text up to the failure in the stream, as writing byte by byte
// would. The stream is flushed once, when the writer finishes or is
// destroyed.
//
// A writer without stream keeps its bytes for the caller (map keys are
// written that way, to be quoted afterwards). Internal to the library.
#pragma once

#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "vela/data/serialization/EscapeTable.h"
#include "vela/data/serialization/FormattingOptions.h"
#include "vela/platform/Export.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

class VELA_API NestingWriter {
public:
    // Frame kinds; NQ blocks carry no kind to check.
    enum class Kind : unsigned char { Block = 0, Object = 1, Array = 2 };

    // Writes to `os`, or, when `os` is null, keeps the text (collected()).
    NestingWriter(std::ostream* os, const EscapeTable& escapes, FormattingOptions options);
    NestingWriter(const NestingWriter&) = delete;
    NestingWriter& operator=(const NestingWriter&) = delete;
    // Hands what is left of the run to the stream.
    ~NestingWriter();

    // The separator and line break in front of a member of the top frame.
    void nextElement();
    // With line breaks: a break and the top frame's indentation.
    void writeNewlineAndIndent();

    void push(Kind kind);
    // Pops the top frame and answers how many members it held. An empty
    // stack reports DataError::JsonInvalidContext with the expected kind's
    // name and "<<empty>>"; a frame of another kind (unless `expected` is
    // Block) reports it with both kinds' names.
    std::size_t pop(Kind expected);
    bool isOutermost() const { return frames_.empty(); }
    bool lineBreaks() const { return options_.lineBreaks(); }

    // Raw bytes, not escaped.
    void put(char c) {
        if (used_ == room_) grow(1);
        run_[used_++] = c;
        if (used_ >= RunSize) drain();
    }
    void put(const char* text, std::size_t length) {
        if (room_ - used_ < length) grow(length);
        if (length != 0) std::memcpy(run_.get() + used_, text, length);
        used_ += length;
        if (used_ >= RunSize) drain();
    }
    void put(const char* text);

    // Bytes through the syntax's escapes.
    void putEscaped(const char* text, std::size_t length);
    // As putEscaped, for text that must be UTF-8 (JSON): well-formed UTF-8
    // passes unchanged, and each byte of 0x80 or more that is no part of a
    // well-formed form is written as \u00XX, the code point of its value, so
    // that no byte is lost and the text stays UTF-8.
    void putEscapedUtf8(const char* text, std::size_t length);
    void putEscaped(char c) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (escapes_.needsEscape(byte))
            put(escapes_.text[byte], escapes_.length[byte]);
        else
            put(c);
    }
    // The UTF-8 form, escaped, of a code unit standing alone (a surrogate
    // reports DataError::InvalidUtf16String) and of a code point (no scalar
    // value reports DataError::InvalidUtf32String).
    void putEscapedUnit(char16_t unit);
    void putEscapedCodePoint(char32_t c);

    // The whole text between two `delimiter`s, escaped; null writes null.
    void putQuoted(const char* text, char delimiter);
    void putQuoted(const char* text, std::size_t length, char delimiter);

    // Numbers: decimal integers; floating-point values as the shortest text
    // that reads back as the same value, null for infinities and NaN.
    void putNumber(long long value);
    void putNumber(unsigned long long value);
    void putNumber(double value);
    void putNumber(float value);

    // The run so far goes to the stream, and the stream is flushed.
    void finish();

    // How many bytes the writer has taken so far, handed on or not.
    std::size_t written() const { return drained_ + used_; }

    // What a writer without stream has gathered.
    std::string collected() const { return std::string(run_.get(), used_); }

    // Room for one text converted on its way out (UTF-16 or UTF-32 into
    // UTF-8), kept for the whole run so that strings allocate nothing.
    std::string& scratch() { return scratch_; }

protected:
    // The stream's line break.
    void newline();

private:
    // Large enough that a stream write is rare, small enough to stay in the
    // cache.
    static constexpr std::size_t RunSize = 8192;

    struct Frame {
        Kind kind;
        std::size_t members;
    };

    void indent(std::size_t depth);
    void drain();
    // Makes room for `more` bytes after the run.
    void grow(std::size_t more);

    std::ostream* os_;
    const EscapeTable& escapes_;
    FormattingOptions options_;
    char newline_;
    std::string indentUnit_;
    std::string indentation_;
    std::vector<Frame> frames_;
    // The run: `used_` bytes of `room_`.
    std::unique_ptr<char[]> run_;
    std::size_t used_ = 0;
    std::size_t room_ = 0;
    std::size_t drained_ = 0;
    std::string scratch_;
};

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
