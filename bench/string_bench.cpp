// Converting strings between UTF-8 and UTF-16, beside ICU on the same texts
// in the same run; counting the characters of a UTF-8 string; setting and
// appending short texts.
//
// Texts of 1 KiB and 1 MiB (of UTF-8), ASCII and mixed (Latin letters with
// accents, Greek, CJK and emoji among ASCII words). Each conversion is
// measured at two levels:
//  - Whole: convertToUtf16String / convertToUtf8String, which validate and
//    measure the source, make a new transient string of that size and fill
//    it. Beside it, ICU doing the same work for a zero-terminated text:
//    u_strFromUTF8 / u_strToUTF8 asked for the size (preflight), a buffer of
//    that size, then the conversion.
//  - Codec: the library's one validating pass (finding the terminator
//    included) into a buffer that is already large enough. Beside it, ICU's
//    single call into the same kind of buffer, once given the source length
//    and once given a zero-terminated text (length -1).
// Bytes per second are of the source text; the ratio against ICU is the
// ratio of the times.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include "vela/data/strings/StringCodec.h"
#include "vela/data/strings/StringConversion.h"
#include "vela/data_store/StringFactory.h"

using namespace vela::data;

namespace {

// A UTF-8 text of `bytes` bytes or a little less, repeating `pattern`
// (whole characters only).
std::string textOf(const std::string& pattern, std::size_t bytes) {
    std::string text;
    while (text.size() + pattern.size() <= bytes) text += pattern;
    for (std::size_t i = 0; i < pattern.size() && text.size() < bytes; ++i) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (c < 0x80) text += pattern[i];
        else break;
    }
    return text;
}

const std::string kAsciiPattern = "The quick brown fox jumps over the lazy dog; 0123456789. ";
const std::string kMixedPattern =
    "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, "          // German
    "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 "  // Greek
    "\xE4\xB8\x96\xE7\x95\x8C\xE4\xBD\xA0\xE5\xA5\xBD "  // CJK
    "caf\xC3\xA9 \xF0\x9F\x98\x80 ok. ";                 // emoji

const std::string& text(int kind, int size) {
    static const std::string texts[2][2] = {
        {textOf(kAsciiPattern, 1024), textOf(kAsciiPattern, 1 << 20)},
        {textOf(kMixedPattern, 1024), textOf(kMixedPattern, 1 << 20)},
    };
    return texts[kind][size];
}

void label(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const int size = static_cast<int>(state.range(1));
    state.SetLabel(std::string(kind == 0 ? "ascii" : "mixed") + (size == 0 ? " 1KiB" : " 1MiB"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text(kind, size).size()));
}

std::u16string utf16Of(const std::string& utf8) {
    Utf8String source = createUtf8String();
    source.set(utf8.c_str());
    const Utf16String converted = convertToUtf16String(source);
    return std::u16string(converted.get());
}

// UTF-8 to UTF-16 -------------------------------------------------------

void Utf8ToUtf16_Whole_Vela(benchmark::State& state) {
    const std::string& utf8 = text(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Utf8String source = createUtf8String();
    source.set(utf8.c_str());
    for (auto _ : state) {
        Utf16String converted = convertToUtf16String(source);
        benchmark::DoNotOptimize(converted.get());
    }
    label(state);
}

void Utf8ToUtf16_Whole_Icu(benchmark::State& state) {
    const std::string& utf8 = text(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8(nullptr, 0, &length, utf8.c_str(), -1, &status);
        status = U_ZERO_ERROR;
        std::vector<UChar> out(static_cast<std::size_t>(length) + 1);
        u_strFromUTF8(out.data(), length + 1, &length, utf8.c_str(), -1, &status);
        if (U_FAILURE(status)) state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(out.data());
    }
    label(state);
}

void Utf8ToUtf16_Codec_Vela(benchmark::State& state) {
    const std::string& utf8 = text(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<char16_t> out(codec::utf8WorstCase(utf8.size()) + 1);
    for (auto _ : state) {
        std::size_t written = 0;
        if (!codec::transcodeUtf8(utf8.c_str(), std::strlen(utf8.c_str()), out.data(), written))
            state.SkipWithError("invalid");
        benchmark::DoNotOptimize(out.data());
    }
    label(state);
}

void Utf8ToUtf16_Codec_IcuWithLength(benchmark::State& state) {
    const std::string& utf8 = text(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<UChar> out(utf8.size() + 1);
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                      static_cast<int32_t>(utf8.size()), &status);
        if (U_FAILURE(status)) state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(out.data());
    }
    label(state);
}

void Utf8ToUtf16_Codec_IcuTerminated(benchmark::State& state) {
    const std::string& utf8 = text(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<UChar> out(utf8.size() + 1);
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, utf8.c_str(), -1, &status);
        if (U_FAILURE(status)) state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(out.data());
    }
    label(state);
}

