// The SIMD substring search against std::string_view::find, at every vector width this
// processor has, around the edges of its blocks and on random text.
#include "search/kernels/substring_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vorn {
namespace {

std::vector<SimdWidth> Widths() {
    std::vector<SimdWidth> widths = {SimdWidth::Portable};
    if (BestSimdWidth() >= SimdWidth::Sse2) widths.push_back(SimdWidth::Sse2);
    if (BestSimdWidth() >= SimdWidth::Avx2) widths.push_back(SimdWidth::Avx2);
    if (BestSimdWidth() == SimdWidth::Avx512) widths.push_back(SimdWidth::Avx512);
    return widths;
}

const char* Name(SimdWidth width) {
    switch (width) {
        case SimdWidth::Avx512:
            return "avx512";
        case SimdWidth::Avx2:
            return "avx2";
        case SimdWidth::Sse2:
            return "sse2";
        default:
            return "portable";
    }
}

// Every place a needle can sit in haystacks around one and two rounds of either width.
TEST(SubstringFinder, FindsTheNeedleAtEveryOffsetAroundBlockEdges) {
    const std::vector<std::string> needles = {
        "q", "qz", "qzq", "中国", "qqqqqqqqqqqqqqqqqqqz", std::string(40, 'q') + "z"};
    for (const SimdWidth width : Widths()) {
        for (const std::string& needle : needles) {
            const ByteFrequencies frequencies(std::string(100, 'x') + needle);
            const SubstringFinder finder(needle, frequencies, width);
            for (std::size_t size = needle.size(); size <= 140; ++size) {
                for (std::size_t at = 0; at + needle.size() <= size; ++at) {
                    std::string haystack(size, 'x');
                    haystack.replace(at, needle.size(), needle);
                    ASSERT_EQ(finder.Find(haystack), at)
                        << Name(width) << " needle " << needle << " size " << size;
                    ASSERT_EQ(finder.Find(haystack, at + 1), haystack.find(needle, at + 1))
                        << Name(width) << " needle " << needle << " size " << size;
                }
            }
        }
    }
}

TEST(SubstringFinder, EdgeCases) {
    const struct {
        const char* name;
        std::string haystack;
        std::string needle;
        std::size_t from;
        std::size_t found;
    } cases[] = {
        {"needle longer than haystack", "abc", "abcd", 0, std::string::npos},
        {"needle equal to haystack", "abcd", "abcd", 0, 0},
        {"from past the end", "abc", "c", 4, std::string::npos},
        {"from at the end, empty needle", "abc", "", 3, 3},
        {"empty haystack, empty needle", "", "", 0, 0},
        {"empty haystack", "", "a", 0, std::string::npos},
        {"repeated bytes", std::string(70, 'a'), std::string(33, 'a'), 5, 5},
        {"overlapping candidates", std::string(64, 'a') + "b", std::string(31, 'a') + "b", 0, 33},
        {"almost at the end", std::string(95, 'a') + "ab", "ab", 0, 95},
        {"probe bytes match, the rest does not", std::string(80, 'x') + "zyq", "ayq", 0,
         std::string::npos},
        {"high bytes", std::string(40, '\x80') + "\xE4\xB8\xAD\xFE", "\xB8\xAD\xFE", 0, 41},
    };
    for (const SimdWidth width : Widths()) {
        for (const auto& c : cases) {
            const SubstringFinder finder(c.needle, ByteFrequencies(c.haystack), width);
            EXPECT_EQ(finder.Find(c.haystack, c.from), c.found) << Name(width) << ' ' << c.name;
        }
    }
}

// Bytes after the haystack may be read but never reported as part of a match, wherever the
// haystack ends inside the needle.
TEST(SubstringFinder, NeverMatchesPastTheHaystackWhenReadingBeyondIt) {
    for (const SimdWidth width : Widths()) {
        for (const std::string needle : {"abc", "中国", "abcdefgh"}) {
            for (std::size_t at = 0; at < 140; ++at) {
                const std::string column = std::string(at, 'x') + needle + std::string(200, 'x');
                const SubstringFinder finder(needle, ByteFrequencies(column), width);
                for (std::size_t cut = at; cut < at + needle.size(); ++cut) {
                    ASSERT_EQ(
                        finder.Find(std::string_view(column).substr(0, cut), 0, column.size()),
                        SubstringFinder::npos)
                        << Name(width) << ' ' << needle << " at " << at << " cut " << cut;
                }
                ASSERT_EQ(finder.Find(std::string_view(column).substr(0, at + needle.size()), 0,
                                      column.size()),
                          at)
                    << Name(width) << ' ' << needle << " at " << at;
            }
        }
    }
}

TEST(SubstringFinder, AgreesWithStringViewFindOnRandomText) {
    std::mt19937 random(1234);
    const std::vector<std::string> pieces = {"a", "b", "c", "\xE4\xB8\xAD", "\xE5\x9B\xBD", "\xFF"};
    const auto text = [&](std::size_t maxPieces) {
        std::string out;
        const std::size_t n = random() % (maxPieces + 1);
        for (std::size_t i = 0; i < n; ++i) out += pieces[random() % pieces.size()];
        return out;
    };
    for (const SimdWidth width : Widths()) {
        for (int round = 0; round < 3000; ++round) {
            const std::string haystack = text(200);
            std::string needle = text(4);
            if (round % 3 == 0 && !haystack.empty()) {
                const std::size_t at = random() % haystack.size();
                needle = haystack.substr(at, 1 + random() % 12);
            }
            // Real counts and no counts at all: the probe choice must never change the answer.
            const ByteFrequencies frequencies =
                round % 2 == 0 ? ByteFrequencies(haystack) : ByteFrequencies();
            const SubstringFinder finder(needle, frequencies, width);
            const std::size_t from = random() % (haystack.size() + 2);
            ASSERT_EQ(finder.Find(haystack, from), std::string_view(haystack).find(needle, from))
                << Name(width) << " round " << round;
        }
    }
}

// Rows of 0 to 150 bytes over a small alphabet, so that rows run across many 64-byte rounds,
// empty rows put many separators in one round, and hits straddle the round edges. Needles of every
// length marked exactly; some rows hold the needle, or the needle but for its last byte, put in
// at random, so that long needles are found too.
TEST(SubstringFinder, MarkRowsMarksExactlyTheRowsHoldingTheNeedle) {
    std::mt19937 random(99);
    const std::string alphabet = "ab\xE4\xB8";
    for (int round = 0; round < 600; ++round) {
        std::string needle;
        const std::size_t needleLength = 1 + round % kMarkedBytesOfOneNeedle;
        for (std::size_t i = 0; i < needleLength; ++i) needle += alphabet[random() % 2];
        std::string nearMiss = needle;
        nearMiss.back() = nearMiss.back() == 'a' ? 'b' : 'a';
        std::vector<std::string> rows(1 + random() % 300);
        std::string text;
        for (std::string& row : rows) {
            const std::size_t length = random() % 4 == 0 ? 0 : random() % 151;
            for (std::size_t i = 0; i < length; ++i) row += alphabet[random() % alphabet.size()];
            const std::size_t plant = random() % 6;
            if (plant < 2) row.insert(random() % (row.size() + 1), plant == 0 ? needle : nearMiss);
            text += row + '\xFF';
        }
        for (const SimdWidth width : Widths()) {
            const SubstringFinder finder(needle, ByteFrequencies(text), width);
            if (width < SimdWidth::Avx2) continue;
            if (!finder.MarksRows()) GTEST_SKIP() << "no AVX2 with a fast pext here";
            std::vector<std::uint64_t> bits(rows.size() / 64 + 2);
            finder.MarkRows(text, '\xFF', bits.data());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const bool marked = (bits[i / 64] >> (i % 64) & 1) != 0;
                ASSERT_EQ(marked, rows[i].find(needle) != std::string::npos)
                    << Name(width) << " round " << round << " row " << i << " needle " << needle;
            }
            for (std::size_t i = rows.size(); i < bits.size() * 64; ++i) {
                ASSERT_EQ(bits[i / 64] >> (i % 64) & 1, 0u)
                    << Name(width) << " round " << round << " bit " << i;
            }
        }
    }
}

