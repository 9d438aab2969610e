// vorn-screen-bench [--records N] [--rounds R] [--seed S]: what the player feels, measured through
// the X server. The real main window runs on a generated bank; from a second X connection keys
// are synthesised with XTest at a player's pace (80 to 150 ms apart, never waiting for the window
// to catch up), and the window's damage (Xdamage) is read as it comes. Each frame the window
// paints is recorded with what it shows: the query box, List1's row count and the rows on
// display, and how many keys the query box had received. A key is on the screen at the first
// damage after a frame that shows the outcome of that key or of a later one, and that outcome is
// checked against the search run by itself on the same bank, key by key, before any key is typed
// (so that no search of the benchmark's own runs between the window's). After each burst of keys
// the whole of List1 is compared with the rows expected; a key whose outcome is never shown, or a
// list that differs, ends the run with status 1. p50/p95/p99 per typing sequence, in both modes.
// Needs an X server (run it under tests/x11/with_xvfb.sh).
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bank/settings_store.h"
#include "loading/indexed_bank_load.h"
#include "search/queries/search_dispatch.h"
#include "ui/main/form1.h"
#include "ui/main/result_list_view.h"
#include "ui_bench_support.h"

// X11 headers after Qt's: their macros break Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
// X's event type of the same name hides Qt's; this file reads Qt's.
#undef KeyPress

namespace vorn::bench {
namespace {

constexpr std::size_t kDefaultRecords = 100000;
constexpr int kDefaultRounds = 5;
constexpr unsigned kDefaultSeed = 2;
// A player's pace: the gap between two key presses, drawn evenly from this range.
constexpr int kFastestGapMs = 80;
constexpr int kSlowestGapMs = 150;
// No damage for this long after the last: everything the burst changed is on the screen.
constexpr int kQuietMs = 300;
// A burst after which nothing changes on the screen for this long has lost its keys.
constexpr int kNothingMs = 5000;
// The shortest keyword the dense sequences search, as the settings dialog allows at its lowest.
constexpr int kKeywordMinLen = 2;
// Rows of each expected list kept to check the rows on display against.
constexpr std::size_t kRowsChecked = 64;

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct Sequence {
    const char* name;
    bool initials;
    QString typed;  // typed one character at a time, then erased with BackSpace
};

// What List1 shows: its row count, its first row on display and the texts on display.
struct ListShown {
    int rowCount = 0;
    int firstRow = 0;
    std::vector<QString> rows;
};

// What one frame of the window held when it was painted.
struct Frame {
    Clock::time_point at;
    long keysReceived = 0;  // key presses the query box had received
    QString query;
    ListShown list1;
};

// Records every frame the query box and List1 paint, on the window's thread, for the typist to
// read as the damage of that frame comes in.
class FrameRecorder : public QObject {
public:
    FrameRecorder(QLineEdit& text1, ResultListView& list1) : text1_(text1), list1_(list1) {
        text1_.installEventFilter(this);
        list1_.viewport()->installEventFilter(this);
    }

    // The last frame painted no later than at.
    Frame PaintedBy(Clock::time_point at) const {
        const std::lock_guard<std::mutex> lock(mutex_);
        Frame frame;
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
            if (it->at <= at) return *it;
        }
        return frame;
    }

    long KeysReceived() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return keysReceived_;
    }

    std::vector<Frame> All() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return frames_;
    }

    void Forget() {
        const std::lock_guard<std::mutex> lock(mutex_);
        frames_.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &text1_ && event->type() == QEvent::KeyPress) {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++keysReceived_;
        } else if (event->type() == QEvent::Paint) {
            Frame frame{Clock::now(), 0, text1_.text(), Shown(list1_)};
            const std::lock_guard<std::mutex> lock(mutex_);
            frame.keysReceived = keysReceived_;
            frames_.push_back(std::move(frame));
        }
        return false;
    }

private:
    static ListShown Shown(const ResultListView& list) {
        ListShown shown;
        shown.rowCount = list.model()->rowCount();
        shown.firstRow = list.verticalScrollBar()->value();
        for (int y = 0; y < list.viewport()->height(); y += list.RowHeight()) {
            const QModelIndex index = list.indexAt(QPoint(0, y));
            if (!index.isValid()) break;
            shown.rows.push_back(index.data().toString());
        }
        return shown;
    }

    QLineEdit& text1_;
    ResultListView& list1_;
    mutable std::mutex mutex_;
    long keysReceived_ = 0;
    std::vector<Frame> frames_;
};

