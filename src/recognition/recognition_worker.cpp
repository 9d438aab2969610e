/*
 * Runs recognition away from the caller's thread. Each request is queued as a lambda onto
 * context_, which lives on thread_, so requests run one at a time in the order sent, and each
 * answer is queued back to this object's thread as Recognised. recogniser_, judge_ and clear_ are
 * touched only inside those lambdas, so they need no lock.
 */
#include "recognition/recognition_worker.h"

#include <QPointer>

#include "recognition/picture_preparation.h"

namespace vorn {
namespace {

// None and NoInk both give an empty message, so a picture without ink comes back as empty text
// with no reason.
QString FaultMessage(PreparationFault fault) {
    switch (fault) {
        case PreparationFault::TooLarge:
            return QStringLiteral("识别区域太大（超过 %1 个像素），无法识别。请选择小一些的区域。")
                .arg(kMostPicturePixels);
        case PreparationFault::OutOfMemory:
            return QStringLiteral("内存不足，无法识别这块区域。");
        case PreparationFault::None:
        case PreparationFault::NoInk:
            break;
    }
    return {};
}

}  // namespace

RecognitionWorker::RecognitionWorker(RecogniserFactory factory, QObject* parent)
    : QObject(parent), factory_(std::move(factory)), context_(new QObject) {
    thread_.setObjectName(QStringLiteral("recognition"));
    context_->moveToThread(&thread_);
    // context_ has no parent; this connection is what deletes it once the thread ends.
    connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
    thread_.start();
}

RecognitionWorker::~RecognitionWorker() {
    thread_.quit();
    thread_.wait();
    // The recogniser was made on the worker's thread; with it stopped it is safe to end here.
    recogniser_.reset();
}

void RecognitionWorker::LoadRecogniser() {
    QMetaObject::invokeMethod(context_, [this] {
        if (!recogniser_) recogniser_ = factory_();
    });
}

void RecognitionWorker::Recognise(const QImage& picture, quint64 ticket) {
    QPointer<RecognitionWorker> self(this);
    QMetaObject::invokeMethod(context_, [this, self, picture, ticket] {
        if (!recogniser_) recogniser_ = factory_();
        QString unavailable = QString::fromStdString(recogniser_->Unavailable());
        QString text;
        if (unavailable.isEmpty()) {
            const BestReading reading =
                ReadBestPreparation(*recogniser_, picture, judge_, clear_,
                                    [this, ticket] { return abandoned_ < ticket; });
            text = QString::fromStdString(reading.text);
            unavailable = FaultMessage(reading.fault);
        }
        // The worker may be ending; its thread is then being waited for and the answer is lost.
        QMetaObject::invokeMethod(this, [this, self, ticket, text, unavailable] {
            // self turns null if the worker was destroyed before this queued call ran, and the
            // answer is then dropped.
            if (self) emit Recognised(ticket, text, unavailable);
        });
    });
}

void RecognitionWorker::JudgeReadingsWith(ReadingJudge judge, double clear) {
    QMetaObject::invokeMethod(context_, [this, judge = std::move(judge), clear] {
        judge_ = judge;
        clear_ = clear;
    });
}

}  // namespace vorn
