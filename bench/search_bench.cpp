// vorn-bench [--records N] [--cpu-time]: times what one keystroke runs on a synthetic bank, each
// figure a median of repeated runs beside a floor from the same run: one memchr pass over the bytes
// of the same folded column, looking for a byte that never occurs.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bank_generator.h"
#include "initials/reading_initials.h"
#include "search/index/bank_index.h"
#include "search/queries/search_dispatch.h"

namespace vorn::bench {
namespace {

constexpr int kRuns = 15;
constexpr std::size_t kDefaultRecords = 1000000;

// Keeps the compiler from dropping work whose result is otherwise unused.
template <typename T>
void KeepAlive(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

double ElapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// With --cpu-time, runs and floors are timed by this thread's CPU clock instead: on a machine
// shared with other work it leaves out the time the core was taken away.
bool gCpuTime = false;

double NowMs() {
    if (!gCpuTime) {
        return std::chrono::duration<double, std::milli>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// One memchr pass over a folded column, for a byte that the whole column never holds (every
// byte counted, and each pass checked to have found nothing): the floor a scan is set beside.
class MemchrFloor {
public:
    explicit MemchrFloor(const FoldedColumn& column) : bytes_(column.Bytes()) {
        std::array<bool, 256> present{};
        for (const char c : bytes_) present[static_cast<unsigned char>(c)] = true;
        while (absent_ < 256 && present[absent_]) ++absent_;
        if (absent_ == 256) {
            std::fprintf(stderr, "vorn-bench: every byte value occurs, no floor to measure\n");
            std::exit(1);
        }
    }

    double RunMs() const {
        const double start = NowMs();
        const void* hit = std::memchr(bytes_.data(), absent_, bytes_.size());
        const double ms = NowMs() - start;
        if (hit != nullptr) {
            std::fprintf(stderr, "vorn-bench: the floor's byte %02x occurs\n", absent_);
            std::exit(1);
        }
        return ms;
    }

private:
    std::string_view bytes_;
    int absent_ = 0;
};

struct Timed {
    double ms = 0;       // median of the runs
    double floorMs = 0;  // median of the floor passes made between them
};

// run timed kRuns times, prepare (untimed) before each and a floor pass after each, so that
// the floor is measured under the same conditions as the runs it is set beside.
Timed MedianMs(const MemchrFloor& floor, const std::function<void()>& prepare,
               const std::function<void()>& run) {
    std::vector<double> times;
    std::vector<double> floors;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        const double start = NowMs();
        run();
        times.push_back(NowMs() - start);
        floors.push_back(floor.RunMs());
    }
    return {Median(times), Median(floors)};
}

double MemchrFloorMs(const MemchrFloor& floor) {
    std::vector<double> floors;
    for (int i = 0; i < kRuns; ++i) floors.push_back(floor.RunMs());
    return Median(floors);
}

// Characters of a UTF-8 text, each as its own string.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        chars.emplace_back(text.substr(i, length));
        i += length;
    }
    return chars;
}

bool IsChinese(const std::string& c) {
    return c.size() == 3 && static_cast<unsigned char>(c[0]) >= 0xE4 &&
           static_cast<unsigned char>(c[0]) <= 0xE9;
}

// The queries a player would type, taken from one question of the bank so that each finds at
// least that question: its first three Chinese characters in a row, keywords of two
// characters from its start, middle and end, and the first seven of its initials.
struct Queries {
    RowNumber row = 0;
    std::string chinese[3];
    std::string twoKeywords;
    std::string threeKeywords;
    std::string frequentKeywords;     // the three commonest characters: a stress case
    std::string tenFrequentKeywords;  // the ten commonest characters, as ten keywords
    std::string tenFrequentInitials;  // the ten commonest initials, as ten keywords
    std::string frequentPairs;        // the four commonest pairs of initials, as four keywords
    std::string commonestPair;        // the two Chinese characters oftenest side by side
    std::string initials;
    std::string readings;  // a question's first 7 characters, one or more by another reading
};

// What a player might type for a question: each character by the alphabetically last initial
// of its readings, which for a polyphone is often not the stored one.
std::string LastReadings(std::string_view question, std::size_t letters) {
    std::string typed;
    for (const std::string& c : Characters(question)) {
        if (typed.size() == letters) break;
        if (c.size() == 1 && std::isalnum(static_cast<unsigned char>(c[0]))) {
            typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c[0])));
            continue;
        }
        char32_t ch = 0;
        if (c.size() == 3) {
            ch = (char32_t(c[0] & 0x0F) << 12) | (char32_t(c[1] & 0x3F) << 6) | (c[2] & 0x3F);
        }
        const std::string_view initials = ReadingInitials(ch);
        if (!initials.empty()) typed += initials.back();
    }
    return typed;
}