// What the query box and List1 should hold after a key: the search run by itself, key by key.
struct Expected {
    QString query;
    std::size_t rowCount = 0;
    std::vector<QString> firstRows;  // up to kRowsChecked
};

// Runs the searches the keys of a sequence cause, on a search state of its own, as the window's
// query box would.
class ExpectedSearch {
public:
    ExpectedSearch(const QuestionBank& bank, const BankIndex& index, const Settings& settings)
        : bank_(bank), index_(index), settings_(settings) {}

    // A mode chosen: the query box emptied, nothing listed.
    void Choose(bool initials) {
        state_ = SearchState{};
        state_.settings = settings_;
        state_.PinyinMode = initials;
    }

    Expected After(const QString& query) {
        state_.queryBox = query.toStdString();
        SearchDispatch(index_, state_);
        Expected expected{query, state_.lists.List1.size(), {}};
        const std::size_t checked = std::min(kRowsChecked, state_.lists.List1.size());
        for (std::size_t i = 0; i < checked; ++i) {
            expected.firstRows.push_back(Text(bank_.Questions(state_.lists.List1[i])));
        }
        return expected;
    }

    // List1 as the last search left it.
    const std::vector<RowNumber>& Rows() const { return state_.lists.List1; }

private:
    const QuestionBank& bank_;
    const BankIndex& index_;
    Settings settings_;
    SearchState state_;
};

// Keys typed without a pause, what each should show, and List1's rows once they are all shown.
struct Burst {
    std::u32string keys;
    std::vector<Expected> expected;
    std::vector<RowNumber> rows;
};

// Each round of a sequence: its characters typed, then erased. All searched before any key is
// typed, so that no search of the benchmark's own runs between the window's.
std::vector<Burst> PlanBursts(ExpectedSearch& search, const QString& typed, int rounds) {
    const std::u32string characters = typed.toStdU32String();
    std::vector<Burst> bursts;
    for (int round = 0; round < rounds; ++round) {
        for (const bool erasing : {false, true}) {
            Burst burst;
            for (std::size_t i = 1; i <= characters.size(); ++i) {
                const std::size_t length = erasing ? characters.size() - i : i;
                burst.keys.push_back(erasing ? U'\b' : characters[i - 1]);
                burst.expected.push_back(
                    search.After(QString::fromStdU32String(characters.substr(0, length))));
            }
            burst.rows = search.Rows();
            bursts.push_back(std::move(burst));
        }
    }
    return bursts;
}

bool Shows(const Frame& frame, const Expected& expected) {
    if (frame.query != expected.query ||
        static_cast<std::size_t>(frame.list1.rowCount) != expected.rowCount) {
        return false;
    }
    for (std::size_t i = 0; i < frame.list1.rows.size(); ++i) {
        const std::size_t row = static_cast<std::size_t>(frame.list1.firstRow) + i;
        if (row >= expected.firstRows.size() || frame.list1.rows[i] != expected.firstRows[row]) {
            return false;
        }
    }
    return true;
}

// One key's way to the screen.
struct KeyResult {
    double ms = 0;  // from the key press sent to the damage of the first frame showing it
    bool shown = false;
    QString wrongFrame;  // what a frame painted after the key showed instead, if one did
};

// The watching X connection: types keys with XTest and reads the window's damage.
class ScreenWatcher {
public:
    ScreenWatcher(unsigned long window, const FrameRecorder& frames, unsigned seed)
        : display_(XOpenDisplay(nullptr)), window_(window), frames_(frames), random_(seed) {
        int error = 0;
        XDamageQueryExtension(display_, &damageEvent_, &error);
        damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    ~ScreenWatcher() {
        XDamageDestroy(display_, damage_);
        XCloseDisplay(display_);
    }
    ScreenWatcher(const ScreenWatcher&) = delete;
    ScreenWatcher& operator=(const ScreenWatcher&) = delete;

    // Gives every character a key of its own, on key codes the keyboard leaves unused, so that
    // any character, Chinese too, is one key press as an input method would deliver it.
    void MapCharacters(const std::vector<char32_t>& characters) {
        int minCode = 0;
        int maxCode = 0;
        XDisplayKeycodes(display_, &minCode, &maxCode);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(minCode),
                                          maxCode - minCode + 1, &perCode);
        std::size_t next = 0;
        for (int code = maxCode; code >= minCode && next < characters.size(); --code) {
            const KeySym* syms = map + (code - minCode) * perCode;
            if (std::any_of(syms, syms + perCode, [](KeySym s) { return s != NoSymbol; })) {
                continue;
            }
            const char32_t c = characters[next++];
            KeySym sym = c < 0x80 ? static_cast<KeySym>(c) : 0x1000000 + c;
            if (c == U' ') sym = XK_space;
            KeySym both[2] = {sym, sym};
            XChangeKeyboardMapping(display_, code, 2, both, 1);
            codes_[c] = static_cast<KeyCode>(code);
        }
        XFree(map);
        codes_[U'\b'] = XKeysymToKeycode(display_, XK_BackSpace);
        XSync(display_, False);
    }

