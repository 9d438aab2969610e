// vorn-match-bench: matching text read off a quiz panel against a big bank, the step between the
// recogniser and the lists. Each reading is a whole panel as OCR gives it (a title with the
// question's number and the time left, the question with characters misread or dropped, four
// options), of a question drawn at random; the bank holds near twins as well (verse lines asked
// for the line before and after, "X的首都是哪里？" for many X). Reports the time of one match,
// median and p95, and what it found: the right answer, a wrong one, or nothing.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bank_generator.h"
#include "search/index/bank_index.h"
#include "search/index/character_pair_index.h"
#include "search/index/character_rarity.h"
#include "search/queries/read_panel.h"
#include "search/queries/read_text_matcher.h"

namespace {

// Milliseconds of CPU time used by the calling thread alone, so time the matcher spends waiting or
// descheduled drops out, unlike WallMs.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Milliseconds on the steady clock; only the difference between two calls means anything.
double WallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Takes the element at index share × (size − 1), truncated, from a sorted copy, with no
// interpolation: with 400 values, 0.95 gives index 379 and 1.0 the largest value. An empty vector
// gives 0.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

// Encodes each code point as one, two or three UTF-8 bytes chosen by its range; U+4E00, for
// example, becomes E4 B8 80.
std::string Utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Families of near twins built from the bank's own characters, so that they are as common or
// as rare as its text.
void AppendTwins(vorn::QuestionBank& bank, std::mt19937& random) {
    // rows is read before any row is appended, so twin characters come only from the generated
    // questions, numbered 1 to rows.
    const vorn::RowNumber rows = bank.QuestionCount();
    const auto someCharacters = [&](std::size_t count) {
        std::u32string text;
        while (text.size() < count) {
            const std::u32string row = vorn::ComparedCharacters(
                bank.Questions(static_cast<vorn::RowNumber>(1 + random() % rows)));
            if (row.empty()) continue;
            const char32_t c = row[random() % row.size()];
            // Only characters at or above U+4E00 are kept, so digits, Latin letters and ASCII
            // punctuation from the picked row never enter a twin.
            if (c >= 0x4E00) text.push_back(c);
        }
        return Utf8(text);
    };
    // Each of the 2000 poems has four lines of 5, 7 or 9 characters (poem % 3 chooses) and yields
    // three "next line" and three "line before" rows, 12000 rows in all.
    for (int poem = 0; poem < 2000; ++poem) {
        std::vector<std::string> verse;
        for (int line = 0; line < 4; ++line) verse.push_back(someCharacters(5 + poem % 3 * 2));
        for (std::size_t i = 0; i < verse.size(); ++i) {
            if (i + 1 < verse.size()) bank.AppendRow(verse[i] + "的下一句是？", verse[i + 1], "");
            if (i > 0) bank.AppendRow(verse[i] + "的上一句是？", verse[i - 1], "");
        }
    }
    // 500 capital questions whose names have 2, 3 or 4 characters and whose answers have two, so
    // the twins differ only in those few characters.
    for (int country = 0; country < 500; ++country) {
        bank.AppendRow(someCharacters(2 + country % 3) + "的首都是哪里？", someCharacters(2), "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t records = 1000000;
    int readings = 400;
    unsigned seed = 2;
    bool verbose = false;
    int given = argc;
    // --verbose counts only as the last argument; taking it off given leaves the rest to be read
    // as option and value pairs.
    if (argc > 1 && std::string(argv[argc - 1]) == "--verbose") {
        verbose = true;
        --given;
    }
    // Options are read in pairs from argv[1]; a value that does not parse becomes 0 through
    // strtoul or atoi rather than an error.
    for (int i = 1; i + 1 < given; i += 2) {
        const std::string option = argv[i];
        if (option == "--records") {
            records = std::strtoul(argv[i + 1], nullptr, 10);
        } else if (option == "--readings") {
            readings = std::atoi(argv[i + 1]);
        } else if (option == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        } else {
            std::fprintf(
                stderr,
                "usage: vorn-match-bench [--records N] [--readings K] [--seed S] [--verbose]\n");
            return 2;
        }
    }
    // An odd count of remaining arguments means an option without a value, which the pair loop
    // above would have skipped without a word.
    if ((given - 1) % 2 != 0) {
        std::fprintf(
            stderr,
            "usage: vorn-match-bench [--records N] [--readings K] [--seed S] [--verbose]\n");
        return 2;
    }

    vorn::QuestionBank bank;
    vorn::bench::GenerateBank(records, bank);
    std::mt19937 random(seed);
    // The twins are appended after the generated rows and before the index is built, so they are
    // indexed and sit above row number records.
    AppendTwins(bank, random);
    std::string status;
    const auto index = vorn::BuildBankIndex(bank, status);
    // Only the pair index and the rarity table are timed for the header line; building the bank
    // index is left out.
    double start = WallMs();
    const vorn::CharacterPairIndex pairs(index->Questions());
    const double pairsMs = WallMs() - start;
    start = WallMs();
    const vorn::CharacterRarity rarity(index->Questions());
    const double rarityMs = WallMs() - start;
    const vorn::ReadTextMatcher matcher(bank, index->Questions(), &pairs, &rarity);
    std::printf("bank: %u questions; pair index %.0f ms, %.1f MB; rarity %.0f ms, %.2f MB\n",
                bank.QuestionCount(), pairsMs, static_cast<double>(pairs.MemoryBytes()) / 1e6,
                rarityMs, static_cast<double>(rarity.MemoryBytes()) / 1e6);

    std::vector<double> wall;
    std::vector<double> cpu;
    int right = 0;
    int wrong = 0;
    int none = 0;
    int optionNamed = 0;
    const vorn::RowNumber rows = bank.QuestionCount();
    for (int reading = 0; reading < readings; ++reading) {
        // Half the readings ask one of the twins, the others any question.
        const vorn::RowNumber twins = rows - records;
        // Even readings draw from rows records + 1 to rows, the twins, and odd readings draw from
        // rows 1 to records.
        const vorn::RowNumber row =
            reading % 2 == 0 ? static_cast<vorn::RowNumber>(records + 1 + random() % twins)
                             : static_cast<vorn::RowNumber>(1 + random() % records);
        std::u32string question = vorn::ComparedCharacters(bank.Questions(row));
        // Up to two characters misread or dropped.
        for (int noise = static_cast<int>(random() % 3); noise > 0 && question.size() > 4;
             --noise) {
            // Each of the 0 to 2 passes picks a position, then either puts a random character from
            // U+4E00 upward there or deletes it. Passes stop once the question is 4 characters or
            // shorter.
            const std::size_t at = random() % question.size();
            if (random() % 2 == 0) {
                question[at] = static_cast<char32_t>(0x4E00 + random() % 0x5000);
            } else {
                question.erase(at, 1);
            }
        }
        const std::string answer(bank.Answers(row));
        // The right answer's option letter is random; the other three options are answers of
        // random rows, which may by chance equal the right one.
        const int correct = static_cast<int>(random() % 4);
        std::string panel = "第" + std::to_string(reading + 1) + "题  剩余时间：" +
                            std::to_string(random() % 30) + "秒\n" + Utf8(question) + "？\n";
        for (int option = 0; option < 4; ++option) {
            const std::string text =
                option == correct
                    ? answer
                    : std::string(bank.Answers(static_cast<vorn::RowNumber>(1 + random() % rows)));
            panel += std::string(1, static_cast<char>('A' + option)) + ". " + text + "\n";
        }

        // Only Match is timed; building the panel and checking the result stay outside both
        // clocks.
        const double wallStart = WallMs();
        const double cpuStart = ThreadCpuMs();
        const vorn::ReadTextResult result = matcher.Match(panel);
        cpu.push_back(ThreadCpuMs() - cpuStart);
        wall.push_back(WallMs() - wallStart);

        // An uncertain result counts as nothing found, whatever matches it carries.
        if (!result.certain) {
            ++none;
            if (verbose) {
                std::printf("nothing shown for row %u, %s:\n%s\n", row,
                            std::string(bank.Questions(row)).c_str(), panel.c_str());
            }
            continue;
        }
        // Judged by the answer text of the first match, so a different row with the same answer
        // counts as right.
        const std::string shown(bank.Answers(result.matches.front().row));
        if (shown != answer) {
            ++wrong;
            continue;
        }
        ++right;
        // Counts right readings whose answer to press begins with the letter of the option the
        // answer was placed at, followed by ". "; rfind from position 0 is a prefix test.
        const std::string pressed = vorn::AnswerToPress(vorn::SplitReadPanel(panel).options, shown);
        if (pressed.rfind(std::string(1, static_cast<char>('A' + correct)) + ". ", 0) == 0) {
            ++optionNamed;
        }
    }
    // Percentile 1.0 gives the slowest match.
    std::printf(
        "match one panel: median_ms=%.2f p95_ms=%.2f max_ms=%.2f (thread cpu: median_ms=%.2f "
        "p95_ms=%.2f)\n",
        Percentile(wall, 0.5), Percentile(wall, 0.95), Percentile(wall, 1.0), Percentile(cpu, 0.5),
        Percentile(cpu, 0.95));
    std::printf("readings=%d right=%d wrong=%d nothing=%d option_named=%d seed=%u\n", readings,
                right, wrong, none, optionNamed, seed);
    return 0;
}