// UTF-16 to UTF-8 -------------------------------------------------------

void Utf16ToUtf8_Whole_Vela(benchmark::State& state) {
    const std::u16string utf16 = utf16Of(text(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    Utf16String source = createUtf16String();
    source.set(utf16.c_str());
    for (auto _ : state) {
        Utf8String converted = convertToUtf8String(source);
        benchmark::DoNotOptimize(converted.get());
    }
    label(state);
}

void Utf16ToUtf8_Whole_Icu(benchmark::State& state) {
    const std::u16string utf16 = utf16Of(text(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strToUTF8(nullptr, 0, &length, utf16.c_str(), -1, &status);
        status = U_ZERO_ERROR;
        std::vector<char> out(static_cast<std::size_t>(length) + 1);
        u_strToUTF8(out.data(), length + 1, &length, utf16.c_str(), -1, &status);
        if (U_FAILURE(status)) state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(out.data());
    }
    label(state);
}

void Utf16ToUtf8_Codec_Vela(benchmark::State& state) {
    const std::u16string utf16 = utf16Of(text(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    std::vector<char> out(codec::utf16WorstCase(utf16.size()) + 1);
    for (auto _ : state) {
        std::size_t written = 0;
        if (!codec::transcodeUtf16ToUtf8(utf16.c_str(), codec::detail::lengthOf(utf16.c_str()), out.data(), written))
            state.SkipWithError("invalid");
        benchmark::DoNotOptimize(out.data());
    }
    label(state);
}

void Utf16ToUtf8_Codec_IcuWithLength(benchmark::State& state) {
    const std::u16string utf16 = utf16Of(text(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    std::vector<char> out(utf16.size() * 3 + 1);
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, utf16.data(),
                    static_cast<int32_t>(utf16.size()), &status);
        if (U_FAILURE(status)) state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(out.data());
    }
    label(state);
}

void Utf16ToUtf8_Codec_IcuTerminated(benchmark::State& state) {
    const std::u16string utf16 = utf16Of(text(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    std::vector<char> out(utf16.size() * 3 + 1);
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, utf16.c_str(), -1, &status);
        if (U_FAILURE(status)) state.SkipWithError("ICU failed");
        benchmark::DoNotOptimize(out.data());
    }
    label(state);
}

// Strings of the transient store --------------------------------------------

void Utf8Length(benchmark::State& state) {
    const std::string& utf8 = text(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Utf8String string = createUtf8String();
    string.set(utf8.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(string.length());
    label(state);
}

void SetShortText(benchmark::State& state) {
    Utf8String string = createUtf8String();
    const char* texts[] = {"Ada", "Lovelace", "Analytical", "Engine"};
    std::size_t i = 0;
    for (auto _ : state) {
        string.set(texts[i++ & 3]);
        benchmark::DoNotOptimize(string.get());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void SetShortWideText(benchmark::State& state) {
    Utf8String string = createUtf8String();
    const wchar_t* texts[] = {L"Ada", L"Lovelace", L"Gr\u00fc\u00dfe", L"\u4e16\u754c"};
    std::size_t i = 0;
    for (auto _ : state) {
        string.set(texts[i++ & 3]);
        benchmark::DoNotOptimize(string.get());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Appends `count` short texts to an emptied string: the buffer grows to the
// exact length at every append, so the cost per append grows with the
// length.
void AppendShortTexts(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Utf16String string = createUtf16String();
    for (auto _ : state) {
        string.set(u"");
        for (int i = 0; i < count; ++i) string.append(u"word ");
        benchmark::DoNotOptimize(string.get());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int kind : {0, 1})
        for (int size : {0, 1}) b->Args({kind, size});
}

}  // namespace

BENCHMARK(Utf8ToUtf16_Whole_Vela)->Apply(sizes);
BENCHMARK(Utf8ToUtf16_Whole_Icu)->Apply(sizes);
BENCHMARK(Utf8ToUtf16_Codec_Vela)->Apply(sizes);
BENCHMARK(Utf8ToUtf16_Codec_IcuWithLength)->Apply(sizes);
BENCHMARK(Utf8ToUtf16_Codec_IcuTerminated)->Apply(sizes);
BENCHMARK(Utf16ToUtf8_Whole_Vela)->Apply(sizes);
BENCHMARK(Utf16ToUtf8_Whole_Icu)->Apply(sizes);
BENCHMARK(Utf16ToUtf8_Codec_Vela)->Apply(sizes);
BENCHMARK(Utf16ToUtf8_Codec_IcuWithLength)->Apply(sizes);
BENCHMARK(Utf16ToUtf8_Codec_IcuTerminated)->Apply(sizes);
BENCHMARK(Utf8Length)->Apply(sizes);
BENCHMARK(SetShortText);
BENCHMARK(SetShortWideText);
BENCHMARK(AppendShortTexts)->Arg(1)->Arg(16)->Arg(128);