    // Types keys at a player's pace; expected[k] is what the window should show once it has
    // received keys 0..k. Returns each key's time to the screen; a key never shown is not.
    std::vector<KeyResult> TypeBurst(const std::u32string& keys,
                                     const std::vector<Expected>& expected) {
        Drain();
        const long keysBefore = frames_.KeysReceived();
        std::vector<Clock::time_point> sent;
        std::vector<KeyResult> results(keys.size());
        std::size_t firstNotShown = 0;
        std::uniform_int_distribution<int> gap(kFastestGapMs, kSlowestGapMs);
        Clock::time_point next = Clock::now();
        const auto onDamage = [&] {
            const Clock::time_point at = Clock::now();
            const Frame frame = frames_.PaintedBy(at);
            const long received = frame.keysReceived - keysBefore;
            if (received < 1 || static_cast<std::size_t>(received) > sent.size()) return;
            const std::size_t last = static_cast<std::size_t>(received) - 1;
            if (last < firstNotShown || !Shows(frame, expected[last])) return;
            for (; firstNotShown <= last; ++firstNotShown) {
                results[firstNotShown].ms = MsBetween(sent[firstNotShown], at);
                results[firstNotShown].shown = true;
            }
        };
        for (const char32_t c : keys) {
            while (NextDamage(next)) onDamage();
            sent.push_back(Clock::now());
            XTestFakeKeyEvent(display_, codes_.at(c), True, CurrentTime);
            XTestFakeKeyEvent(display_, codes_.at(c), False, CurrentTime);
            XFlush(display_);
            next = sent.back() + std::chrono::milliseconds(gap(random_));
        }
        Clock::time_point quietUntil = Clock::now() + std::chrono::milliseconds(kNothingMs);
        while (NextDamage(quietUntil)) {
            onDamage();
            quietUntil = Clock::now() + std::chrono::milliseconds(kQuietMs);
        }
        // A key may be overtaken by the next before the window paints, but a frame painted
        // after it and before the next has to show its outcome.
        std::vector<bool> painted(keys.size());
        std::vector<bool> right(keys.size());
        for (const Frame& frame : frames_.All()) {
            const long received = frame.keysReceived - keysBefore;
            if (received < 1) continue;
            const std::size_t key = static_cast<std::size_t>(received) - 1;
            painted[key] = true;
            if (Shows(frame, expected[key])) {
                right[key] = true;
            } else if (results[key].wrongFrame.isEmpty()) {
                results[key].wrongFrame =
                    QStringLiteral(
                        "the query \"%1\" and %2 rows, from row %3: \"%4\"; expected \"%5\" and %6 "
                        "rows: \"%7\"")
                        .arg(frame.query)
                        .arg(frame.list1.rowCount)
                        .arg(frame.list1.firstRow)
                        .arg(frame.list1.rows.empty() ? QString() : frame.list1.rows.front())
                        .arg(expected[key].query)
                        .arg(expected[key].rowCount)
                        .arg(expected[key].firstRows.empty() ? QString()
                                                             : expected[key].firstRows.front());
            }
        }
        for (std::size_t key = 0; key < keys.size(); ++key) {
            if (painted[key] && !right[key]) results[key].shown = false;
        }
        return results;
    }

    // Waits until the window has stopped changing.
    void Settle() {
        while (NextDamage(Clock::now() + std::chrono::milliseconds(kQuietMs))) {
        }
    }

private:
    // Damage already reported belongs to what came before.
    void Drain() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    // Waits until the next damage to the window, or false at until.
    bool NextDamage(Clock::time_point until) {
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == damageEvent_ + XDamageNotify) return true;
            }
            const double left = MsBetween(Clock::now(), until);
            if (left <= 0) return false;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left) + 1);
        }
    }

    Display* display_;
    unsigned long window_;
    const FrameRecorder& frames_;
    std::mt19937 random_;
    int damageEvent_ = 0;
    Damage damage_ = 0;
    std::map<char32_t, KeyCode> codes_;
};