// The count texts counted most often, commonest first, as keywords.
std::string Commonest(const std::map<std::string, std::size_t>& counts, std::size_t count) {
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const auto& [text, n] : counts) ranked.emplace_back(n, text);
    std::sort(ranked.rbegin(), ranked.rend());
    std::string keywords;
    for (std::size_t i = 0; i < count && i < ranked.size(); ++i) {
        keywords += (i == 0 ? "" : " ") + ranked[i].second;
    }
    return keywords;
}

// The commonest characters of a column's first rows (Chinese ones, or any), as keywords.
std::string FrequentKeywords(const TextColumn& column, std::size_t count, bool chineseOnly) {
    std::map<std::string, std::size_t> counts;
    for (RowNumber row = 1; row <= std::min<RowNumber>(column.RowCount(), 10000); ++row) {
        for (const std::string& c : Characters(column.Row(row))) {
            if (c != " " && (!chineseOnly || IsChinese(c))) ++counts[c];
        }
    }
    return Commonest(counts, count);
}

// The commonest pairs of letters side by side in the initials of a column's first rows (the
// initials of common two-character words), as keywords.
std::string FrequentPairs(const TextColumn& column, std::size_t count) {
    std::map<std::string, std::size_t> counts;
    for (RowNumber row = 1; row <= std::min<RowNumber>(column.RowCount(), 10000); ++row) {
        const std::string_view text = column.Row(row);
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (std::islower(static_cast<unsigned char>(text[i])) &&
                std::islower(static_cast<unsigned char>(text[i + 1]))) {
                ++counts[std::string(text.substr(i, 2))];
            }
        }
    }
    return Commonest(counts, count);
}

// The two Chinese characters found side by side most often in a column's first rows: a keyword
// of two characters that many rows hold.
std::string CommonestChinesePair(const TextColumn& column) {
    std::map<std::string, std::size_t> counts;
    for (RowNumber row = 1; row <= std::min<RowNumber>(column.RowCount(), 10000); ++row) {
        const std::vector<std::string> chars = Characters(column.Row(row));
        for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
            if (IsChinese(chars[i]) && IsChinese(chars[i + 1])) ++counts[chars[i] + chars[i + 1]];
        }
    }
    return Commonest(counts, 1);
}

Queries ChooseQueries(const QuestionBank& bank) {
    Queries queries;
    queries.commonestPair = CommonestChinesePair(bank.QuestionColumn());
    queries.frequentKeywords = FrequentKeywords(bank.QuestionColumn(), 3, true);
    queries.tenFrequentKeywords = FrequentKeywords(bank.QuestionColumn(), 10, true);
    queries.tenFrequentInitials = FrequentKeywords(bank.InitialsColumn(), 10, false);
    queries.frequentPairs = FrequentPairs(bank.InitialsColumn(), 4);
    for (RowNumber row = bank.QuestionCount() / 3 + 1; row <= bank.QuestionCount(); ++row) {
        const std::vector<std::string> chars = Characters(bank.Questions(row));
        if (chars.size() < 14 || bank.Initials(row).size() < 7) continue;
        std::size_t run = 0;
        while (run + 3 <= chars.size() &&
               !(IsChinese(chars[run]) && IsChinese(chars[run + 1]) && IsChinese(chars[run + 2]))) {
            ++run;
        }
        if (run + 3 > chars.size()) continue;
        queries.row = row;
        queries.chinese[0] = chars[run];
        queries.chinese[1] = queries.chinese[0] + chars[run + 1];
        queries.chinese[2] = queries.chinese[1] + chars[run + 2];
        const auto pair = [&chars](std::size_t at) { return chars[at] + chars[at + 1]; };
        const std::size_t middle = chars.size() / 2 - 1;
        queries.twoKeywords = pair(0) + " " + pair(chars.size() - 2);
        queries.threeKeywords = pair(0) + " " + pair(middle) + " " + pair(chars.size() - 2);
        queries.initials = std::string(bank.Initials(row).substr(0, 7));
        // From this question on, the first whose other readings make the stored initials miss.
        for (RowNumber other = row; other <= bank.QuestionCount(); ++other) {
            queries.readings = LastReadings(bank.Questions(other), 7);
            if (queries.readings.size() == 7 &&
                bank.Initials(other).find(queries.readings) == std::string_view::npos) {
                break;
            }
        }
        return queries;
    }
    return queries;
}

