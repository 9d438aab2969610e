#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/codepage.h"

namespace vorn {
namespace {

constexpr char kConverterName[] = "windows-936-2000";
constexpr unsigned char kFirstLead = 0x81;
constexpr unsigned char kLastLead = 0xFE;
constexpr unsigned char kFirstTrail = 0x40;
constexpr unsigned char kLastTrail = 0xFE;

// UTF-8 of one decoded character, at most three bytes for the code page's BMP repertoire; the
// bytes come first so the whole struct can be copied to the output in one go.
struct Utf8Char {
    char bytes[3] = {};
    unsigned char length = 0;
};
static_assert(sizeof(Utf8Char) == 4);

constexpr Utf8Char kReplacement{{'\xEF', '\xBF', '\xBD'}, 3};

bool IsTrail(unsigned char b) { return b >= kFirstTrail && b <= kLastTrail && b != 0x7F; }

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr OpenConverter() {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(kConverterName, &status));
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

// Decodes a short byte sequence with ICU, failing on anything ICU would substitute.
Utf8Char DecodeStrictly(UConverter* converter, const char* bytes, int length) {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    UChar units[4];
    const int produced = ucnv_toUChars(converter, units, 4, bytes, length, &status);
    ucnv_reset(converter);
    if (U_FAILURE(status) || produced != 1 || U16_IS_SURROGATE(units[0])) return kReplacement;
    Utf8Char out;
    int32_t offset = 0;
    U8_APPEND_UNSAFE(out.bytes, offset, units[0]);
    out.length = static_cast<unsigned char>(offset);
    return out;
}

// Every character code of NextCp936Code decoded once through ICU, so bulk decoding is a
// lookup.
struct DecodeTable {
    std::vector<Utf8Char> chars;  // by code; single bytes below 0x100, pairs from 0x8140

    DecodeTable() : chars(256 * 256, kReplacement) {
        ConverterPtr converter = OpenConverter();
        if (!converter) return;
        for (int b = 0x80; b <= 0xFF; ++b) {
            if (b >= kFirstLead && b <= kLastLead) continue;
            const char byte = static_cast<char>(b);
            chars[b] = DecodeStrictly(converter.get(), &byte, 1);
        }
        for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
            for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
                if (!IsTrail(static_cast<unsigned char>(trail))) continue;
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                chars[lead * 256 + trail] = DecodeStrictly(converter.get(), pair, 2);
            }
        }
    }
};

const DecodeTable& Table() {
    static const DecodeTable table;
    return table;
}

}  // namespace

std::size_t DecodeCp936Into(std::string_view bytes, char* out) {
    const Utf8Char* const chars = Table().chars.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    char* const start = out;
    while (p < end) {
        if (*p < 0x80) {
            const auto* const run = p;
            p = Cp936AsciiRunEnd(p, end);
            std::memcpy(out, run, static_cast<std::size_t>(p - run));
            out += p - run;
            continue;
        }
        // Each character is written as four bytes and the cursor moves by its real length: one
        // fixed-size copy is cheaper than a copy of variable length.
        const Utf8Char& c = chars[NextCp936Code(p, end)];
        std::memcpy(out, &c, sizeof c);
        out += c.length;
    }
    return static_cast<std::size_t>(out - start);
}

char32_t DecodeCp936Code(unsigned code) {
    if (code < 0x80) return code;
    const Utf8Char& c = Table().chars[code & 0xFFFF];
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes);
    int32_t offset = 0;
    UChar32 decoded = 0;
    U8_NEXT_UNSAFE(bytes, offset, decoded);
    return static_cast<char32_t>(decoded);
}

void AppendDecodedCp936(std::string_view bytes, std::string& out) {
    const std::size_t old = out.size();
    out.resize(old + MaxDecodedSize(bytes.size()));
    out.resize(old + DecodeCp936Into(bytes, out.data() + old));
}

std::string DecodeCp936(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    AppendDecodedCp936(bytes, out);
    return out;
}

namespace {

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    int32_t i = 0;
    const auto length = static_cast<int32_t>(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) c = 0xFFFD;
        if (c <= 0xFFFF) {
            units.push_back(static_cast<char16_t>(c));
        } else {
            units.push_back(static_cast<char16_t>(U16_LEAD(c)));
            units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        }
    }
    return units;
}

std::string EncodeUtf16(UConverter* converter, const std::u16string& units) {
    if (units.empty()) return {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter, "?", 1, &status);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                          &status);
    std::string out(units.size() * 2 + 4, '\0');
    status = U_ZERO_ERROR;
    const int32_t written = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                            reinterpret_cast<const UChar*>(units.data()),
                                            static_cast<int32_t>(units.size()), &status);
    ucnv_reset(converter);
    if (U_FAILURE(status)) return std::string(units.size(), '?');
    out.resize(written);
    return out;
}

}  // namespace

std::string EncodeCp936(std::string_view utf8) {
    bool ascii = true;
    for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(utf8);
    // One converter per thread: opening one per call would dominate short conversions.
    thread_local ConverterPtr converter = OpenConverter();
    if (!converter) return std::string(utf8.size(), '?');
    return EncodeUtf16(converter.get(), ToUtf16(utf8));
}

bool IsWellFormedUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int64_t>(bytes.size());
    int64_t at = 0;
    while (at < length) {
        if (data[at] < 0x80) {
            ++at;
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(data, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

bool IsWellFormedCp936(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while ((p = Cp936AsciiRunEnd(p, end)) < end) {
        if (DecodeCp936Code(NextCp936Code(p, end)) == U'\uFFFD') return false;
    }
    return true;
}

int Cp936CharCode(char32_t codePoint) {
    constexpr int kOneByteBase = 65536;
    if (codePoint < 0x80) return kOneByteBase + static_cast<int>(codePoint);
    std::string utf8;
    if (codePoint <= 0x10FFFF && !U_IS_SURROGATE(codePoint)) {
        char buffer[4];
        int32_t offset = 0;
        U8_APPEND_UNSAFE(buffer, offset, static_cast<UChar32>(codePoint));
        utf8.assign(buffer, offset);
    }
    const std::string bytes = EncodeCp936(utf8.empty() ? std::string("?") : utf8);
    if (bytes.size() == 2) {
        return static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1]);
    }
    if (bytes.size() == 1) return kOneByteBase + static_cast<unsigned char>(bytes[0]);
    return kOneByteBase + '?';
}

}  // namespace vorn
