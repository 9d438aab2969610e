// Reads pictures on a thread of its own, so the window never waits for the recogniser: the
// recogniser is made there on first use and kept for the life of the worker.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "recognition/best_reading.h"
#include "recognition/text_recogniser.h"

namespace vorn {

class RecognitionWorker : public QObject {
    Q_OBJECT

public:
    using RecogniserFactory = std::function<std::unique_ptr<TextRecogniser>()>;

    explicit RecognitionWorker(RecogniserFactory factory, QObject* parent = nullptr);
    ~RecognitionWorker() override;

    // Makes the recogniser on the worker's thread now, unless made already: its model takes a
    // second to load, which the first picture would otherwise wait for.
    void LoadRecogniser();

    // Prepares and reads the picture on the worker's thread; Recognised follows on this
    // object's thread. Pictures sent while one is being read wait their turn.
    void Recognise(const QImage& picture, quint64 ticket);

    // The pictures of this ticket and earlier are no longer wanted: one being read is read no
    // further way than the one under way, and given with the best reading so far.
    void Abandon(quint64 ticket) { abandoned_ = ticket; }

    // From the next picture on, each is prepared several ways and the reading the judge scores
    // best is given (see best_reading.h); the judge is called on the worker's thread. Without
    // one, the picture is read prepared the first way only.
    void JudgeReadingsWith(ReadingJudge judge, double clear);

signals:
    // text is what was read (UTF-8 in a QString); unavailable, if not empty, says why nothing
    // could be read at all.
    void Recognised(quint64 ticket, const QString& text, const QString& unavailable);

private:
    RecogniserFactory factory_;
    QThread thread_;
    QObject* context_;                            // lives on thread_: what the pictures are sent to
    std::unique_ptr<TextRecogniser> recogniser_;  // used on thread_ only
    ReadingJudge judge_;                          // used on thread_ only
    double clear_ = 0;                            // used on thread_ only
    std::atomic<quint64> abandoned_{0};
};

}  // namespace vorn
