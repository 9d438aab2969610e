// vorn-watch-bench: how soon the answer follows a new question on the screen, and what watching
// costs while the screen stays still, through the real main window and its watching path.
//
// Latency: the question area shows a picture held in memory (a stand-in capture) that changes
// to a new question at a random moment between two looks; the time is taken from that change to
// the lists filled, wall clock and the processor time of the whole process (watching, reading
// and matching threads), with the real recogniser and a generated bank. Beside it, the same
// pictures read straight from memory (prepared, read, matched) without the watch. Two kinds of
// picture: the question alone on a line, and a whole quiz panel (title with question number and
// time left, the question, four options). The first answer after an area is marked on the
// overlay is timed on its own: the model loads while the overlay is open.
//
// Still: the real X capture looks at a still quiz panel in a window of this program for some
// seconds; the processor time of this process over them is given as a share of one core (the X
// server's own work for the pictures is not counted).
//
// The pictures are drawn here, not taken from a game. Run it under an X server
// (tests/x11/with_xvfb.sh).
//
// --look-ms sets the watch's look interval in place of the program's own, to compare rates.
//
// usage: vorn-watch-bench [--records N] [--changes N] [--still-seconds S] [--seed N]
//                         [--look-ms MS]
#include <time.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bank/extra_settings_store.h"
#include "recognition/best_reading.h"
#include "recognition/text_recogniser.h"
#include "screen_fakes.h"
#include "search/index/bank_index.h"
#include "search/index/character_pair_index.h"
#include "search/queries/read_text_matcher.h"
#include "ui/main/form1.h"
#include "ui/screen/area_overlay.h"
#include "ui/screen/screen_reading.h"
#include "ui/screen/screen_watch.h"
#include "ui_bench_support.h"

namespace vorn::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The calling thread's processor time, in milliseconds.
double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

QString Text(const QuestionBank& bank, std::string_view (QuestionBank::*column)(RowNumber) const,
             RowNumber row) {
    const std::string_view text = (bank.*column)(row);
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The desktop: where the question area lies, and the size of the pictures of each kind.
const QRect kDesktop(0, 0, 1280, 800);
const QPoint kAreaAt(120, 140);
const QSize kLineSize(620, 64);
const QSize kPanelSize(620, 300);

// How long the overlay stays open while the player marks the area.
constexpr int kMarkingMs = 3000;

struct Kind {
    const char* name;
    bool panel;
};
const Kind kKinds[] = {{"question alone", false}, {"whole quiz panel", true}};

// A question as a game shows it: light text on a dark gradient, alone on its line or in a whole
// quiz panel with a title (question number, time left) and four options, one of them the answer.
QImage Draw(const QuestionBank& bank, RowNumber row, bool panel, std::mt19937_64& random) {
    const QSize size = panel ? kPanelSize : kLineSize;
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int base = 20 + static_cast<int>(random() % 40);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, QColor(base, base + 5, base + 30));
    ground.setColorAt(1, QColor(base + 20, base, base + 10));
    painter.fillRect(picture.rect(), ground);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(panel ? 17 : 18 + static_cast<int>(random() % 3));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    QString question = Text(bank, &QuestionBank::Questions, row);
    if (!panel) {
        painter.setPen(QColor(255, 232, 150));
        painter.drawText(QRect(16, 0, size.width() - 32, size.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, question);
        return picture;
    }
    painter.setPen(QColor(200, 200, 210));
    painter.drawText(16, 12 + metrics.ascent(),
                     QStringLiteral("第 %1 题        剩余时间：%2 秒")
                         .arg(1 + random() % 30)
                         .arg(3 + random() % 17));
    painter.setPen(QColor(255, 232, 150));
    painter.drawText(QRect(16, 48, size.width() - 32, 2 * metrics.height() + 4),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, question);
    const int answerAt = static_cast<int>(random() % 4);
    painter.setPen(QColor(235, 235, 235));
    for (int option = 0; option < 4; ++option) {
        const RowNumber other =
            option == answerAt ? row : 1 + static_cast<RowNumber>(random() % bank.QuestionCount());
        painter.drawText(
            28,
            48 + 2 * metrics.height() + 22 + option * (metrics.height() + 12) + metrics.ascent(),
            QString(QChar(u'A' + option)) + QStringLiteral(". ") +
                Text(bank, &QuestionBank::Answers, other));
    }
    return picture;
}

// The desktop as a picture in memory, which the changer thread replaces at its moments.
class MemoryDesktop {
public:
    MemoryDesktop() : screen_(kDesktop.size(), QImage::Format_RGB32) { screen_.fill(Qt::black); }
    void Show(const QImage& picture) {
        QImage next = screen_.copy();
        QPainter(&next).drawImage(kAreaAt, picture);
        std::lock_guard<std::mutex> lock(mutex_);
        screen_ = next;
    }
    QImage Grab(const QRect& area) {
        std::lock_guard<std::mutex> lock(mutex_);
        return kDesktop.contains(area) ? screen_.copy(area) : QImage();
    }

private:
    std::mutex mutex_;
    QImage screen_;
};

class MemoryCapture : public ScreenCapture {
public:
    explicit MemoryCapture(MemoryDesktop& desktop) : desktop_(desktop) {}
    std::string Unavailable() const override { return {}; }
    QRect DesktopBounds() const override { return kDesktop; }
    QImage Grab(const QRect& area) override { return desktop_.Grab(area); }

private:
    MemoryDesktop& desktop_;
};

// The lists filling, as the player sees them: List1's first row at each filling.
class ListWatch {
public:
    explicit ListWatch(Form1& form)
        : list1_(form.findChild<QAbstractItemView*>(QStringLiteral("List1"))->model()) {
        QObject::connect(list1_, &QAbstractItemModel::modelReset, [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            filledAt_ = Clock::now();
            filledProcessMs_ = ProcessMs();
            first_ = list1_->rowCount() > 0 ? list1_->index(0, 0).data().toString() : QString();
            ++fillings_;
            filled_.notify_all();
        });
    }
    int Fillings() {
        std::lock_guard<std::mutex> lock(mutex_);
        return fillings_;
    }
    // Waits, on another thread than the window's, for the filling after `after`; false if none
    // comes within the time.
    bool Await(int after, std::chrono::milliseconds patience, Clock::time_point& at,
               double& processMs, QString& first) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!filled_.wait_for(lock, patience, [&] { return fillings_ > after; })) return false;
        at = filledAt_;
        processMs = filledProcessMs_;
        first = first_;
        return true;
    }