// Each needle found at or after where the one before it was first found, needles compared by
// their first kMarkedBytes bytes.
bool HoldsInOrder(const std::string& row, const std::vector<std::string>& needles) {
    std::size_t position = 0;
    for (const std::string& needle : needles) {
        position = row.find(needle.substr(0, kMarkedBytes), position);
        if (position == std::string::npos) return false;
    }
    return true;
}

TEST(MarkRowsInOrder, MarksTheRowsHoldingTheNeedlesInOrder) {
    if (!RowMarkingAvailable()) GTEST_SKIP() << "no AVX2 with a fast pext here";
    std::mt19937 random(7);
    const std::string alphabet = "abc\xE4";
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> rows(1 + random() % 200);
        std::string text;
        for (std::string& row : rows) {
            const std::size_t length = random() % 5 == 0 ? 0 : random() % 120;
            for (std::size_t i = 0; i < length; ++i) row += alphabet[random() % alphabet.size()];
            text += row + '\xFF';
        }
        std::vector<std::string> needles(1 + random() % kMaxMarkedNeedles);
        // Half the time all of one length, as keywords of one Chinese character each are.
        const std::size_t shared = random() % 2 == 0 ? 1 + random() % 6 : 0;
        for (std::string& needle : needles) {
            const std::size_t length = shared != 0 ? shared : 1 + random() % 6;
            for (std::size_t i = 0; i < length; ++i) needle += alphabet[random() % 3];
        }
        const std::vector<std::string_view> views(needles.begin(), needles.end());
        for (const SimdWidth width : Widths()) {
            if (width < SimdWidth::Avx2) continue;
            std::vector<std::uint64_t> bits(rows.size() / 64 + 2);
            MarkRowsInOrder(views, text, '\xFF', bits.data(), width);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const bool marked = (bits[i / 64] >> (i % 64) & 1) != 0;
                ASSERT_EQ(marked, HoldsInOrder(rows[i], needles))
                    << Name(width) << " round " << round << " row " << i;
            }
        }
    }
}