void Report(const char* name, const std::vector<KeyResult>& keys, double wallMs, double cpuMs) {
    std::vector<double> times;
    for (const KeyResult& key : keys) times.push_back(key.ms);
    if (times.empty()) times.push_back(0);
    const Percentiles p = Summarise(times);
    std::printf("%-46s %5zu %8.2f %8.2f %8.2f %8.2f %9.0f %9.0f\n", name, keys.size(), p.p50, p.p95,
                p.p99, p.max, wallMs, cpuMs);
}

std::vector<char32_t> Characters(const std::vector<Sequence>& sequences) {
    std::vector<char32_t> characters;
    for (const Sequence& sequence : sequences) {
        for (const char32_t c : sequence.typed.toStdU32String()) {
            if (std::find(characters.begin(), characters.end(), c) == characters.end()) {
                characters.push_back(c);
            }
        }
    }
    return characters;
}

// The two characters side by side that most questions of the bank's first rows hold: a keyword
// of the shortest length whose results are dense.
QString CommonestPair(const QuestionBank& bank) {
    std::map<std::u32string, int> counts;
    const RowNumber rows = std::min<RowNumber>(bank.QuestionCount(), 20000);
    for (RowNumber row = 1; row <= rows; ++row) {
        const std::u32string question = Text(bank.Questions(row)).toStdU32String();
        for (std::size_t i = 0; i + 1 < question.size(); ++i) {
            if (question[i] >= 0x4E00 && question[i + 1] >= 0x4E00) {
                ++counts[question.substr(i, 2)];
            }
        }
    }
    const auto best =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return QString::fromStdU32String(best->first);
}

void Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "vorn-screen-bench: %s%s\n", what, qPrintable(detail));
    std::fflush(stdout);
    std::fflush(stderr);
    // At once, from the typing thread: the window's thread is still running its loop.
    std::_Exit(1);
}

}  // namespace
}  // namespace vorn::bench