private:
    QAbstractItemModel* list1_;
    std::mutex mutex_;
    std::condition_variable filled_;
    int fillings_ = 0;
    Clock::time_point filledAt_;
    double filledProcessMs_ = 0;
    QString first_;
};

struct Timing {
    std::vector<double> wallMs;
    std::vector<double> processorMs;
    int found = 0;
    int wrong = 0;
    int none = 0;  // the lists filled with nothing
    int lost = 0;  // the lists never filled
};

void Report(const char* name, const Timing& timing) {
    if (timing.wallMs.empty()) {
        std::printf("%-52s no readings\n", name);
        return;
    }
    const Percentiles wall = Summarise(timing.wallMs);
    const Percentiles processor = Summarise(timing.processorMs);
    std::printf("%-52s %4zu %6d %6d %6d %5d  %7.1f %7.1f %7.1f  %7.1f %7.1f\n", name,
                timing.wallMs.size(), timing.found, timing.wrong, timing.none, timing.lost,
                wall.p50, wall.p95, wall.max, processor.p50, processor.p95);
}

void ReportHeading() {
    std::printf("%-52s %4s %6s %6s %6s %5s  %7s %7s %7s  %7s %7s\n", "", "n", "found", "wrong",
                "none", "lost", "p50 ms", "p95 ms", "max ms", "cpu p50", "cpu p95");
}

void Tally(Timing& timing, const QString& first, const QString& expected) {
    if (first.isEmpty()) {
        ++timing.none;
    } else if (first == expected) {
        ++timing.found;
    } else {
        ++timing.wrong;
        std::fprintf(stderr, "wrong: %s shown for %s\n", first.toStdString().c_str(),
                     expected.toStdString().c_str());
    }
}