// The last row of a text ending at every offset of its last rounds, holding the needles right at
// its end or one byte short of them, after rows of 37 bytes, or of 3 and 2 bytes by turns (which
// puts the last row in a word of marks after the one the round before it filled); and zero
// bytes past the text in memory, which a needle holding a zero byte would match there.
TEST(MarkRowsInOrder, MarksTheLastRowWhereverTheTextEnds) {
    if (!RowMarkingAvailable()) GTEST_SKIP() << "no AVX2 with a fast pext here";
    const std::vector<std::vector<std::string>> cases = {
        {"ab"}, {"abc"}, {std::string("a\0", 2)}, {"x", "ab"}, {"q", std::string(1, '\0')},
    };
    for (const std::vector<std::string>& needles : cases) {
        const std::vector<std::string_view> views(needles.begin(), needles.end());
        for (std::size_t length = 1; length <= 5 * 64; ++length) {
            for (const bool whole : {true, false}) {
                for (const std::vector<std::size_t>& fillers :
                     std::vector<std::vector<std::size_t>>{{37}, {3, 2}}) {
                    std::string last;
                    for (const std::string& needle : needles) last += needle;
                    if (!whole) last.pop_back();
                    std::string text;
                    std::size_t rows = 0;
                    while (text.size() + last.size() + 1 < length) {
                        const std::size_t filler = std::min(fillers[rows % fillers.size()],
                                                            length - text.size() - last.size() - 1);
                        text += std::string(filler - 1, 'q') + '\xFF';
                        ++rows;
                    }
                    text += last + '\xFF';
                    ++rows;
                    const std::string memory = text + std::string(8, '\0');
                    const std::string_view inMemory(memory.data(), text.size());
                    for (const SimdWidth width : Widths()) {
                        if (width < SimdWidth::Avx2) continue;
                        std::vector<std::uint64_t> bits(rows / 64 + 2);
                        MarkRowsInOrder(views, inMemory, '\xFF', bits.data(), width);
                        for (std::size_t i = 0; i < bits.size() * 64; ++i) {
                            ASSERT_EQ((bits[i / 64] >> (i % 64) & 1) != 0, whole && i == rows - 1)
                                << Name(width) << " length " << text.size() << " last row " << last
                                << " filler " << fillers.back() << " row " << i;
                        }
                    }
                }
            }
        }
    }
}

TEST(SubstringFinder, MarksRowsOnlyForShortNeedlesAtFullWidth) {
    const ByteFrequencies none;
    const std::string longest(kMarkedBytesOfOneNeedle, 'a');
    EXPECT_FALSE(SubstringFinder("", none, SimdWidth::Avx2).MarksRows());
    EXPECT_FALSE(SubstringFinder(longest + "b", none, SimdWidth::Avx2).MarksRows());
    EXPECT_FALSE(SubstringFinder("ab", none, SimdWidth::Sse2).MarksRows());
    EXPECT_FALSE(SubstringFinder("ab", none, SimdWidth::Portable).MarksRows());
    // Two Chinese characters, and three, are marked where marking runs at all.
    EXPECT_EQ(SubstringFinder("\xE4\xBB\x80\xE4\xB9\x88", none, SimdWidth::Avx2).MarksRows(),
              RowMarkingAvailable());
    EXPECT_EQ(SubstringFinder(longest, none, SimdWidth::Avx2).MarksRows(), RowMarkingAvailable());
}

TEST(SubstringFinder, RarerNeedlesExpectFewerCandidates) {
    const ByteFrequencies frequencies(std::string(1000, 'a') + std::string(100, 'b') + "cd");
    const auto expected = [&](const char* needle) {
        return SubstringFinder(needle, frequencies).ExpectedCandidates(frequencies);
    };
    EXPECT_LT(expected("cd"), expected("ab"));
    EXPECT_LT(expected("ab"), expected("aa"));
    EXPECT_LT(expected("b"), expected("a"));
}

}  // namespace
}  // namespace vorn
