/*
 * Keeps the text of a label as UTF-8 bytes in one std::string and offers it through the string
 * adaptor interface. Wide text is converted on its way in, while narrow text is stored byte for
 * byte as given. Lengths count code points, but size, capacity and reserve count bytes. Comparing
 * with or copying from another adaptor first passes through one check that it is a UTF-8 string.
 */
#include "vela/data_store/transient/EdgeLabel.h"

#include <cstring>

#include "vela/data/DataError.h"
#include "vela/data/DataSpecification.h"
#include "vela/data/StandardSpecifications.h"
#include "vela/data_store/Unavailable.h"

namespace vela {
namespace data_store {
namespace transient {

namespace {

// The UTF-8 form of wide text: UTF-16 units (a surrogate pair combines) or,
// where a unit holds more, a whole code point. An unpaired surrogate or a
// unit beyond U+10FFFF reports DataError::InvalidUtf16String.
std::string utf8Of(const wchar_t* text) {
    std::string out;
    for (const wchar_t* unit = text; *unit != 0; ++unit) {
        char32_t point = static_cast<char32_t>(*unit);
        if (point >= 0xD800 && point <= 0xDBFF) {
            // Reading one unit ahead stays within the text: at worst it is the terminating zero,
            // which fails the range check below.
            const char32_t low = static_cast<char32_t>(unit[1]);
            if (low < 0xDC00 || low > 0xDFFF) data::report(data::DataError::InvalidUtf16String);
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
            ++unit;
        } else if ((point >= 0xDC00 && point <= 0xDFFF) || point > 0x10FFFF) {
            data::report(data::DataError::InvalidUtf16String);
        }
        // The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2
        // 82 AC.
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0 | (point >> 6));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            out += static_cast<char>(0xE0 | (point >> 12));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (point >> 18));
            out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return out;
}

// The first code point of UTF-8 text that is not empty; a malformed lead
// counts as the byte it is.
char32_t firstCodePoint(const std::string& text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const int continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // A sequence cut short by the end of the text also answers its lead byte, which keeps the loop
    // below inside the text.
    if (continuation == 0 || text.size() <= static_cast<std::size_t>(continuation)) return lead;
    // The mask strips the length bits, leaving 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes. E2 82 AC runs through 0x2 and 0x82 to 0x20AC.
    char32_t point = lead & (0x3F >> continuation);
    for (int i = 1; i <= continuation; ++i) point = (point << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return point;
}

// Either adaptor may lack a specification, which then appears in the error as an empty text. The
// dereference at the end relies on data::report not returning.
const data_adaptor::Utf8String& requireUtf8(const data_adaptor::Adaptor& other, const data_adaptor::Adaptor& self) {
    const auto* string = dynamic_cast<const data_adaptor::Utf8String*>(&other);
    if (string == nullptr) {
        const data::DataSpecification* theirs = other.specification(true);
        const data::DataSpecification* mine = self.specification(true);
        data::report(data::DataError::IncompatibleValue, theirs ? theirs->toString() : "",
                     mine ? mine->toString() : "");
    }
    return *string;
}

}  // namespace

EdgeLabel::EdgeLabel(const data_store::DataStoreAdaptor* store)
    : Utf8String(data::SpecificationForBase<data::Utf8String>::get(), store) {}

EdgeLabel::~EdgeLabel() = default;

// Null is stored as the empty text, which is why isNull can answer false at all times.
void EdgeLabel::setText(const char* text) { text_ = text != nullptr ? text : ""; }

// The pointer reaches into the label's own storage and holds only until the text next changes.
const char* EdgeLabel::getImpl() const { return text_.c_str(); }

int EdgeLabel::compare(const data_adaptor::Adaptor& other) const {
    const char* theirs = requireUtf8(other, *this).getImpl();
    // A string without text orders before every label, even an empty one.
    if (theirs == nullptr) return 1;
    // strcmp compares bytes as unsigned, which for well-formed UTF-8 is also the order of the code
    // points.
    const int order = std::strcmp(text_.c_str(), theirs);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void EdgeLabel::setEqualTo(const data_adaptor::Adaptor& other) {
    const data_adaptor::Utf8String& source = requireUtf8(other, *this);
    // A source whose text is null leaves this label empty, through setText.
    if (&source != this) setText(source.getImpl());
}

// Counts the bytes that do not have the continuation form 10xxxxxx: the four bytes 61 E2 82 AC
// make a length of 2.
unsigned long long EdgeLabel::length() const {
    unsigned long long points = 0;
    for (const char byte : text_)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++points;
    return points;
}

unsigned long long EdgeLabel::size() const { return text_.size(); }

unsigned long long EdgeLabel::capacity() const { return text_.capacity(); }

void EdgeLabel::reserve(unsigned long long count) {
    // Tested before the cast, which could shorten the count where std::size_t is narrower;
    // 0x7FFFFFFF itself still passes.
    if (count > 0x7FFFFFFFull) data::report(data::DataError::InvalidArgument, "Too many code units", "count");
    text_.reserve(static_cast<std::size_t>(count));
}

unsigned long long EdgeLabel::fixedCapacity() const { return 0; }

bool EdgeLabel::empty() const { return text_.empty(); }

bool EdgeLabel::isNull() const { return false; }

data_adaptor::Sequence* EdgeLabel::characters() { reportUnavailable("characters", "character sequences of edge labels"); }

// Orders the text as if the character were a string of one code point: against 'a', an empty text
// gives -1, "a" gives 0 and "ab" gives 1.
int EdgeLabel::compare(char32_t character) const {
    if (text_.empty()) return -1;
    const char32_t first = firstCodePoint(text_);
    if (first != character) return first < character ? -1 : 1;
    return length() > 1 ? 1 : 0;
}

int EdgeLabel::compare(char16_t character) const { return compare(static_cast<char32_t>(character)); }

// Going through unsigned char keeps a byte such as 0xE9 at U+00E9 where char is signed, instead of
// extending its sign.
int EdgeLabel::compare(char character) const { return compare(static_cast<char32_t>(static_cast<unsigned char>(character))); }

void EdgeLabel::clearImpl() { text_.clear(); }

// The conversion finishes before the assignment, so wide text that it refuses leaves the old text
// in place.
void EdgeLabel::setImpl(const wchar_t* text) { text_ = text != nullptr ? utf8Of(text) : std::string(); }

void EdgeLabel::setImpl(const char* text) { setText(text); }

// Null appends nothing, whereas setting null empties the label.
void EdgeLabel::appendImpl(const wchar_t* text) {
    if (text != nullptr) text_ += utf8Of(text);
}

void EdgeLabel::appendImpl(const char* text) {
    if (text != nullptr) text_ += text;
}

}  // namespace transient
}  // namespace data_store
}  // namespace vela
