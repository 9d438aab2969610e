// vorn-recognition-bench: reading questions off pictures drawn as a game draws them, from a
// generated bank, and finding them there. Reports top-1 accuracy per text size and style, the
// answers shown wrong, the time from a changed picture to the questions found, and how the score
// threshold trades misses against wrong answers; and the matching alone on a large bank.
//
// usage: vorn-recognition-bench [--records N] [--per-kind N] [--match-records N] [--verbose]
//                               [--save-pictures FOLDER]
#include <time.h>
#include <unistd.h>

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bank_generator.h"
#include "recognition/picture_preparation.h"
#include "recognition/text_recogniser.h"
#include "search/bank_index.h"
#include "search/character_pair_index.h"
#include "search/read_text_matcher.h"

namespace {

using vorn::QuestionBank;
using vorn::RowNumber;
using Clock = std::chrono::steady_clock;

// SplitMix64, as the bank generator uses: the same pictures on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

private:
    std::uint64_t state_;
};

// Lines of verse asked for by the line before or after: pairs of questions one character
// apart with different answers, as banks often hold.
void PlantVersePairs(std::size_t pairs, QuestionBank& bank, std::vector<RowNumber>& planted) {
    vorn::bench::BankGenerator generator;
    vorn::bench::SyntheticRecord record;
    for (std::size_t i = 0; i < pairs; ++i) {
        generator.Next(record);
        // The first five to seven characters of a generated question stand for the verse.
        std::string verse;
        std::size_t taken = 0;
        for (std::size_t at = 0; at < record.question.size() && taken < 5 + i % 3;) {
            const auto lead = static_cast<unsigned char>(record.question[at]);
            const std::size_t width = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (width == 3) {
                verse += record.question.substr(at, 3);
                ++taken;
            }
            at += width;
        }
        bank.AppendRow("“" + verse + "”的上一句是？", record.answer + "甲", "");
        planted.push_back(bank.QuestionCount());
        bank.AppendRow("“" + verse + "”的下一句是？", record.answer + "乙", "");
        planted.push_back(bank.QuestionCount());
    }
}

struct Style {
    const char* name;
    bool lightOnDark;
};
const Style kStyles[] = {{"light on dark", true}, {"dark on light", false}};
const int kSizes[] = {12, 14, 16, 20};