int main(int argc, char** argv) {
    using namespace vorn;
    using namespace vorn::bench;
    QApplication app(argc, argv);
    std::size_t records = kDefaultRecords;
    int rounds = kDefaultRounds;
    unsigned seed = kDefaultSeed;
    const QStringList args = QCoreApplication::arguments();
    bool valid = QGuiApplication::platformName() == QStringLiteral("xcb");
    for (int i = 1; i < args.size() && valid; ++i) {
        if (args[i] == QStringLiteral("--records") && i + 1 < args.size()) {
            records = args[++i].toULongLong(&valid);
        } else if (args[i] == QStringLiteral("--rounds") && i + 1 < args.size()) {
            rounds = args[++i].toInt(&valid);
        } else if (args[i] == QStringLiteral("--seed") && i + 1 < args.size()) {
            seed = args[++i].toUInt(&valid);
        } else {
            valid = false;
        }
    }
    if (!valid || records < 1000 || rounds < 1) {
        std::fprintf(stderr,
                     "usage: vorn-screen-bench [--records N] [--rounds R] [--seed S], on an X "
                     "server (N at least 1000)\n");
        return 2;
    }
    // A steady caret, so that only the keys change the screen.
    QApplication::setCursorFlashTime(0);

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    std::mt19937 random(seed);
    const std::size_t sourceRecord = 1 + random() % records;
    SyntheticRecord source;
    WriteBank(records, kBankFileName, sourceRecord, source);
    Settings settings;
    settings.KeywordMinLen = kKeywordMinLen;
    SaveSettings(settings, kSettingsFileName);

    // The bank as the window loads it, for the searches the keys should cause.
    QuestionBank bank;
    std::unique_ptr<BankIndex> index;
    std::string loaded;
    LoadIndexedBank(kBankFileName, bank, index, loaded);
    ExpectedSearch search(bank, *index, settings);

    Form1 form(std::make_unique<IdleKeyState>(), std::make_unique<IdleKeySynth>(),
               std::make_unique<SilentMessages>(), folder.path());
    form.Startup();
    auto* text1 = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* list1 = form.findChild<ResultListView*>(QStringLiteral("List1"));
    form.activateWindow();
    text1->setFocus();
    QCoreApplication::processEvents();
    FrameRecorder frames(*text1, *list1);

    const QString common = CommonestPair(bank);
    const std::vector<Sequence> sequences = {
        {"keyword, a question's first 6 characters", false, Text(source.question).left(6)},
        {"keyword, the commonest pair of characters", false, common},
        {"keyword, the commonest pair and a common ending", false,
         common + QStringLiteral("是什么")},
        {"initials, 9 initials of a question", true, Text(source.initials).left(9)},
        {"initials, 7 spaces: every row listed", true, QStringLiteral("       ")},
    };
    const unsigned long window = form.winId();
    const auto choose = [&form](bool initials) {
        auto* option = form.findChild<QRadioButton*>(initials ? QStringLiteral("Option2")
                                                              : QStringLiteral("Option1"));
        QMetaObject::invokeMethod(option, &QRadioButton::click, Qt::BlockingQueuedConnection);
    };
    std::vector<std::vector<Burst>> plans;
    for (const Sequence& sequence : sequences) {
        search.Choose(sequence.initials);
        plans.push_back(PlanBursts(search, sequence.typed, rounds));
    }
    // Whether List1's model holds the questions of rows, row for row; read on the window's thread.
    const auto lists = [&form, &bank, list1](const std::vector<RowNumber>& rows) {
        bool same = false;
        QMetaObject::invokeMethod(
            &form,
            [&] {
                const QAbstractItemModel& model = *list1->model();
                same = static_cast<std::size_t>(model.rowCount()) == rows.size();
                for (std::size_t i = 0; same && i < rows.size(); ++i) {
                    same = model.index(static_cast<int>(i), 0).data().toString() ==
                           Text(bank.Questions(rows[i]));
                }
            },
            Qt::BlockingQueuedConnection);
        return same;
    };

    std::thread typist([&] {
        ScreenWatcher watcher(window, frames, seed);
        watcher.MapCharacters(Characters(sequences));
        watcher.Settle();
        std::printf(
            "vorn-screen-bench: %zu records, %d rounds per sequence, seed %u, keys %d-%d ms apart, "
            "keyword minimum length %d; load average %s\n",
            records, rounds, seed, kFastestGapMs, kSlowestGapMs, kKeywordMinLen,
            LoadAverage().c_str());
        std::printf("%-46s %5s %8s %8s %8s %8s %9s %9s\n", "typing sequence", "keys", "p50 ms",
                    "p95 ms", "p99 ms", "max ms", "wall ms", "cpu ms");
        std::vector<KeyResult> all;
        double allWall = 0;
        double allCpu = 0;
        bool first = true;
        for (std::size_t s = 0; s < sequences.size(); ++s) {
            const Sequence& sequence = sequences[s];
            choose(sequence.initials);
            watcher.Settle();
            std::vector<KeyResult> keys;
            double wallMs = 0;
            double cpuMs = 0;
            for (std::size_t b = 0; b < plans[s].size(); ++b) {
                // Typed, then erased, round after round: each burst checked once the window is
                // quiet.
                const Burst& burst = plans[s][b];
                const bool erasing = b % 2 == 1;
                frames.Forget();
                const Clock::time_point start = Clock::now();
                const double cpuStart = ProcessMs();
                const std::vector<KeyResult> results =
                    watcher.TypeBurst(burst.keys, burst.expected);
                wallMs += MsBetween(start, Clock::now());
                cpuMs += ProcessMs() - cpuStart;
                for (std::size_t k = 0; k < results.size(); ++k) {
                    if (!results[k].shown) {
                        Fail("a key's outcome was never shown, or a frame showed another: ",
                             QStringLiteral("key %1 of \"%2\" (%3)")
                                     .arg(k + 1)
                                     .arg(sequence.typed)
                                     .arg(erasing ? "erasing" : "typing") +
                                 (results[k].wrongFrame.isEmpty()
                                      ? QString()
                                      : QStringLiteral("; a frame showed ") +
                                            results[k].wrongFrame));
                    }
                }
                if (!lists(burst.rows)) {
                    Fail("List1 differs from the search's rows after \"",
                         burst.expected.back().query + QStringLiteral("\""));
                }
                if (first) {
                    Report("first key after start-up", {results.front()}, 0, 0);
                    first = false;
                }
                keys.insert(keys.end(), results.begin(), results.end());
            }
            Report(sequence.name, keys, wallMs, cpuMs);
            all.insert(all.end(), keys.begin(), keys.end());
            allWall += wallMs;
            allCpu += cpuMs;
        }
        Report("all keystrokes", all, allWall, allCpu);
        std::printf("load average at the end %s\n", LoadAverage().c_str());
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    const int status = QApplication::exec();
    typist.join();
    return status;
}