// The same pictures read straight from memory: prepared each way in turn until a reading
// matches clearly, read and matched on one thread, as the recognition worker and the window do
// it, with the index of character pairs in place.
Timing ReadFromMemory(std::size_t records, const std::vector<QImage>& pictures,
                      const std::vector<RowNumber>& rows) {
    QuestionBank copy;
    GenerateBank(records, copy);
    std::string status;
    const auto index = BuildBankIndex(copy, status);
    const CharacterPairIndex pairs(index->Questions());
    const ReadTextMatcher matcher(copy, index->Questions(), &pairs, &index->Rarity());
    const ReadingJudge judge = [&matcher](const std::string& text) {
        return ReadingScore(matcher.Match(text));
    };
    const auto recogniser = CreateTextRecogniser();
    Timing timing;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Clock::time_point start = Clock::now();
        const double startCpu = ThreadMs();
        const std::string text =
            ReadBestPreparation(*recogniser, pictures[i], judge, kClearReading).text;
        const ReadTextResult result = matcher.Match(text);
        timing.wallMs.push_back(MsBetween(start, Clock::now()));
        timing.processorMs.push_back(ThreadMs() - startCpu);
        const QString first = result.certain && !result.matches.empty()
                                  ? Text(copy, &QuestionBank::Questions, result.matches[0].row)
                                  : QString();
        Tally(timing, first, Text(copy, &QuestionBank::Questions, rows[i]));
    }
    return timing;
}

// A window of this program showing a still quiz panel where the question area is.
class StillPanel : public QWidget {
public:
    explicit StillPanel(QImage picture)
        : QWidget(nullptr, Qt::FramelessWindowHint), picture_(std::move(picture)) {
        setGeometry(QRect(kAreaAt, picture_.size()));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

private:
    QImage picture_;
};

// The window's look timer set to the interval wanted.
void SetLookInterval(Form1& form, int ms) {
    form.findChild<QTimer*>(QStringLiteral("lookTimer"))->setInterval(ms);
}

ExtraSettings Watching(const QRect& area) {
    ExtraSettings settings;
    settings.ReadScreen = 1;
    settings.AreaLeft = area.left();
    settings.AreaTop = area.top();
    settings.AreaWidth = area.width();
    settings.AreaHeight = area.height();
    return settings;
}

struct Options {
    std::size_t records = 100000;
    int changes = 60;
    int stillSeconds = 20;
    int lookMs = ScreenReading::kLookIntervalMs;
    std::uint64_t seed = 1;
};

}  // namespace
}  // namespace vorn::bench

