// vorn-ui-bench [--records N]: what the player feels, on a synthetic bank in the real main window:
// the time from a key press delivered to the query box to the query box and both lists painted
// with the new results. p50 and p99 over every keystroke of repeated typing sequences, beside a
// floor from the same run: the same three controls repainted with nothing changed.
// Runs on any Qt platform: QT_QPA_PLATFORM=offscreen, or a real or virtual X display.
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/main/form1.h"
#include "ui_bench_support.h"

namespace vorn::bench {
namespace {

constexpr std::size_t kDefaultRecords = 100000;
constexpr int kRounds = 20;
constexpr double kFrameMs = 16;
// The row whose question and initials the typing sequences are taken from.
constexpr std::size_t kSourceRecord = 4321;

struct Sequence {
    const char* name;
    bool initials;
    QString typed;  // typed one character at a time, then erased with Backspace
};

double TimeMs(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

class Typist {
public:
    explicit Typist(Form1& form)
        : text1_(form.findChild<QLineEdit*>(QStringLiteral("Text1"))),
          list1_(form.findChild<QAbstractItemView*>(QStringLiteral("List1"))),
          list2_(form.findChild<QAbstractItemView*>(QStringLiteral("List2"))) {}

    // One key press, timed until the query box and both lists are painted.
    double PressMs(int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        const double ms = TimeMs([&] {
            QCoreApplication::sendEvent(text1_, &press);
            Paint();
        });
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(text1_, &release);
        return ms;
    }

    double PaintOnlyMs() {
        return TimeMs([this] { Paint(); });
    }

    int Rows() const { return list1_->model()->rowCount(); }

private:
    // What the key left pending first (a view lays itself out on a zero timer after its model
    // changed), then the query box and both lists painted.
    void Paint() {
        QCoreApplication::processEvents();
        text1_->repaint();
        list1_->viewport()->repaint();
        list2_->viewport()->repaint();
    }

    QLineEdit* text1_;
    QAbstractItemView* list1_;
    QAbstractItemView* list2_;
};

QString FirstCharacters(const std::string& utf8, int count) {
    return QString::fromStdString(utf8).left(count);
}

}  // namespace
}  // namespace vorn::bench

int main(int argc, char** argv) {
    using namespace vorn;
    using namespace vorn::bench;
    QApplication app(argc, argv);
    std::size_t records = kDefaultRecords;
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--records")) {
        records = args[2].toULongLong();
    } else if (args.size() != 1) {
        std::fprintf(stderr, "usage: vorn-ui-bench [--records N]\n");
        return 2;
    }
    if (records < kSourceRecord) records = kSourceRecord;

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    SyntheticRecord source;
    WriteBank(records, kBankFileName, kSourceRecord, source);

    Form1 form(std::make_unique<IdleKeyState>(), std::make_unique<IdleKeySynth>(),
               std::make_unique<SilentMessages>(), folder.path());
    form.Startup();
    QCoreApplication::processEvents();
    Typist typist(form);

    const Sequence sequences[] = {
        {"keyword, a question's first 6 characters", false, FirstCharacters(source.question, 6)},
        {"keyword, a common ending", false, QStringLiteral("是什么？")},
        {"initials, 9 initials of a question", true, FirstCharacters(source.initials, 9)},
        {"initials, 7 spaces: every row listed", true, QStringLiteral("       ")},
    };

    std::printf("vorn-ui-bench: %zu records, platform %s, %d rounds per sequence\n", records,
                qPrintable(QGuiApplication::platformName()), kRounds);
    std::printf("%-42s %6s %9s %8s %8s %8s\n", "typing sequence", "keys", "most rows", "p50 ms",
                "p99 ms", "max ms");
    std::vector<double> all;
    for (const Sequence& sequence : sequences) {
        form.findChild<QRadioButton*>(sequence.initials ? QStringLiteral("Option2")
                                                        : QStringLiteral("Option1"))
            ->click();
        std::vector<double> times;
        int mostRows = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (const QChar character : sequence.typed) {
                times.push_back(typist.PressMs(0, QString(character)));
                mostRows = std::max(mostRows, typist.Rows());
            }
            for (int i = 0; i < sequence.typed.size(); ++i) {
                times.push_back(typist.PressMs(Qt::Key_Backspace, QString()));
            }
        }
        const Percentiles p = Summarise(times);
        std::printf("%-42s %6zu %9d %8.2f %8.2f %8.2f\n", sequence.name, times.size(), mostRows,
                    p.p50, p.p99, p.max);
        all.insert(all.end(), times.begin(), times.end());
    }

    std::vector<double> floor;
    for (std::size_t i = 0; i < all.size(); ++i) floor.push_back(typist.PaintOnlyMs());
    const Percentiles overall = Summarise(all);
    const Percentiles paint = Summarise(floor);
    std::printf("%-42s %6zu %9s %8.2f %8.2f %8.2f\n", "all keystrokes", all.size(), "", overall.p50,
                overall.p99, overall.max);
    std::printf("%-42s %6zu %9s %8.2f %8.2f %8.2f\n", "floor: repaint with nothing changed",
                floor.size(), "", paint.p50, paint.p99, paint.max);
    std::printf("goal p99 <= %.0f ms: %s\n", kFrameMs, overall.p99 <= kFrameMs ? "met" : "missed");
    return 0;
}