// A question drawn as a game draws it: coloured text on a gradient with a texture, in one or two
// lines, then blurred a little and saved as JPEG.
QImage Render(const QString& question, int pixelSize, bool lightOnDark, bool twoLines,
              Random& random) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    QStringList lines;
    if (twoLines) {
        const int half = static_cast<int>(question.size()) / 2;
        lines << question.left(half) << question.mid(half);
    } else {
        lines << question;
    }
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.height() + pixelSize / 4;
    QImage picture(width + 2 * pixelSize, lineHeight * static_cast<int>(lines.size()) + pixelSize,
                   QImage::Format_RGB32);
    const int base = lightOnDark ? 25 + random.Below(40) : 190 + random.Below(40);
    QLinearGradient gradient(0, 0, picture.width(), picture.height());
    gradient.setColorAt(0, QColor(base, base + random.Below(15), base + random.Below(25)));
    gradient.setColorAt(1, QColor(base + random.Below(25), base, base + random.Below(10)));
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), gradient);
    // Texture: specks and faint strokes of the ground's own tone.
    for (int i = 0; i < picture.width() * picture.height() / 12; ++i) {
        const int shade = lightOnDark ? base + 10 + random.Below(25) : base - 10 - random.Below(25);
        painter.setPen(QColor(shade, shade, shade));
        painter.drawPoint(random.Below(picture.width()), random.Below(picture.height()));
    }
    const QColor inks[] = {QColor(255, 230, 120), QColor(240, 240, 240), QColor(120, 230, 255),
                           QColor(20, 20, 20),    QColor(40, 30, 110),   QColor(120, 20, 20)};
    painter.setPen(inks[(lightOnDark ? 0 : 3) + random.Below(3)]);
    painter.setFont(font);
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(pixelSize, pixelSize / 2 + i * lineHeight + metrics.ascent(), lines[i]);
    }
    painter.end();
    // Mild blur: each pixel mixed with its right and lower neighbours.
    QImage blurred = picture;
    for (int y = 0; y + 1 < picture.height(); ++y) {
        for (int x = 0; x + 1 < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = picture.pixel(x + 1, y);
            const QRgb c = picture.pixel(x, y + 1);
            blurred.setPixel(x, y,
                             qRgb((2 * qRed(a) + qRed(b) + qRed(c)) / 4,
                                  (2 * qGreen(a) + qGreen(b) + qGreen(c)) / 4,
                                  (2 * qBlue(a) + qBlue(b) + qBlue(c)) / 4));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    blurred.save(&buffer, "JPEG", 75);
    QImage loaded;
    loaded.loadFromData(jpeg, "JPEG");
    return loaded;
}

struct Tally {
    int pictures = 0;
    int right = 0;
    int wrong = 0;
};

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
    int perKind = 20;
    std::size_t matchRecords = 0;
    bool verbose = false;
    std::string saveTo;  // a folder for one picture of each kind
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0) verbose = true;
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--save-pictures") == 0) saveTo = argv[i + 1];
        if (std::strcmp(argv[i], "--records") == 0)
            records = std::strtoul(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--per-kind") == 0) perKind = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--match-records") == 0) {
            matchRecords = std::strtoul(argv[i + 1], nullptr, 10);
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QuestionBank bank;
    vorn::bench::GenerateBank(records, bank);
    std::vector<RowNumber> planted;
    PlantVersePairs(std::max<std::size_t>(records / 50, 10), bank, planted);
    std::string status;
    const auto index = vorn::BuildBankIndex(bank, status);
    const vorn::ReadTextMatcher matcher(bank, index->Questions());
    const auto recogniser = vorn::CreateTextRecogniser();
    if (!recogniser->Unavailable().empty()) {
        std::fprintf(stderr, "%s\n", recogniser->Unavailable().c_str());
        return 1;
    }
    std::printf(
        "bank: %u questions (%zu generated, %zu of them verse pairs one character "
        "apart); %d pictures per size, style and line count\n",
        bank.QuestionCount(), records, planted.size(), perKind);

    const double thresholds[] = {0.5, 0.6, 0.7, 0.8, 0.9};
    std::map<double, Tally> byThreshold;
    std::map<std::pair<int, int>, Tally> byKind;  // size, style
    std::vector<double> times;
    std::vector<std::string> wrongOnes;
    Random random(2026);
    for (const int size : kSizes) {
        for (int style = 0; style < 2; ++style) {
            for (int lines = 1; lines <= 2; ++lines) {
                for (int n = 0; n < perKind; ++n) {
                    // One picture in four shows a verse question, whose twin waits to be
                    // mistaken for it.
                    const RowNumber row =
                        n % 4 == 0
                            ? planted[static_cast<std::size_t>(
                                  random.Below(static_cast<int>(planted.size())))]
                            : static_cast<RowNumber>(1 + random.Below(static_cast<int>(records)));
                    const QString question = QString::fromUtf8(
                        bank.Questions(row).data(), static_cast<int>(bank.Questions(row).size()));
                    const QImage picture =
                        Render(question, size, kStyles[style].lightOnDark, lines == 2, random);
                    const auto begin = Clock::now();
                    const std::string read =
                        recogniser->Recognise(vorn::PrepareForRecognition(picture));
                    const vorn::ReadTextResult result = matcher.Match(read);
                    times.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
                    Tally& kind = byKind[{size, style}];
                    ++kind.pictures;
                    if (result.certain) {
                        const bool right = SameAnswer(bank, result.matches.front().row, row);
                        kind.right += right;
                        kind.wrong += !right;
                        if (!right) {
                            wrongOnes.push_back(question.toStdString() + " read as " + read);
                        }
                    } else if (verbose) {
                        std::printf("  missed (%d px): %s read as %s\n", size,
                                    question.toStdString().c_str(), read.c_str());
                        if (!saveTo.empty()) {
                            picture.save(QString::fromStdString(saveTo + "/missed-" +
                                                                std::to_string(row) + ".png"));
                        }
                    }
                    if (!saveTo.empty() && n == 0) {
                        picture.save(QString::fromStdString(saveTo + "/" + std::to_string(size) +
                                                            "-" + std::to_string(style) + "-" +
                                                            std::to_string(lines) + ".png"));
                    }
                    for (const double threshold : thresholds) {
                        const vorn::ReadTextResult at = matcher.Match(read, threshold);
                        Tally& tally = byThreshold[threshold];
                        ++tally.pictures;
                        if (at.certain) {
                            const bool right = SameAnswer(bank, at.matches.front().row, row);
                            tally.right += right;
                            tally.wrong += !right;
                        }
                    }
                }
            }
        }
    }
    std::printf("\nthreshold %.2f (the program's): top-1 right / wrong answers shown\n",
                vorn::ReadTextMatcher::kDefaultThreshold);
    Tally all;
    for (const auto& [kind, tally] : byKind) {
        std::printf("  %2d px, %-13s %4d pictures: %6.2f %% right, %d wrong\n", kind.first,
                    kStyles[kind.second].name, tally.pictures, 100.0 * tally.right / tally.pictures,
                    tally.wrong);
        all.pictures += tally.pictures;
        all.right += tally.right;
        all.wrong += tally.wrong;
    }
    std::printf("  all %d pictures: %.2f %% right, %.2f %% wrong answers shown (%d)\n",
                all.pictures, 100.0 * all.right / all.pictures, 100.0 * all.wrong / all.pictures,
                all.wrong);
    for (const std::string& wrong : wrongOnes) std::printf("    wrong: %s\n", wrong.c_str());
    std::printf(
        "changed picture to questions found (prepare, recognise, match), one thread: "
        "p50 %.0f ms, p95 %.0f ms\n",
        Percentile(times, 0.5), Percentile(times, 0.95));
    std::printf("\nthreshold   right    wrong shown\n");
    for (const auto& [threshold, tally] : byThreshold) {
        std::printf("  %.2f    %6.2f %%   %d\n", threshold, 100.0 * tally.right / tally.pictures,
                    tally.wrong);
    }
    if (matchRecords > 0) BenchMatching(matchRecords);
    return 0;
}