int main(int argc, char** argv) {
    using namespace vorn;
    using namespace vorn::bench;
    QApplication app(argc, argv);
    Options options;
    const QStringList args = QCoreApplication::arguments();
    bool valid = QGuiApplication::platformName() == QStringLiteral("xcb");
    for (int i = 1; i < args.size() && valid; ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == QStringLiteral("--records") && hasValue) {
            options.records = args[++i].toULongLong(&valid);
        } else if (args[i] == QStringLiteral("--changes") && hasValue) {
            options.changes = args[++i].toInt(&valid);
        } else if (args[i] == QStringLiteral("--look-ms") && hasValue) {
            options.lookMs = args[++i].toInt(&valid);
        } else if (args[i] == QStringLiteral("--still-seconds") && hasValue) {
            options.stillSeconds = args[++i].toInt(&valid);
        } else if (args[i] == QStringLiteral("--seed") && hasValue) {
            options.seed = args[++i].toULongLong(&valid);
        } else {
            valid = false;
        }
    }
    if (!valid || options.records < 10 || options.changes < 1 || options.stillSeconds < 1 ||
        options.lookMs < 1) {
        std::fprintf(stderr,
                     "usage: vorn-watch-bench [--records N] [--changes N] [--still-seconds S] "
                     "[--look-ms MS] "
                     "[--seed N], on an X server\n");
        return 2;
    }
    const Clock::time_point loading = Clock::now();
    const double loadingCpu = ThreadMs();
    if (const auto recogniser = CreateTextRecogniser(); !recogniser->Unavailable().empty()) {
        std::fprintf(stderr, "%s\n", recogniser->Unavailable().c_str());
        return 1;
    }
    const double loadMs = MsBetween(loading, Clock::now());
    const double loadCpuMs = ThreadMs() - loadingCpu;

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    SyntheticRecord unused;
    WriteBank(options.records, kBankFileName, 1, unused);
    QuestionBank bank;
    GenerateBank(options.records, bank);
    std::mt19937_64 random(options.seed);

    std::printf(
        "vorn-watch-bench: %zu records, %d changes per kind, seed %llu, a look every %d ms; the "
        "recogniser's model loads in %.0f ms (%.0f ms of processor time); load average %s\n",
        options.records, options.changes, static_cast<unsigned long long>(options.seed),
        options.lookMs, loadMs, loadCpuMs, LoadAverage().c_str());

    // ---- Latency through the watching path ----
    struct Trial {
        QImage picture;
        RowNumber row;
    };
    std::vector<std::vector<Trial>> trials;
    std::vector<Timing> watched(std::size(kKinds));
    Timing firstAfterMarking;
    {
        MemoryDesktop desktop;
        Form1 form(std::make_unique<IdleKeyState>(), std::make_unique<IdleKeySynth>(),
                   std::make_unique<SilentMessages>(), folder.path());
        form.ScreenReader().UseSources(
            [&desktop] { return std::make_unique<MemoryCapture>(desktop); }, CreateTextRecogniser);
        SetLookInterval(form, options.lookMs);
        form.Startup();
        ListWatch lists(form);
        for (const Kind& kind : kKinds) {
            std::vector<Trial> ofKind;
            for (int i = 0; i < options.changes; ++i) {
                const auto row = 1 + static_cast<RowNumber>(random() % bank.QuestionCount());
                ofKind.push_back({Draw(bank, row, kind.panel, random), row});
            }
            trials.push_back(std::move(ofKind));
        }
        const auto markedRow = 1 + static_cast<RowNumber>(random() % bank.QuestionCount());
        const Trial marked{Draw(bank, markedRow, true, random), markedRow};

        std::thread changer([&] {
            const auto onWindow = [&form](auto call) {
                QMetaObject::invokeMethod(&form, call, Qt::BlockingQueuedConnection);
            };
            // The first answer after marking: the overlay opens, stays the few seconds a
            // player takes to drag, and the area it gives shows a question.
            desktop.Show(marked.picture);
            onWindow([&form] { form.findChild<QAction*>(QStringLiteral("pickarea"))->trigger(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(kMarkingMs));
            {
                const int before = lists.Fillings();
                const Clock::time_point start = Clock::now();
                const double startCpu = ProcessMs();
                onWindow([] {
                    for (QWidget* widget : QApplication::topLevelWidgets()) {
                        if (auto* overlay = qobject_cast<AreaOverlay*>(widget)) {
                            emit overlay->Chosen(QRect(kAreaAt, kPanelSize));
                            overlay->close();
                        }
                    }
                });
                Clock::time_point at;
                double cpu = 0;
                QString first;
                if (lists.Await(before, std::chrono::seconds(10), at, cpu, first)) {
                    firstAfterMarking.wallMs.push_back(MsBetween(start, at));
                    firstAfterMarking.processorMs.push_back(cpu - startCpu);
                    Tally(firstAfterMarking, first,
                          Text(bank, &QuestionBank::Questions, marked.row));
                } else {
                    ++firstAfterMarking.lost;
                }
            }
            for (std::size_t k = 0; k < std::size(kKinds); ++k) {
                const QRect area(kAreaAt, kKinds[k].panel ? kPanelSize : kLineSize);
                // Watching the new area starts with a reading of what it shows now, which is
                // no trial's.
                const int before = lists.Fillings();
                onWindow([&form, area] { form.ScreenReader().Restore(Watching(area)); });
                Clock::time_point at;
                double cpu = 0;
                QString first;
                lists.Await(before, std::chrono::seconds(10), at, cpu, first);
                for (const Trial& trial : trials[k]) {
                    // A quiet spell, then the change at a moment that falls anywhere between looks.
                    std::this_thread::sleep_for(
                        std::chrono::microseconds(200000 + random() % 200000));
                    const int before = lists.Fillings();
                    desktop.Show(trial.picture);
                    const Clock::time_point start = Clock::now();
                    const double startCpu = ProcessMs();
                    Clock::time_point at;
                    double cpu = 0;
                    QString first;
                    if (!lists.Await(before, std::chrono::seconds(5), at, cpu, first)) {
                        ++watched[k].lost;
                        continue;
                    }
                    watched[k].wallMs.push_back(MsBetween(start, at));
                    watched[k].processorMs.push_back(cpu - startCpu);
                    Tally(watched[k], first, Text(bank, &QuestionBank::Questions, trial.row));
                }
            }
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        });
        QApplication::exec();
        changer.join();
    }

    std::printf(
        "\nfrom the picture changing to the lists filled (wall ms; processor ms of the "
        "whole process)\n");
    ReportHeading();
    Report("first answer after marking an area (whole panel)", firstAfterMarking);
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
        Report((std::string("watched: ") + kKinds[k].name).c_str(), watched[k]);
    }
    std::vector<double> firstReadings;
    for (std::size_t k = 0; k < std::size(kKinds); ++k) {
        std::vector<QImage> pictures;
        std::vector<RowNumber> rows;
        for (const Trial& trial : trials[k]) {
            pictures.push_back(trial.picture);
            rows.push_back(trial.row);
        }
        const Timing timing = ReadFromMemory(options.records, pictures, rows);
        Report((std::string("from memory: ") + kKinds[k].name).c_str(), timing);
        firstReadings.push_back(timing.wallMs.front());
        firstReadings.push_back(timing.processorMs.front());
    }
    // Each kind was read from memory by a fresh recogniser: its first reading on its own.
    std::printf(
        "the first reading of a fresh recogniser, question alone: %.1f ms (%.1f ms of "
        "processor time); whole quiz panel: %.1f ms (%.1f ms)\n",
        firstReadings[0], firstReadings[1], firstReadings[2], firstReadings[3]);

    // ---- A still area, through the real X capture ----
    std::atomic<int> looks{0};
    StillPanel panel(trials.back().front().picture);
    panel.show();
    Form1 still(std::make_unique<IdleKeyState>(), std::make_unique<IdleKeySynth>(),
                std::make_unique<SilentMessages>(), folder.path());
    still.ScreenReader().UseSources(
        [&looks] { return std::make_unique<vorn::testing::CountedCapture>(looks); },
        CreateTextRecogniser);
    SetLookInterval(still, options.lookMs);
    // Not watching yet: the windows first take their places and draw themselves, which would
    // be changes to read.
    SaveExtraSettings(ExtraSettings(), kExtraSettingsFileName);
    still.Startup();
    // The main window away from the panel: its lists filling there would be a change to read.
    still.move(kAreaAt.x(), kAreaAt.y() + kPanelSize.height() + 80);
    panel.raise();
    QTimer::singleShot(1000, qApp, &QCoreApplication::quit);
    QApplication::exec();
    ListWatch stillLists(still);
    still.ScreenReader().Restore(Watching(QRect(kAreaAt, kPanelSize)));
    // The first reading of the panel, and the index of the bank built, before the count starts.
    const Clock::time_point patience = Clock::now() + std::chrono::seconds(60);
    while (stillLists.Fillings() == 0 && Clock::now() < patience) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    QTimer::singleShot(2000, qApp, &QCoreApplication::quit);
    QApplication::exec();
    // What one look costs, by its parts: the picture taken, and its fingerprint.
    {
        const auto capture = CreateScreenCapture();
        const QRect area(kAreaAt, kPanelSize);
        constexpr int kParts = 200;
        QImage picture;
        const double grabbing = ThreadMs();
        for (int i = 0; i < kParts; ++i) picture = capture->Grab(area);
        const double grabMs = (ThreadMs() - grabbing) / kParts;
        const std::uint64_t first = PictureFingerprint(picture);
        bool same = true;
        const double hashing = ThreadMs();
        for (int i = 0; i < kParts; ++i) same = same && PictureFingerprint(picture) == first;
        const double hashMs = (ThreadMs() - hashing) / kParts;
        std::printf(
            "\none look at the %dx%d area: the picture taken %.3f ms, its fingerprint "
            "%.3f ms of processor time%s\n",
            kPanelSize.width(), kPanelSize.height(), grabMs, hashMs,
            same ? "" : " (A STILL PICTURE'S FINGERPRINT CHANGED)");
    }
    const int readBefore = stillLists.Fillings();
    const int looksBefore = looks;
    const double startCpu = ProcessMs();
    const Clock::time_point start = Clock::now();
    QTimer::singleShot(options.stillSeconds * 1000, qApp, &QCoreApplication::quit);
    QApplication::exec();
    const double wallMs = MsBetween(start, Clock::now());
    const double cpuMs = ProcessMs() - startCpu;
    std::printf(
        "\nstill %dx%d area, real X capture: %d looks in %.1f s, %d read, %.1f ms of "
        "processor time: %.2f %% of one core (the X server's share not counted)\n",
        kPanelSize.width(), kPanelSize.height(), looks - looksBefore, wallMs / 1e3,
        stillLists.Fillings() - readBefore, cpuMs, 100 * cpuMs / wallMs);
    std::printf("load average at the end %s\n", LoadAverage().c_str());
    return 0;
}
