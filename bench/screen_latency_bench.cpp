// vorn-screen-bench [--records N] [--rounds R]: what the player feels, measured through the X
// server. The real main window runs on a generated bank; from a second X connection each key is
// synthesised with XTest and timed until the screen stops changing: the damage the window reports
// (Xdamage) for the query box and the lists, until none comes for a quiet spell. p50 and p99 per
// typing sequence, in both modes, the first key after start-up on its own. Needs an X server
// (run it under tests/x11/with_xvfb.sh).
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMetaObject>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ui/main/form1.h"
#include "ui_bench_support.h"

// X11 headers after Qt's: their macros break Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

namespace vorn::bench {
namespace {

constexpr std::size_t kDefaultRecords = 100000;
constexpr int kDefaultRounds = 5;
constexpr std::size_t kSourceRecord = 4321;
// No damage for this long after the last: everything the key changed is on the screen.
constexpr int kQuietMs = 150;
// A key that changes nothing at all within this long is reported as lost.
constexpr int kNothingMs = 5000;

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Sequence {
    const char* name;
    bool initials;
    QString typed;  // typed one character at a time, then erased with BackSpace
};

// One key's way to the screen.
struct KeyResult {
    double ms = 0;               // from the key press sent to the last damage of its burst
    bool listRepainted = false;  // some of that damage fell on List1
    bool lost = false;           // nothing on the screen changed
};

// The watching X connection: types keys with XTest and reads the window's damage.
class ScreenWatcher {
public:
    ScreenWatcher(unsigned long window, const QRect& list1)
        : display_(XOpenDisplay(nullptr)), window_(window), list1_(list1) {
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

    KeyResult Type(char32_t c) {
        Drain();
        const Clock::time_point sent = Clock::now();
        XTestFakeKeyEvent(display_, codes_.at(c), True, CurrentTime);
        XTestFakeKeyEvent(display_, codes_.at(c), False, CurrentTime);
        XFlush(display_);
        KeyResult result;
        Clock::time_point last = sent;
        for (int wait = kNothingMs; NextDamage(wait, result.listRepainted); wait = kQuietMs) {
            last = Clock::now();
        }
        result.lost = last == sent;
        result.ms = MsBetween(sent, last);
        return result;
    }

    // Waits until the window has stopped changing.
    void Settle() {
        bool unused = false;
        while (NextDamage(kQuietMs, unused)) {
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

    // Waits up to timeoutMs for the next damage to the window; notes whether it touched List1.
    bool NextDamage(int timeoutMs, bool& listRepainted) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != damageEvent_ + XDamageNotify) continue;
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                const QRect area(damage.area.x, damage.area.y, damage.area.width,
                                 damage.area.height);
                if (area.intersects(list1_)) listRepainted = true;
                return true;
            }
            const double left = MsBetween(Clock::now(), until);
            if (left <= 0) return false;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left) + 1);
        }
    }

    Display* display_;
    unsigned long window_;
    QRect list1_;
    int damageEvent_ = 0;
    Damage damage_ = 0;
    std::map<char32_t, KeyCode> codes_;
};

void Report(const char* name, const std::vector<KeyResult>& keys) {
    std::vector<double> times;
    int repainted = 0;
    int lost = 0;
    for (const KeyResult& key : keys) {
        if (key.lost) {
            ++lost;
            continue;
        }
        times.push_back(key.ms);
        repainted += key.listRepainted ? 1 : 0;
    }
    if (times.empty()) times.push_back(0);
    const Percentiles p = Summarise(times);
    std::printf("%-42s %5zu %9d %5d %8.2f %8.2f %8.2f\n", name, keys.size(), repainted, lost, p.p50,
                p.p99, p.max);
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

}  // namespace
}  // namespace vorn::bench

