// vorn-recognition-bench: reading questions off pictures drawn as games draw them (see
// quiz_pictures.h: drawn here, not screenshots of a game), and finding them in a bank that holds
// near twins: verse questions asked for the line before and after, "X的首都是哪里？" for many
// X, questions one rare character apart. Reports per kind of picture the top-1 accuracy, the
// wrong answers shown, the misses and the character error rate of the reading; the time from a
// picture in memory to the questions found; how the score threshold trades misses against
// wrong answers; and the matching alone on a large bank.
//
// Constants are tuned on --seed 1 and scored on --seed 2 (the default).
//
// usage: vorn-recognition-bench [--records N] [--per-kind N] [--seed N] [--first-way-only]
//                               [--limit-characters] [--least-right PERCENT] [--kind K]
//                               [--match-records N] [--verbose] [--save-pictures FOLDER]
#include <time.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bank_generator.h"
#include "quiz_pictures.h"
#include "recognition/best_reading.h"
#include "recognition/picture_preparation.h"
#include "recognition/text_recogniser.h"
#include "search/index/bank_index.h"
#include "search/index/character_pair_index.h"
#include "search/queries/read_text_matcher.h"

namespace {

using vorn::QuestionBank;
using vorn::RowNumber;
using vorn::bench::PictureKind;
using vorn::bench::Random;
using Clock = std::chrono::steady_clock;

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The characters of a generated question, CJK only, from its start.
QString CjkOf(const std::string& question, int count) {
    QString taken;
    for (const QChar c : Text(question)) {
        if (c.unicode() >= 0x4E00 && c.unicode() < 0xA000 && taken.size() < count) taken += c;
    }
    return taken;
}

// A question planted in the bank, with what a picture of it shows in another colour.
struct Planted {
    RowNumber row;
    QString keyWord;
};

// Near twins, as banks hold them: verse lines asked for by the line before and after; the
// capital of many places; questions one rare character apart. Each twin has its own answer.
std::vector<Planted> PlantTwins(std::size_t groups, QuestionBank& bank, Random& random) {
    static const char32_t kRare[] = U"彧瑾璨翊鑫琰珏喆昊堃婕娅毓琦瑜绮钰韫隽蔺邕甄";
    vorn::bench::BankGenerator generator;
    vorn::bench::SyntheticRecord record;
    std::vector<Planted> planted;
    const auto add = [&](const QString& question, const std::string& answer, const QString& key) {
        bank.AppendRow(Utf8(question), answer, "");
        planted.push_back({bank.QuestionCount(), key});
    };
    for (std::size_t i = 0; i < groups; ++i) {
        generator.Next(record);
        const QString verse = CjkOf(record.question, 5 + random.Below(3));
        add(QStringLiteral("“") + verse + QStringLiteral("”的上一句是？"), record.answer + "甲",
            verse);
        add(QStringLiteral("“") + verse + QStringLiteral("”的下一句是？"), record.answer + "乙",
            verse);
        generator.Next(record);
        const QString place = CjkOf(record.question, 2 + random.Below(2));
        add(place + QStringLiteral("的首都是哪里？"), record.answer + "城", place);
        generator.Next(record);
        QString question = Text(record.question);
        const int firstRare = random.Below(20);
        for (int twin = 0; twin < 2; ++twin) {
            // The same question with one character in the middle replaced by a rare one.
            const auto at = question.size() / 2;
            const QString rare = QString::fromUcs4(&kRare[(firstRare + twin) % 20], 1);
            question.replace(at, 1, rare);
            add(question, record.answer + (twin == 0 ? "一" : "二"), rare);
        }
    }
    return planted;
}

struct Tally {
    int pictures = 0;
    int right = 0;
    int wrong = 0;
    double errors = 0;  // characters read wrong, dropped or added
    double characters = 0;
    double preparations = 0;
    std::vector<double> times;
};

// The reading of a picture, as the program makes it.
vorn::BestReading Read(vorn::TextRecogniser& recogniser, const QImage& picture,
                       const vorn::ReadTextMatcher& matcher, bool firstWayOnly) {
    if (firstWayOnly) return vorn::ReadBestPreparation(recogniser, picture, {}, 0);
    return vorn::ReadBestPreparation(
        recogniser, picture,
        [&matcher](const std::string& text) { return vorn::ReadingScore(matcher.Match(text)); },
        vorn::kClearReading);
}

// Every character of the bank's questions and answers, with digits and punctuation.
std::string CharactersOf(const QuestionBank& bank) {
    std::set<char32_t> seen;
    const auto take = [&](std::string_view text) {
        for (const char32_t c : Text(text).toStdU32String()) seen.insert(c);
    };
    for (RowNumber row = 1; row <= bank.QuestionCount(); ++row) {
        take(bank.Questions(row));
        take(bank.Answers(row));
    }
    take("0123456789ABCDabcd.,:;!?()、，。：；！？（）“”《》—…·");
    std::u32string all(seen.begin(), seen.end());
    return Utf8(QString::fromStdU32String(all));
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

bool SameAnswer(const QuestionBank& bank, RowNumber a, RowNumber b) {
    return bank.Answers(a) == bank.Answers(b);
}

// The resident memory of this process, from /proc.
std::size_t ResidentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return 0;
    unsigned long pages = 0, resident = 0;
    const bool read = std::fscanf(file, "%lu %lu", &pages, &resident) == 2;
    std::fclose(file);
    return read ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// This thread's processor time: on a shared machine, the work without the waits for a core.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool SameMatches(const vorn::ReadTextResult& a, const vorn::ReadTextResult& b) {
    if (a.certain != b.certain || a.matches.size() != b.matches.size()) return false;
    for (std::size_t i = 0; i < a.matches.size(); ++i) {
        if (a.matches[i].row != b.matches[i].row || a.matches[i].edits != b.matches[i].edits) {
            return false;
        }
    }
    return true;
}

// The matching alone on a large bank: questions with two characters changed, timed.
void BenchMatching(std::size_t records) {
    QuestionBank bank;
    vorn::bench::GenerateBank(records, bank);
    std::string status;
    const auto start = Clock::now();
    const auto index = vorn::BuildBankIndex(bank, status);
    const double indexMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The index of character pairs screen reading builds when watching starts; memory as
    // resident before and after, beside the bytes it says it holds.
    const std::size_t residentBefore = ResidentBytes();
    const auto pairsStart = Clock::now();
    const double pairsCpuStart = ThreadCpuMs();
    const vorn::CharacterPairIndex pairs(index->Questions());
    const double pairsCpuMs = ThreadCpuMs() - pairsCpuStart;
    const double pairsMs =
        std::chrono::duration<double, std::milli>(Clock::now() - pairsStart).count();
    const std::size_t residentAfter = ResidentBytes();
    const vorn::ReadTextMatcher scanning(bank, index->Questions());
    const vorn::ReadTextMatcher indexed(bank, index->Questions(), &pairs);
    Random random(99);
    std::vector<double> scanTimes, indexTimes, indexCpuTimes;
    int found = 0, same = 0;
    constexpr int kQueries = 200;
    for (int i = 0; i < kQueries; ++i) {
        const auto row = static_cast<RowNumber>(1 + random.Below(static_cast<int>(records)));
        std::u32string text = vorn::ComparedCharacters(bank.Questions(row));
        // Two characters read wrong, as a misreading recogniser would.
        for (int k = 0; k < 2 && !text.empty(); ++k) {
            text[static_cast<std::size_t>(random.Below(static_cast<int>(text.size())))] = U'口';
        }
        const std::string read = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()))
                                     .toUtf8()
                                     .toStdString();
        auto begin = Clock::now();
        const vorn::ReadTextResult scanned = scanning.Match(read);
        scanTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        begin = Clock::now();
        const double cpuBegin = ThreadCpuMs();
        const vorn::ReadTextResult result = indexed.Match(read);
        indexCpuTimes.push_back(ThreadCpuMs() - cpuBegin);
        indexTimes.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        found += result.certain && SameAnswer(bank, result.matches.front().row, row);
        same += SameMatches(scanned, result);
    }
    std::printf("\nmatching alone, %zu records (folded question column built at load: %.0f ms)\n",
                records, indexMs);
    std::printf(
        "  index of character pairs (screen reading builds it on a thread of its own when watching "
        "starts): %.0f ms (%.0f ms of processor time), %zu bytes held (resident grew %.1f MB)\n",
        pairsMs, pairsCpuMs, pairs.MemoryBytes(),
        static_cast<double>(residentAfter - std::min(residentAfter, residentBefore)) / 1e6);
    std::printf(
        "  %d questions with two characters misread: %d found; the same matches with and "
        "without the index: %d\n",
        kQueries, found, same);
    std::printf(
        "  match with the index:    p50 %.1f ms, p95 %.1f ms (processor time p50 %.2f ms, p95 "
        "%.2f ms)\n",
        Percentile(indexTimes, 0.5), Percentile(indexTimes, 0.95), Percentile(indexCpuTimes, 0.5),
        Percentile(indexCpuTimes, 0.95));
    std::printf("  match scanning the column: p50 %.1f ms, p95 %.1f ms\n",
                Percentile(scanTimes, 0.5), Percentile(scanTimes, 0.95));
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t records = 10000;
    int perKind = 40;
    std::uint64_t seed = 2;
    std::size_t matchRecords = 0;
    bool verbose = false;
    bool firstWayOnly = false;
    bool limitCharacters = false;
    double leastRight = -1;
    int onlyKind = -1;   // every kind
    std::string saveTo;  // a folder for the first picture of each kind
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0) verbose = true;
        if (std::strcmp(argv[i], "--first-way-only") == 0) firstWayOnly = true;
        if (std::strcmp(argv[i], "--limit-characters") == 0) limitCharacters = true;
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--save-pictures") == 0) saveTo = argv[i + 1];
        if (std::strcmp(argv[i], "--records") == 0) {
            records = std::strtoul(argv[i + 1], nullptr, 10);
        }
        if (std::strcmp(argv[i], "--per-kind") == 0) perKind = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--least-right") == 0) leastRight = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--kind") == 0) onlyKind = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--match-records") == 0) {
            matchRecords = std::strtoul(argv[i + 1], nullptr, 10);
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    Random random(seed);
    QuestionBank bank;
    vorn::bench::GenerateBank(records, bank);
    const std::vector<Planted> planted =
        PlantTwins(std::max<std::size_t>(records / 100, 10), bank, random);
    std::string status;
    const auto index = vorn::BuildBankIndex(bank, status);
    const vorn::ReadTextMatcher matcher(bank, index->Questions());
    const auto recogniser = vorn::CreateTextRecogniser();
    if (!recogniser->Unavailable().empty()) {
        std::fprintf(stderr, "%s\n", recogniser->Unavailable().c_str());
        return 1;
    }
    if (limitCharacters) recogniser->LimitCharacters(CharactersOf(bank));
    std::printf(
        "bank: %u questions (%zu generated, %zu near twins planted); seed %llu; %d pictures per "
        "kind; %s%s\n",
        bank.QuestionCount(), records, planted.size(), static_cast<unsigned long long>(seed),
        perKind, firstWayOnly ? "first preparation only" : "best of the preparations",
        limitCharacters ? ", recogniser limited to the bank's characters" : "");

    const double thresholds[] = {0.5, 0.6, 0.7, 0.8, 0.9};
    std::map<double, Tally> byThreshold;
    std::map<PictureKind, Tally> byKind;
    std::vector<double> times;
    std::vector<std::string> wrongOnes;
    for (const PictureKind kind : vorn::bench::kPictureKinds) {
        // Only one kind, for tuning it: its pictures differ from those of a run of every kind.
        if (onlyKind >= 0 && static_cast<int>(kind) != onlyKind) continue;
        for (int n = 0; n < perKind; ++n) {
            // Every other picture shows a planted twin, whose twins wait to be mistaken for it.
            vorn::bench::QuizText quiz;
            RowNumber row;
            if (n % 2 == 0) {
                const Planted& twin = planted[static_cast<std::size_t>(
                    random.Below(static_cast<int>(planted.size())))];
                row = twin.row;
                quiz.keyWord = twin.keyWord;
            } else {
                row = static_cast<RowNumber>(1 + random.Below(static_cast<int>(records)));
                quiz.keyWord = CjkOf(std::string(bank.Questions(row)), 4).right(2);
            }
            quiz.question = Text(bank.Questions(row));
            const int rightOption = random.Below(4);
            for (int option = 0; option < 4; ++option) {
                const RowNumber other =
                    option == rightOption
                        ? row
                        : static_cast<RowNumber>(1 + random.Below(static_cast<int>(records)));
                quiz.options << Text(bank.Answers(other));
            }
            const vorn::bench::DrawnPicture drawn = DrawQuiz(kind, quiz, random);
            const auto begin = Clock::now();
            const vorn::BestReading reading =
                Read(*recogniser, drawn.picture, matcher, firstWayOnly);
            const vorn::ReadTextResult result = matcher.Match(reading.text);
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            times.push_back(ms);
            Tally& tally = byKind[kind];
            ++tally.pictures;
            tally.times.push_back(ms);
            tally.preparations += reading.preparationsRead;
            const std::u32string truth = vorn::ComparedCharacters(Utf8(drawn.text));
            tally.characters += static_cast<double>(truth.size());
            tally.errors += vorn::EditDistance(vorn::ComparedCharacters(reading.text), truth,
                                               static_cast<int>(truth.size()) * 2);
            const bool right = result.certain && SameAnswer(bank, result.matches.front().row, row);
            tally.right += right;
            if (result.certain && !right) {
                ++tally.wrong;
                wrongOnes.push_back(std::string(vorn::bench::KindName(kind)) + ": " +
                                    Utf8(quiz.question) + " read as " + reading.text);
            }
            if (!result.certain && verbose) {
                std::printf("  missed (%s): %s read as %s\n", vorn::bench::KindName(kind),
                            Utf8(quiz.question).c_str(), reading.text.c_str());
                for (const vorn::InkFinding way : vorn::kInkFindings) {
                    std::printf(
                        "    prepared way %d: %s\n", static_cast<int>(way),
                        recogniser
                            ->Recognise(vorn::PrepareForRecognition(drawn.picture, way).picture)
                            .c_str());
                }
            }
            if (!saveTo.empty() && (n == 0 || (verbose && !right))) {
                // The picture, and what each way of preparing it gives the recogniser.
                const std::string name = saveTo + "/" + std::to_string(static_cast<int>(kind)) +
                                         "-" + std::to_string(n) + (right ? "" : "-missed");
                drawn.picture.save(QString::fromStdString(name + ".png"));
                for (const vorn::InkFinding way : vorn::kInkFindings) {
                    vorn::PrepareForRecognition(drawn.picture, way)
                        .picture.save(QString::fromStdString(
                            name + "-way" + std::to_string(static_cast<int>(way)) + ".png"));
                }
            }
            for (const double threshold : thresholds) {
                const vorn::ReadTextResult at = matcher.Match(reading.text, threshold);
                Tally& byAt = byThreshold[threshold];
                ++byAt.pictures;
                if (at.certain) {
                    const bool rightAt = SameAnswer(bank, at.matches.front().row, row);
                    byAt.right += rightAt;
                    byAt.wrong += !rightAt;
                }
            }
        }
    }
    std::printf("\nthreshold %.2f (the program's), per kind of picture:\n",
                vorn::ReadTextMatcher::kDefaultThreshold);
    std::printf("  %-22s %8s %7s %7s %7s %7s %9s %8s\n", "kind", "pictures", "top-1", "wrong",
                "missed", "CER", "p95 ms", "ways");
    Tally all;
    for (const auto& [kind, tally] : byKind) {
        std::printf("  %-22s %8d %6.1f%% %7d %7d %6.1f%% %9.0f %8.2f\n",
                    vorn::bench::KindName(kind), tally.pictures,
                    100.0 * tally.right / tally.pictures, tally.wrong,
                    tally.pictures - tally.right - tally.wrong,
                    100.0 * tally.errors / std::max(1.0, tally.characters),
                    Percentile(tally.times, 0.95), tally.preparations / tally.pictures);
        all.pictures += tally.pictures;
        all.right += tally.right;
        all.wrong += tally.wrong;
    }
    std::printf("  all %d pictures: %.2f %% right, %d wrong answers shown\n", all.pictures,
                100.0 * all.right / all.pictures, all.wrong);
    for (const std::string& wrong : wrongOnes) std::printf("    wrong: %s\n", wrong.c_str());
    std::printf(
        "picture in memory to questions found (prepare, recognise, match), one thread: "
        "p50 %.0f ms, p95 %.0f ms\n",
        Percentile(times, 0.5), Percentile(times, 0.95));
    std::printf("\nthreshold   right    wrong shown\n");
    for (const auto& [threshold, tally] : byThreshold) {
        std::printf("  %.2f    %6.2f %%   %d\n", threshold, 100.0 * tally.right / tally.pictures,
                    tally.wrong);
    }
    if (matchRecords > 0) BenchMatching(matchRecords);
    if (leastRight >= 0 && 100.0 * all.right < leastRight * all.pictures) {
        std::fprintf(stderr, "only %d of %d pictures read right, fewer than %.0f %%\n", all.right,
                     all.pictures, leastRight);
        return 1;
    }
    return 0;
}
