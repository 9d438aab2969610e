/*
 * Reads the question area on a timer and shows the bank's answer. Picking an area grabs the
 * desktop after a short delay, shows an AreaOverlay, and a chosen area starts watching. Each tick
 * grabs the area for ScreenWatch; a settled picture goes to the RecognitionWorker, one at a time,
 * under a ticket that decides whether its reading is still wanted. Readings are matched against
 * the bank and shown in the target and, if chosen, the answer label. A question the bank lacks is
 * kept only after a second look agrees. The capture and worker are made on first use from
 * replaceable factories, and every choice is saved through ChangeExtraSettings.
 */
#include "ui/screen/screen_reading.h"

#include <QAction>
#include <QTimer>

#include "import/unknown_questions.h"
#include "search/queries/read_panel.h"
#include "search/queries/read_text_matcher.h"
#include "ui/extra_settings_saving.h"
#include "ui/message_sink.h"
#include "ui/screen/answer_float.h"
#include "ui/screen/area_overlay.h"

namespace vorn {
namespace {

const QString kTitleNotice = QStringLiteral("提示");

}  // namespace

// The factories default to the platform's capture and recogniser. The actions and the timer are
// children of this object, so Qt deletes them with it.
ScreenReading::ScreenReading(ScreenReadingTarget& target, MessageSink& messages,
                             std::string extraSettingsPath, std::string unknownQuestionsPath,
                             QObject* parent)
    : QObject(parent),
      target_(target),
      messages_(messages),
      extraSettingsPath_(std::move(extraSettingsPath)),
      unknownQuestionsPath_(std::move(unknownQuestionsPath)),
      captureFactory_(CreateScreenCapture),
      recogniserFactory_(CreateTextRecogniser),
      pickArea_(new QAction(QStringLiteral("选择识别区域…"), this)),
      readScreen_(new QAction(QStringLiteral("屏幕识别"), this)),
      answerFloat_(new QAction(QStringLiteral("答案浮窗"), this)),
      timer_(new QTimer(this)) {
    pickArea_->setObjectName(QStringLiteral("pickarea"));
    pickArea_->setToolTip(QStringLiteral("在屏幕上框出游戏显示题目的地方，屏幕识别只看这块区域"));
    readScreen_->setObjectName(QStringLiteral("readscreen"));
    readScreen_->setCheckable(true);
    readScreen_->setToolTip(
        QStringLiteral("自动读出识别区域里的新题目并显示答案，不用输入；取消则不再查看屏幕"));
    answerFloat_->setObjectName(QStringLiteral("answerfloat"));
    answerFloat_->setCheckable(true);
    // The label is on until Restore or the player says otherwise.
    answerFloat_->setChecked(true);
    answerFloat_->setToolTip(
        QStringLiteral("在识别区域旁边的小窗里显示答案，不挡住题目和选项，不用把视线移开游戏；"
                       "不会挡住鼠标和键盘"));
    timer_->setObjectName(QStringLiteral("lookTimer"));
    timer_->setInterval(kLookIntervalMs);

    connect(pickArea_, &QAction::triggered, this, &ScreenReading::PickArea);
    connect(readScreen_, &QAction::triggered, this, [this](bool on) {
        SetWatching(on);
        // The checked state is saved, not on, because SetWatching unchecks the action when there
        // is no area yet or capture is unavailable.
        const bool watching = readScreen_->isChecked();
        ChangeExtraSettings(extraSettingsPath_, messages_, [watching](ExtraSettings& settings) {
            settings.ReadScreen = watching ? 1 : 0;
        });
    });
    connect(answerFloat_, &QAction::triggered, this, [this](bool on) {
        SetFloat(on);
        ChangeExtraSettings(extraSettingsPath_, messages_,
                            [on](ExtraSettings& settings) { settings.AnswerFloat = on ? 1 : 0; });
    });
    connect(timer_, &QTimer::timeout, this, &ScreenReading::Look);
}

ScreenReading::~ScreenReading() {
    // The overlay has no parent, so it would outlive this object. The QPointer is null once it has
    // been deleted, and close deletes it through WA_DeleteOnClose.
    if (overlay_) overlay_->close();
}

void ScreenReading::UseSources(CaptureFactory capture,
                               RecognitionWorker::RecogniserFactory recogniser) {
    captureFactory_ = std::move(capture);
    recogniserFactory_ = std::move(recogniser);
    // Dropping the capture and worker makes the next use build them from the new factories.
    // Clearing judgedBy_ makes the new worker get a judge too.
    capture_.reset();
    worker_.reset();
    judgedBy_ = nullptr;
}

void ScreenReading::Restore(const ExtraSettings& settings) {
    area_ = QRect(settings.AreaLeft, settings.AreaTop, settings.AreaWidth, settings.AreaHeight);
    answerFloat_->setChecked(settings.AnswerFloat == 1);
    // SetWatching may still refuse, for example when the stored area is empty.
    if (settings.ReadScreen == 1) SetWatching(true);
}

ScreenCapture& ScreenReading::Capture() {
    // Built on first need and then kept for the object's lifetime.
    if (!capture_) capture_ = captureFactory_();
    return *capture_;
}

bool ScreenReading::CaptureReady() {
    // An empty string means pictures can be taken. toldUnavailable_ is never reset, so the player
    // hears the reason at most once per run.
    const std::string unavailable = Capture().Unavailable();
    if (unavailable.empty()) return true;
    TellOnce(toldUnavailable_, QString::fromStdString(unavailable));
    return false;
}

void ScreenReading::TellOnce(bool& told, const QString& text) {
    if (told) return;
    told = true;
    messages_.Show(MessageIcon::Exclamation, kTitleNotice, text);
}

void ScreenReading::PickArea() {
    // A closed overlay is only deleted once the event loop comes round.
    if (overlay_ && overlay_->isVisible()) {
        overlay_->activateWindow();
        return;
    }
    // Checked before the delay, so an unavailable capture never schedules an overlay.
    if (!CaptureReady()) return;
    HideFloat();
    // The menu this came from is only gone from the screen once the windows below it have
    // painted again: the picture is taken a moment later.
    QTimer::singleShot(kMenuGoneMs, this, &ScreenReading::ShowOverlay);
}

void ScreenReading::ShowOverlay() {
    // Checked again because two picks within kMenuGoneMs both schedule this call; the second finds
    // the first overlay visible and stops.
    if (overlay_ && overlay_->isVisible()) return;
    // An area marked is an area to read: the model loads, and the bank's pairs are indexed,
    // while the player marks it.
    Worker();
    target_.Index().BuildReadingAids();
    const QRect desktop = Capture().DesktopBounds();
    // The whole desktop is frozen at this moment, and the overlay covers the same bounds.
    overlay_ = new AreaOverlay(Capture().Grab(desktop), desktop);
    connect(overlay_, &AreaOverlay::Chosen, this, &ScreenReading::TakeArea);
    overlay_->show();
    overlay_->activateWindow();
    overlay_->setFocus();
}

// Marking an area is asking for it to be read: watching starts.
void ScreenReading::TakeArea(const QRect& area) {
    area_ = area;
    // A new area may again be off the desktop, so the player is told again.
    toldOffDesktop_ = false;
    watch_.Reset();
    HideFloat();
    SetWatching(true);
    // Saved as it ended up, since SetWatching can still refuse when capture is unavailable.
    const bool watching = readScreen_->isChecked();
    ChangeExtraSettings(extraSettingsPath_, messages_, [area, watching](ExtraSettings& settings) {
        settings.AreaLeft = area.left();
        settings.AreaTop = area.top();
        settings.AreaWidth = area.width();
        settings.AreaHeight = area.height();
        settings.ReadScreen = watching ? 1 : 0;
    });
}

void ScreenReading::SetWatching(bool on) {
    if (on && area_.isEmpty()) {
        messages_.Show(MessageIcon::Information, kTitleNotice,
                       QStringLiteral("还没有选择识别区域。请先用“功能”菜单中的“选择识别区域…”"
                                      "框出游戏显示题目的地方。"));
        on = false;
    }
    if (on && !CaptureReady()) on = false;
    // Any reading still with the worker is orphaned here: reading_ and wanted_ become 0 while
    // ticket_ keeps counting. If ticket 7 is in flight and the next picture gets ticket 8, the
    // reading for 7 matches neither and is never shown.
    readScreen_->setChecked(on);
    // Whatever is being read belongs to the watch that ends or begins here.
    wanted_ = 0;
    reading_ = 0;
    waiting_ = QImage();
    unconfirmed_.clear();
    confirming_ = false;
    confirmation_ = false;
    watch_.Reset();
    HideFloat();
    if (!on) {
        timer_->stop();
        return;
    }
    // The worker and the bank's reading aids are prepared before the first tick, not inside it.
    Worker();
    target_.Index().BuildReadingAids();
    timer_->start();
}

RecognitionWorker& ScreenReading::Worker() {
    if (!worker_) {
        worker_ = std::make_unique<RecognitionWorker>(recogniserFactory_);
        // Readings arrive through this connection. The worker is a QObject, so destroying it in
        // UseSources also ends the connection.
        connect(worker_.get(), &RecognitionWorker::Recognised, this, &ScreenReading::TakeReading);
        worker_->LoadRecogniser();
    }
    return *worker_;
}

void ScreenReading::JudgeWithTheBank() {
    const BankIndex& index = target_.Index();
    // The judge is tied to the index's address; a different index object gets a new judge.
    if (judgedBy_ == &index) return;
    judgedBy_ = &index;
    // The bank and its index are never changed once loaded, and outlive the worker.
    const QuestionBank& bank = target_.Bank();
    Worker().JudgeReadingsWith(
        [&bank, &index](const std::string& text) {
            // A fresh matcher is built for each text the worker asks about, and its result becomes
            // a ReadingScore.
            const ReadTextMatcher matcher(bank, index.Questions(), index.ReadyPairs(),
                                          &index.Rarity());
            return ReadingScore(matcher.Match(text));
        },
        kClearReading);
}

void ScreenReading::SetFloat(bool on) {
    answerFloat_->setChecked(on);
    if (!on) HideFloat();
}

void ScreenReading::Look() {
    const QImage picture = Capture().Grab(area_);
    // A null picture means the area could not be grabbed. The message is shown once until a new
    // area is taken.
    if (picture.isNull()) {
        TellOnce(toldOffDesktop_,
                 QStringLiteral("识别区域有一部分不在屏幕上（也许显示器已经拔掉了），读不到题目。"
                                "请用“选择识别区域…”重新选择。"));
        return;
    }
    switch (watch_.Look(picture)) {
        case ScreenWatch::Step::Still:
            // A second look was asked for: the same still picture is read again and marked as the
            // confirmation.
            if (confirming_) {
                confirming_ = false;
                confirmation_ = true;
                Read(picture);
            }
            break;
        case ScreenWatch::Step::Changing:
            // What is being read, or waits to be, is no longer on the screen, nor is the reading
            // a second look was to confirm. The answer shown stays until the new picture is read,
            // so that a timer ticking in the area does not make it blink; but not while the area
            // goes on changing.
            confirming_ = false;
            confirmation_ = false;
            wanted_ = 0;
            waiting_ = QImage();
            if (reading_ != 0) Worker().Abandon(reading_);
            // At 50 ms a look, ten changing looks in a row reach 500 ms and hide the label.
            if (watch_.ChangingLooks() * kLookIntervalMs >= kRestlessMs) HideFloat();
            break;
        case ScreenWatch::Step::Settled:
            Read(picture);
            break;
    }
}

// One picture at a time goes to the recogniser; of those that settle meanwhile only the latest
// is worth reading after it.
void ScreenReading::Read(const QImage& picture) {
    // Only the latest picture to settle during a read is kept; earlier ones are overwritten.
    if (reading_ != 0) {
        waiting_ = picture;
        return;
    }
    Send(picture);
}

void ScreenReading::Send(const QImage& picture) {
    JudgeWithTheBank();
    // Tickets start at 1, so 0 keeps meaning none. The new ticket is both the one with the
    // recogniser and the one to show.
    reading_ = wanted_ = ++ticket_;
    Worker().Recognise(picture, reading_);
}

void ScreenReading::TakeReading(quint64 ticket, const QString& text, const QString& unavailable) {
    // Say ticket 3 is with the worker, the area changes (wanted_ becomes 0) and then settles into
    // waiting_. When 3 arrives it clears reading_, is not shown, and the waiting picture goes out
    // as ticket 4.
    if (ticket == reading_) reading_ = 0;
    if (ticket == wanted_) {
        wanted_ = 0;
        ShowReading(text, unavailable);
    }
    if (reading_ == 0 && !waiting_.isNull()) {
        const QImage next = waiting_;
        waiting_ = QImage();
        Send(next);
    }
}

void ScreenReading::ShowReading(const QString& text, const QString& unavailable) {
    if (!unavailable.isEmpty()) {
        TellOnce(toldUnavailable_, unavailable);
        // Recognition cannot work at all, so watching stops after telling why once.
        SetWatching(false);
        return;
    }
    const BankIndex& index = target_.Index();
    // The text is matched again here on the GUI thread; the worker's judge only chose which
    // reading to return.
    const ReadTextMatcher matcher(target_.Bank(), index.Questions(), index.ReadyPairs(),
                                  &index.Rarity());
    const std::string reading = text.toStdString();
    const ReadTextResult result = matcher.Match(reading);
    const QString read = text.simplified();
    std::vector<RowNumber> rows;
    QString note;
    QString answer;
    if (result.certain) {
        // Rows are filled only for a certain result, in the matcher's order. The answer is the
        // first row's answer mapped onto the options read from the panel.
        for (const ReadTextMatch& match : result.matches) rows.push_back(match.row);
        note = QStringLiteral("读到：") + read;
        answer = QString::fromStdString(
            AnswerToPress(SplitReadPanel(reading).options, target_.Bank().Answers(rows.front())));
    } else if (read.isEmpty()) {
        note = QStringLiteral("识别区域里没有读到文字");
    } else if (result.matches.empty()) {
        note = QStringLiteral("读到“") + read + QStringLiteral("”，题库中没有相符的题目");
    } else {
        note = QStringLiteral("读到“") + read +
               QStringLiteral("”，题库中有几道答案不同的题目与它同样接近，无法确定是哪一道");
    }
    const bool confirmation = confirmation_;
    // The flag covers only this reading; the next one starts unmarked.
    confirmation_ = false;
    // Only text that matched nothing is a candidate; an ambiguous reading is not kept.
    if (result.matches.empty() && !read.isEmpty()) {
        KeepIfUnknown(QuestionText(SplitReadPanel(reading)), confirmation);
    }
    target_.ShowReadQuestions(rows, note, answer);
    if (!rows.empty() && answerFloat_->isChecked()) {
        // The label is built on first use and placed beside the area within the desktop's bounds.
        if (!float_) float_ = std::make_unique<AnswerFloat>();
        float_->ShowBeside(area_, Capture().DesktopBounds(), answer);
    } else {
        HideFloat();
    }
}

void ScreenReading::KeepIfUnknown(const std::string& question, bool confirmation) {
    const std::u32string compared = ComparedCharacters(question);
    // Fewer than kMinKeptCharacters compared characters is treated as a fragment and ignored.
    if (compared.size() < kMinKeptCharacters) return;
    if (compared != unconfirmed_) {
        // When a settled read gives question X, X is remembered and the next still look reads
        // again. If that look gives X too, X is written; if it gives Y, Y replaces X with no third
        // look.
        unconfirmed_ = compared;
        // A second look that reads otherwise is not asked for a third: the reading is unclear.
        confirming_ = !confirmation;
        return;
    }
    // A failed write is reported once; later failures stay silent.
    if (KeepUnknownQuestion(unknownQuestionsPath_, question) == KeepOutcome::Failed) {
        TellOnce(toldUnknownUnwritten_,
                 QStringLiteral("题库中没有的题目无法记入 %1，请检查程序所在的文件夹是否可以写入。")
                     .arg(QString::fromStdString(unknownQuestionsPath_)));
    }
}

void ScreenReading::HideFloat() {
    // Does nothing before the label is first made.
    if (float_) float_->hide();
}

}  // namespace vorn
