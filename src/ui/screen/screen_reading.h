// Reading the game's question off the screen: the three menu entries, the look at the question
// area twenty times a second, the recogniser on its thread, and the questions found, shown in the
// main window and, if wanted, in the answer label beside the area.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bank/extra_settings_store.h"
#include "bank/question_bank.h"
#include "platform/screen_capture.h"
#include "recognition/recognition_worker.h"
#include "search/index/bank_index.h"
#include "ui/screen/screen_watch.h"

class QAction;
class QTimer;
class QWidget;

namespace vorn {

class AnswerFloat;
class AreaOverlay;
class MessageSink;

// What screen reading shows its findings in.
class ScreenReadingTarget {
public:
    virtual ~ScreenReadingTarget() = default;
    virtual const QuestionBank& Bank() const = 0;
    virtual const BankIndex& Index() const = 0;
    // The questions found, best first, the first one selected as a click would; none: the lists
    // emptied and note shown instead. note says what was read either way. answer, if given, is
    // the first question's answer as the player should press it ("B. 爱因斯坦").
    virtual void ShowReadQuestions(const std::vector<RowNumber>& rows, const QString& note,
                                   const QString& answer = QString()) = 0;
};

class ScreenReading : public QObject {
    Q_OBJECT

public:
    using CaptureFactory = std::function<std::unique_ptr<ScreenCapture>()>;

    // Its choices are kept in the added features' settings file at extraSettingsPath; questions
    // read clearly that the bank lacks go to the list at unknownQuestionsPath.
    ScreenReading(ScreenReadingTarget& target, MessageSink& messages, std::string extraSettingsPath,
                  std::string unknownQuestionsPath, QObject* parent = nullptr);
    ~ScreenReading() override;

    // Where pictures come from and what reads them; the platform's own unless replaced before
    // the first use.
    void UseSources(CaptureFactory capture, RecognitionWorker::RecogniserFactory recogniser);

    // 选择识别区域…, 屏幕识别 and 答案浮窗, in that order.
    std::vector<QAction*> Actions() const { return {pickArea_, readScreen_, answerFloat_}; }

    // Takes up the stored area and choices; watching starts again if it was on.
    void Restore(const ExtraSettings& settings);

    // How often the area is looked at. A new question is read once it has held still for one
    // look, so this is also how long a change must settle: short enough for the answer to follow
    // a change within 300 ms, long enough for a still area to cost next to nothing
    // (vorn-watch-bench).
    static constexpr int kLookIntervalMs = 50;
    // An area changing for this long no longer shows the question answered: the answer label
    // goes.
    static constexpr int kRestlessMs = 500;
    // How long a closed menu may take to leave the screen.
    static constexpr int kMenuGoneMs = 200;
    // Letters and digits a question the bank lacks must have to be kept: fewer are a fragment.
    static constexpr std::size_t kMinKeptCharacters = 4;

private:
    ScreenCapture& Capture();
    // Whether pictures can be taken; if not, tells the player why, once.
    bool CaptureReady();
    void PickArea();
    void ShowOverlay();
    void TakeArea(const QRect& area);
    void SetWatching(bool on);
    void SetFloat(bool on);
    // The recognition worker, made and its model loading on first need.
    RecognitionWorker& Worker();
    void Look();
    void Read(const QImage& picture);
    void Send(const QImage& picture);
    void TakeReading(quint64 ticket, const QString& text, const QString& unavailable);
    // A reading that matched nothing: its question is kept once a second reading of the area,
    // at the next look, gives the same.
    void KeepIfUnknown(const std::string& question, bool confirmation);
    // What was read, in the lists and labels; unavailable: why nothing could be.
    void ShowReading(const QString& text, const QString& unavailable);
    void HideFloat();
    void TellOnce(bool& told, const QString& text);
    // Each picture is read prepared several ways until a reading matches the bank clearly:
    // the worker is given the judge of the bank indexed now, unless it has it already.
    void JudgeWithTheBank();

    ScreenReadingTarget& target_;
    MessageSink& messages_;
    const std::string extraSettingsPath_;
    const std::string unknownQuestionsPath_;
    CaptureFactory captureFactory_;
    RecognitionWorker::RecogniserFactory recogniserFactory_;
    std::unique_ptr<ScreenCapture> capture_;
    std::unique_ptr<RecognitionWorker> worker_;
    std::unique_ptr<AnswerFloat> float_;
    QPointer<AreaOverlay> overlay_;

    QAction* pickArea_;
    QAction* readScreen_;
    QAction* answerFloat_;
    QTimer* timer_;

    QRect area_;
    ScreenWatch watch_;
    // Each picture sent is given the next ticket. A reading is shown only if its picture is
    // still what the area shows: one that a newer picture has overtaken is dropped.
    quint64 ticket_ = 0;
    quint64 reading_ = 0;  // the ticket of the picture with the recogniser; 0: none
    quint64 wanted_ = 0;   // the ticket whose reading is to be shown; 0: none
    QImage waiting_;       // settled while the recogniser was busy: read next
    bool toldOffDesktop_ = false;
    bool toldUnavailable_ = false;
    bool toldUnknownUnwritten_ = false;

    std::u32string unconfirmed_;           // a question the bank lacks, as compared, read once
    bool confirming_ = false;              // the area is to be read again at the next still look
    bool confirmation_ = false;            // the picture with the recogniser is such a second look
    const BankIndex* judgedBy_ = nullptr;  // the index the worker's judge matches with
};

}  // namespace vorn