int main(int argc, char** argv) {
    using namespace vorn;
    using namespace vorn::bench;
    QApplication app(argc, argv);
    std::size_t records = kDefaultRecords;
    int rounds = kDefaultRounds;
    const QStringList args = QCoreApplication::arguments();
    bool valid = QGuiApplication::platformName() == QStringLiteral("xcb");
    for (int i = 1; i < args.size() && valid; ++i) {
        if (args[i] == QStringLiteral("--records") && i + 1 < args.size()) {
            records = args[++i].toULongLong(&valid);
        } else if (args[i] == QStringLiteral("--rounds") && i + 1 < args.size()) {
            rounds = args[++i].toInt(&valid);
        } else {
            valid = false;
        }
    }
    if (!valid || records < kSourceRecord || rounds < 1) {
        std::fprintf(stderr,
                     "usage: vorn-screen-bench [--records N] [--rounds R], on an X server (N at "
                     "least %zu)\n",
                     kSourceRecord);
        return 2;
    }
    // A steady caret, so that only the keys change the screen.
    QApplication::setCursorFlashTime(0);

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    SyntheticRecord source;
    WriteBank(records, kBankFileName, kSourceRecord, source);

    Form1 form(std::make_unique<IdleKeyState>(), std::make_unique<IdleKeySynth>(),
               std::make_unique<SilentMessages>(), folder.path());
    form.Startup();
    auto* text1 = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* list1 = form.findChild<QAbstractItemView*>(QStringLiteral("List1"));
    form.activateWindow();
    text1->setFocus();
    QCoreApplication::processEvents();
    const QRect list1Area(list1->viewport()->mapTo(&form, QPoint(0, 0)), list1->viewport()->size());

    const std::vector<Sequence> sequences = {
        {"keyword, a question's first 6 characters", false,
         QString::fromStdString(source.question).left(6)},
        {"keyword, a common ending", false, QStringLiteral("是什么？")},
        {"initials, 9 initials of a question", true,
         QString::fromStdString(source.initials).left(9)},
        {"initials, 7 spaces: every row listed", true, QStringLiteral("       ")},
    };
    const unsigned long window = form.winId();
    const auto choose = [&form](bool initials) {
        auto* option = form.findChild<QRadioButton*>(initials ? QStringLiteral("Option2")
                                                              : QStringLiteral("Option1"));
        QMetaObject::invokeMethod(option, &QRadioButton::click, Qt::BlockingQueuedConnection);
    };

    const auto typedText = [&form, text1] {
        QString text;
        QMetaObject::invokeMethod(
            &form, [&text, text1] { text = text1->text(); }, Qt::BlockingQueuedConnection);
        return text;
    };

    std::thread typist([&] {
        ScreenWatcher watcher(window, list1Area);
        watcher.MapCharacters(Characters(sequences));
        watcher.Settle();
        std::printf("vorn-screen-bench: %zu records, %d rounds per sequence, quiet %d ms\n",
                    records, rounds, kQuietMs);
        std::printf("%-42s %5s %9s %5s %8s %8s %8s\n", "typing sequence", "keys", "list1 hit",
                    "lost", "p50 ms", "p99 ms", "max ms");
        std::vector<KeyResult> all;
        bool first = true;
        for (const Sequence& sequence : sequences) {
            choose(sequence.initials);
            watcher.Settle();
            std::vector<KeyResult> keys;
            const std::u32string typed = sequence.typed.toStdU32String();
            for (int round = 0; round < rounds; ++round) {
                for (const char32_t c : typed) keys.push_back(watcher.Type(c));
                // Every key has to have arrived as the character meant.
                if (typedText() != sequence.typed) {
                    std::fprintf(stderr, "vorn-screen-bench: the query box holds \"%s\"\n",
                                 qPrintable(typedText()));
                    std::exit(1);
                }
                if (first) Report("first key after start-up", {keys.front()});
                first = false;
                for (std::size_t i = 0; i < typed.size(); ++i) {
                    keys.push_back(watcher.Type(U'\b'));
                }
            }
            Report(sequence.name, keys);
            all.insert(all.end(), keys.begin(), keys.end());
        }
        Report("all keystrokes", all);
        std::fflush(stdout);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    const int status = QApplication::exec();
    typist.join();
    return status;
}