struct Measured {
    double ms = 0;
    double ratio = 0;  // to the floor of the column searched
};

class SearchBench {
public:
    // Initials-mode figures are set beside the floor of the column given, named as given.
    SearchBench(const BankIndex& index, const FoldedColumn& initialsFloorColumn,
                const char* initialsFloorName, bool allReadings = false)
        : index_(index),
          questionFloor_(index.Questions()),
          initialsFloor_(initialsFloorColumn),
          initialsFloorName_(initialsFloorName) {
        state_.AllReadings = allReadings;
    }

    // A keystroke on an empty list: a scan of the whole column.
    Measured FullScan(const char* label, bool pinyin, bool multi, const std::string& query) {
        return Report(label, query, pinyin, TimeFullScan(pinyin, multi, query));
    }

    // The keystrokes that type the keywords one after another: each query up to the end of a
    // keyword, the slowest reported.
    Measured WorstTyped(const char* label, bool pinyin, const std::string& keywords) {
        Timed worst;
        std::string worstQuery;
        for (std::size_t end = 1; end <= keywords.size(); ++end) {
            if (end != keywords.size() && keywords[end] != ' ') continue;
            const std::string query = keywords.substr(0, end);
            const Timed timed = TimeFullScan(pinyin, true, query);
            if (timed.ms >= worst.ms) {
                worst = timed;
                worstQuery = query;
            }
        }
        TimeFullScan(pinyin, true, worstQuery);  // leaves its rows for the report
        return Report(label, worstQuery, pinyin, worst);
    }

    // A keystroke that lengthens the query: only the rows on display are tested.
    // The minimum length applies to whichever mode is searched.
    Measured Narrowing(const char* label, bool pinyin, int minLength, const std::string& shorter,
                       const std::string& longer) {
        const Timed timed = MedianMs(
            Floor(pinyin),
            [&] {
                Reset(pinyin, false, minLength, minLength, shorter);
                SearchDispatch(index_, state_);
                state_.queryBox = longer;
            },
            [&] { SearchDispatch(index_, state_); });
        return Report(label, shorter + " -> " + longer, pinyin, timed);
    }

    double WorstMs() const { return worstMs_; }

private:
    const MemchrFloor& Floor(bool pinyin) const { return pinyin ? initialsFloor_ : questionFloor_; }

    Timed TimeFullScan(bool pinyin, bool multi, const std::string& query) {
        return MedianMs(
            Floor(pinyin), [&] { Reset(pinyin, multi, 1, 7, query); },
            [&] { SearchDispatch(index_, state_); });
    }

    void Reset(bool pinyin, bool multi, int keywordMin, int pinyinMin, const std::string& query) {
        ClearLists(state_.lists);
        // A fresh run of typing: nothing recalled from the runs before, so every run scans.
        state_.keywordScans = KeywordScans();
        state_.LastQueryLen = 0;
        state_.PinyinMode = pinyin;
        state_.MultipleKeywords = multi;
        state_.settings.KeywordMinLen = keywordMin;
        state_.settings.PinyinMinLen = pinyinMin;
        state_.queryBox = query;
    }

    Measured Report(const char* label, const std::string& query, bool pinyin, const Timed& timed) {
        worstMs_ = std::max(worstMs_, timed.ms);
        const Measured measured{timed.ms, timed.ms / timed.floorMs};
        std::printf("%-34s %-24s rows=%-8zu median_ms=%-8.3f %s_floor_ms=%-8.3f ratio=%.2f\n",
                    label, ("\"" + query + "\"").c_str(), state_.lists.List1.size(), timed.ms,
                    pinyin ? initialsFloorName_ : "questions", timed.floorMs, measured.ratio);
        return measured;
    }

