// Message boxes with an icon and a short title, behind an interface so that tests can record
// what the player would be told instead of blocking on a modal box.
#pragma once

#include <QString>

namespace vorn {

enum class MessageIcon { Information, Question, Exclamation };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(MessageIcon icon, const QString& title, const QString& text) = 0;
};

// A modal QMessageBox with one OK button, over whichever of the program's windows is active.
class MessageBoxSink : public MessageSink {
public:
    void Show(MessageIcon icon, const QString& title, const QString& text) override;
};

}  // namespace vorn
