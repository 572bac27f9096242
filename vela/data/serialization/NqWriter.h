// The NQ operations of the nesting writer: blocks, member names without
// quotes, texts between apostrophes.
//
// A block is an optional type word followed by braces (LIST{...},
// @Person{...}); with line breaks the word stands on its own line and the
// opening brace on the next, at the enclosing indentation. Internal to the
// library.
#pragma once

#include <cstring>

#include "vela/data/serialization/NestingWriter.h"

namespace vela {
namespace data {
namespace serialization {
namespace detail {

class NqWriter : public NestingWriter {
public:
    NqWriter(std::ostream* os, FormattingOptions options) : NestingWriter(os, nqEscapes(), options) {}

    void beginBlock(const char* word, const char* prefix = "") {
        if (word != nullptr && *word != '\0') {
            put(prefix);
            put(word);
            writeNewlineAndIndent();
        }
        put('{');
        push(Kind::Block);
    }
    void endBlock() {
        if (pop(Kind::Block) != 0) writeNewlineAndIndent();
        put('}');
    }

    void writeString(const char* text) { putQuoted(text, '\''); }
    void writeString(const char* text, std::size_t length) { putQuoted(text, length, '\''); }
    void writeMember(const char* name) {
        put(name);
        put(':');
    }

    // The members of data specifications, shared with JSON
    // (vela/data/serialization/DataSpecificationMembers.h).
    void memberName(const char* name) { writeMember(name); }
    void text(const char* value) { writeString(value); }
    void beginNested() { beginBlock("DataSpecification"); }
    void endNested() { endBlock(); }
};

}  // namespace detail
}  // namespace serialization
}  // namespace data
}  // namespace vela