    const BankIndex& index_;
    const MemchrFloor questionFloor_;
    const MemchrFloor initialsFloor_;
    const char* initialsFloorName_;
    SearchState state_;
    double worstMs_ = 0;
};

struct ReadingsFigures {
    double scanVsStored = 0;
    double worstMs = 0;
};

ReadingsFigures RunReadings(const BankIndex& index, const QuestionBank& bank, const Queries& q);

int Run(std::size_t records) {
    auto start = std::chrono::steady_clock::now();
    QuestionBank bank;
    GenerateBank(records, bank);
    const double generateMs = ElapsedMs(start);
    start = std::chrono::steady_clock::now();
    const BankIndex index(bank);
    const double indexMs = ElapsedMs(start);
    std::printf(
        "bank: records=%zu folded_questions_bytes=%zu folded_initials_bytes=%zu "
        "generate_ms=%.0f index_ms=%.0f runs=%d\n",
        records, index.Questions().Bytes().size(), index.Initials().Bytes().size(), generateMs,
        indexMs, kRuns);

    const Queries q = ChooseQueries(bank);
    if (q.row == 0) {
        std::fprintf(stderr, "vorn-bench: the bank is too small to take queries from\n");
        return 1;
    }
    SearchBench bench(index, index.Initials(), "initials");
    const double fullScanRatio = std::max({
        bench.FullScan("keyword 1 char", false, false, q.chinese[0]).ratio,
        bench.FullScan("keyword 2 chars", false, false, q.chinese[1]).ratio,
        bench.FullScan("keyword 3 chars", false, false, q.chinese[2]).ratio,
        bench.FullScan("initials 7 letters", true, false, q.initials).ratio,
    });
    const Measured narrowing =
        bench.Narrowing("narrowing 2 -> 3 chars", false, 2, q.chinese[1], q.chinese[2]);
    const double multiRatio = std::max({
        bench.FullScan("multi 2 keywords", false, true, q.twoKeywords).ratio,
        bench.FullScan("multi 3 keywords", false, true, q.threeKeywords).ratio,
    });
    const Measured allRows = bench.FullScan("all rows (initials spaces)", true, false, "       ");
    const std::string initials6 = q.initials.substr(0, 6);
    const Measured initialsNarrowing =
        bench.Narrowing("initials narrowing 6 -> 7", true, 6, initials6, q.initials);
    const std::string initialsKeywords = q.initials.substr(0, 3) + " " + q.initials.substr(4);
    const Measured initialsMulti =
        bench.FullScan("initials multi 2 keywords", true, true, initialsKeywords);
    // Stress cases, in the worst keystroke but left out of the ratios: keywords that are the
    // commonest characters (or initials), typed one after another, and narrowing with a third
    // of the bank, or all of it, shown.
    bench.FullScan("stress: multi, 3 frequent chars", false, true, q.frequentKeywords);
    bench.WorstTyped("stress: multi, 10 frequent chars", false, q.tenFrequentKeywords);
    bench.WorstTyped("stress: multi, 10 frequent initials", true, q.tenFrequentInitials);
    bench.Narrowing("stress: narrowing 1 char", false, 1, q.chinese[0], q.chinese[1]);
    bench.FullScan("stress: commonest pair", false, false, q.commonestPair);
    bench.Narrowing("stress: narrowing commonest pair", false, 2, q.commonestPair,
                    q.commonestPair + "是");
    bench.Narrowing("stress: narrowing all rows", true, 7, "       ", "        ");
    const ReadingsFigures readings = RunReadings(index, bank, q);
    const double worstMs = std::max(bench.WorstMs(), readings.worstMs);
    std::printf("worst keystroke_ms=%.3f\n", worstMs);
    std::printf(
        "summary: records=%zu full_scan_ratio=%.2f multi_ratio=%.2f narrowing_ms=%.3f "
        "all_rows_ms=%.3f worst_keystroke_ms=%.3f initials_multi_ratio=%.2f "
        "initials_narrowing_ms=%.3f readings_scan_vs_stored=%.2f readings_worst_ms=%.3f\n",
        records, fullScanRatio, multiRatio, narrowing.ms, allRows.ms, worstMs, initialsMulti.ratio,
        initialsNarrowing.ms, readings.scanVsStored, readings.worstMs);
    return 0;
}

