#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/codepage.h"
#include "platform/tables/unicode_tables.h"
#include "platform/utf8.h"

namespace vorn {
namespace {

using namespace tables;

constexpr unsigned char kFirstLead = 0x81;
constexpr unsigned char kLastLead = 0xFE;
constexpr unsigned char kLastTrail = 0xFE;
constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char kSubstitute = '?';

// UTF-8 of one decoded character, at most three bytes for the code page's BMP repertoire; the
// bytes come first so the whole struct can be copied to the output in one go.
struct Utf8Char {
    char bytes[3] = {};
    unsigned char length = 0;
};
static_assert(sizeof(Utf8Char) == 4);

char32_t CharacterOfCode(unsigned code) {
    if (code < 0x80) return code;
    if (code < 0x100) return kCp936Singles[code - 0x80];
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFF;
    if (lead < kFirstLead || lead > kLastLead || trail < kCp936FirstTrail || trail > kLastTrail) {
        return kReplacementCharacter;
    }
    return kCp936Pairs[(lead - kCp936FirstLead) * kCp936Trails + (trail - kCp936FirstTrail)];
}

// Every character code of NextCp936Code as UTF-8, so that bulk decoding is a lookup.
struct DecodeTable {
    std::vector<Utf8Char> chars;  // by code; single bytes below 0x100, pairs from 0x8140

    DecodeTable() : chars(256 * 256) {
        for (unsigned code = 0; code < chars.size(); ++code) {
            std::int32_t length = 0;
            utf8::Append(chars[code].bytes, length, CharacterOfCode(code));
            chars[code].length = static_cast<unsigned char>(length);
        }
    }
};

const DecodeTable& Decoding() {
    static const DecodeTable table;
    return table;
}

// What each BMP character encodes to: its code (ASCII and single bytes below 0x100), kNone when
// the code page lacks it, kDropped when it is written as nothing.
constexpr std::uint16_t kNone = 0;
constexpr std::uint16_t kDropped = 0xFFFF;

bool IsDropped(char32_t c) {
    for (std::size_t i = 0; i < std::size(kCp936Dropped); i += 2) {
        if (c >= kCp936Dropped[i] && c <= kCp936Dropped[i + 1]) return true;
    }
    return false;
}

struct EncodeTable {
    std::vector<std::uint16_t> codes;

    EncodeTable() : codes(0x10000, kNone) {
        // The first code of each character wins, as the code page's own encoder has it.
        for (unsigned code = 0x80; code < 0x10000; ++code) {
            if (code >= 0x100 && code < kFirstLead * 256u) continue;
            const char32_t c = CharacterOfCode(code);
            if (c != kReplacementCharacter && codes[c] == kNone) {
                codes[c] = static_cast<std::uint16_t>(code);
            }
        }
        for (unsigned c = 0; c < 0x80; ++c) codes[c] = static_cast<std::uint16_t>(c);
        for (std::size_t i = 0; i < std::size(kCp936Dropped); i += 2) {
            for (char32_t c = kCp936Dropped[i]; c <= kCp936Dropped[i + 1] && c < 0x10000; ++c) {
                codes[c] = kDropped;
            }
        }
    }
};

std::uint16_t CodeOf(char32_t c) {
    static const EncodeTable table;
    if (c < 0x10000) return table.codes[c];
    return IsDropped(c) ? kDropped : kNone;
}

}  // namespace

std::size_t DecodeCp936Into(std::string_view bytes, char* out) {
    const Utf8Char* const chars = Decoding().chars.data();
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

char32_t DecodeCp936Code(unsigned code) { return CharacterOfCode(code & 0xFFFF); }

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

std::string EncodeCp936(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int64_t>(utf8.size());
    for (std::int64_t i = 0; i < length;) {
        if (bytes[i] < 0x80) {
            out.push_back(static_cast<char>(bytes[i++]));
            continue;
        }
        const std::int32_t c = utf8::DecodeNext(bytes, i, length);
        const std::uint16_t code = CodeOf(c < 0 ? kReplacementCharacter : static_cast<char32_t>(c));
        if (code == kDropped) continue;
        if (code == kNone) {
            out.push_back(kSubstitute);
        } else if (code < 0x100) {
            out.push_back(static_cast<char>(code));
        } else {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        }
    }
    return out;
}

bool IsWellFormedUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int64_t>(bytes.size());
    for (std::int64_t at = 0; at < length;) {
        if (data[at] < 0x80) {
            ++at;
        } else if (utf8::DecodeNext(data, at, length) < 0) {
            return false;
        }
    }
    return true;
}

bool IsWellFormedCp936(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while ((p = Cp936AsciiRunEnd(p, end)) < end) {
        if (DecodeCp936Code(NextCp936Code(p, end)) == kReplacementCharacter) return false;
    }
    return true;
}

int Cp936CharCode(char32_t codePoint) {
    constexpr int kOneByteBase = 65536;
    if (codePoint < 0x80) return kOneByteBase + static_cast<int>(codePoint);
    const bool character = codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
    const std::uint16_t code = character ? CodeOf(codePoint) : kNone;
    if (code == kNone || code == kDropped) return kOneByteBase + kSubstitute;
    return code < 0x100 ? kOneByteBase + code : code;
}

}  // namespace vorn
