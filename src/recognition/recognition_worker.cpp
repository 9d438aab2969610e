#include "recognition/recognition_worker.h"

#include <QPointer>

#include "recognition/picture_preparation.h"

namespace vorn {

RecognitionWorker::RecognitionWorker(RecogniserFactory factory, QObject* parent)
    : QObject(parent), factory_(std::move(factory)), context_(new QObject) {
    thread_.setObjectName(QStringLiteral("recognition"));
    context_->moveToThread(&thread_);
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
        const QString unavailable = QString::fromStdString(recogniser_->Unavailable());
        const QString text =
            unavailable.isEmpty()
                ? QString::fromStdString(recogniser_->Recognise(PrepareForRecognition(picture)))
                : QString();
        // The worker may be ending; its thread is then being waited for and the answer is lost.
        QMetaObject::invokeMethod(this, [this, self, ticket, text, unavailable] {
            if (self) emit Recognised(ticket, text, unavailable);
        });
    });
}

}  // namespace vorn
