#include "ui/dialogs/form2.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bank/question_bank.h"
#include "initials/initials.h"
#include "ui/dialogs/dialog_window.h"
#include "ui/message_sink.h"
#include "ui/placed.h"
#include "ui/status_label.h"

namespace vorn {
namespace {

const QString kTitleNotice = QStringLiteral("提示");

// A half-width double quote would end the text field early when the bank is read back, and
// the answer is kept free of hyphen-minus too.
bool HasHalfWidthCharacter(const QString& question, const QString& answer) {
    return question.contains(QLatin1Char('"')) || answer.contains(QLatin1Char('"')) ||
           answer.contains(QLatin1Char('-'));
}

}  // namespace

Form2::Form2(QWidget& mainWindow, MessageSink& messages, std::string bankPath)
    : QWidget(&mainWindow), messages_(messages), bankPath_(std::move(bankPath)) {
    SetUpSizableDialog(*this, mainWindow, "Form2", QStringLiteral("添加题目"), {6165, 1275}, {});
    CreateControls();
}

// Created in tab order: question, answer, then the buttons from left to right.
void Form2::CreateControls() {
    Placed(new QLabel(QStringLiteral("题目:"), this), "Label1", {120, 160, 495, 255});
    Text1 = Placed(new QLineEdit(this), "Text1", {600, 120, 4695, 270});
    Placed(new QLabel(QStringLiteral("答案:"), this), "Label2", {120, 520, 495, 255});
    Text2 = Placed(new QLineEdit(this), "Text2", {600, 480, 4695, 270});
    // Five lines in a narrow box: set closely, so the last one, with the quote it warns about,
    // shows too.
    auto* warning = Placed(new StatusLabel(this), "Label3", {5400, 120, 735, 975});
    warning->setText(QStringLiteral("请不要在题目和答案中出现半角字符引号\""));
    auto* add =
        Placed(new QPushButton(QStringLiteral("添加"), this), "Command1", {1200, 840, 855, 375});
    auto* clear =
        Placed(new QPushButton(QStringLiteral("清空"), this), "Command2", {2520, 840, 855, 375});
    auto* quit =
        Placed(new QPushButton(QStringLiteral("退出"), this), "Command3", {3840, 840, 855, 375});
    connect(add, &QPushButton::clicked, this, &Form2::Add);
    connect(clear, &QPushButton::clicked, this, &Form2::Clear);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    Text1->setFocus();
}

void Form2::Add() {
    MessageSink& messages = messages_;
    const QString question = Text1->text();
    const QString answer = Text2->text();
    if (question.isEmpty() || answer.isEmpty()) {
        messages.Show(MessageIcon::Information, kTitleNotice,
                      QStringLiteral("请将所有内容填写完整！"));
        return;
    }
    if (HasHalfWidthCharacter(question, answer)) {
        messages.Show(MessageIcon::Information, QStringLiteral("语法错误"),
                      QStringLiteral("您输入的题目或答案包含半角字符“\"”，请将其改为全角字符。"));
        return;
    }
    const std::string questionText = question.toStdString();
    if (!AppendRecord(bankPath_, questionText, answer.toStdString(),
                      TextToInitials(questionText))) {
        // The texts stay in the boxes, so the player can try again once the file is writable.
        messages.Show(MessageIcon::Exclamation, QStringLiteral("错误"),
                      QStringLiteral("题目没有添加：无法写入当前文件夹中的题库文件 vorn.dat。"
                                     "请检查它是否为只读文件、是否被占用，以及磁盘是否已满。"));
        return;
    }
    messages.Show(MessageIcon::Information, kTitleNotice, QStringLiteral("添加成功!"));
    Clear();
}

void Form2::Clear() {
    Text1->clear();
    Text2->clear();
}

void Form2::CloseForExit() {
    closingForExit_ = true;
    close();
}

void Form2::closeEvent(QCloseEvent* event) {
    if (!closingForExit_) {
        messages_.Show(MessageIcon::Information, kTitleNotice,
                       QStringLiteral("您添加的新题目将在下次启动本软件的时候载入。"));
    }
    event->accept();
}

}  // namespace vorn