// Initials mode following every reading, each full scan beside the stored-initials scan of the
// same query, and the memory the readings column takes beside the question column.
ReadingsFigures RunReadings(const BankIndex& index, const QuestionBank& bank, const Queries& q) {
    const std::size_t memory = index.Readings().MemoryBytes();
    const std::size_t questions = bank.QuestionColumn().Bytes().size();
    const MemchrFloor readingsFloor(index.Readings().Symbols());
    // What building it adds to the load, built again here from the folded questions.
    const double buildMs =
        MedianMs(
            readingsFloor, [] {}, [&] { KeepAlive(ReadingsColumn(index.Questions())); })
            .ms;
    std::printf(
        "readings: column_bytes=%zu question_column_bytes=%zu memory_ratio=%.2f build_ms=%.1f\n",
        memory, questions, static_cast<double>(memory) / questions, buildMs);
    std::printf("floor: memchr readings_ms=%.3f\n", MemchrFloorMs(readingsFloor));
    // Initials-mode ratios here are to the readings column's floor, the larger one scanned.
    SearchBench stored(index, index.Readings().Symbols(), "readings");
    SearchBench all(index, index.Readings().Symbols(), "readings", true);
    ReadingsFigures figures;
    for (const std::string& query : {q.initials, q.readings}) {
        const double storedMs = stored.FullScan("stored initials", true, false, query).ms;
        const double allMs = all.FullScan("all readings", true, false, query).ms;
        figures.scanVsStored = std::max(figures.scanVsStored, allMs / storedMs);
    }
    const std::string keywords = q.readings.substr(0, 3) + " " + q.readings.substr(4);
    stored.FullScan("stored initials, multi", true, true, keywords);
    all.FullScan("all readings, multi", true, true, keywords);
    all.FullScan("all readings, all rows", true, false, "       ");
    all.Narrowing("all readings, narrowing 6->7", true, 6, q.readings.substr(0, 6), q.readings);
    // Stress: every row on display, then narrowed by letters, and a short common query.
    all.Narrowing("stress: narrowing all rows", true, 7, "       ", q.readings);
    // The same query as a fresh scan from the same display: typed over eight spaces, it is
    // shorter than what was shown, so the lists are emptied and the bank scanned.
    all.Narrowing("stress: fresh scan after all rows", true, 7, "        ", q.readings);
    all.Narrowing("stress: narrowing 4->5", true, 4, q.readings.substr(0, 4),
                  q.readings.substr(0, 5));
    all.WorstTyped("stress: multi, 10 frequent initials", true, q.tenFrequentInitials);
    all.WorstTyped("stress: multi, 4 frequent pairs", true, q.frequentPairs);
    figures.worstMs = all.WorstMs();
    std::printf(
        "readings summary: records=%zu full_scan_vs_stored=%.2f worst_keystroke_ms=%.3f "
        "memory_ratio=%.2f\n",
        static_cast<std::size_t>(bank.QuestionCount()), figures.scanVsStored, figures.worstMs,
        static_cast<double>(memory) / questions);
    return figures;
}

}  // namespace
}  // namespace vorn::bench

int main(int argc, char** argv) {
    std::size_t records = vorn::bench::kDefaultRecords;
    bool valid = true;
    for (int i = 1; i < argc && valid; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--cpu-time") {
            vorn::bench::gCpuTime = true;
        } else if (arg == "--records" && i + 1 < argc) {
            const std::string_view count = argv[++i];
            const auto [end, error] =
                std::from_chars(count.data(), count.data() + count.size(), records);
            valid = error == std::errc() && end == count.data() + count.size() && records != 0;
        } else {
            valid = false;
        }
    }
    if (!valid) {
        std::fprintf(stderr, "usage: vorn-bench [--records N] [--cpu-time]\n");
        return 2;
    }
    std::printf("clock: %s\n", vorn::bench::gCpuTime ? "thread CPU time" : "wall");
    return vorn::bench::Run(records);
}
