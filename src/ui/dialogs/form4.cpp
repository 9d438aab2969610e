/*
 * Settings dialog with four number lists and two check boxes in three captioned frames. The
 * constructor creates the controls, then Load fills them from vorn.ini, or from defaults if the
 * file is missing. Confirm reads the controls into a fresh Settings and saves it. Only on success
 * does it emit SettingsSaved and close. Cancel simply closes.
 */
#include "ui/dialogs/form4.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>

#include "bank/settings_store.h"
#include "ui/dialogs/caption_frame.h"
#include "ui/dialogs/dialog_window.h"
#include "ui/message_sink.h"
#include "ui/placed.h"

namespace vorn {
namespace {

// A drop-down list that accepts only its own items: the whole numbers of the setting's range.
QComboBox* MakeNumberList(QWidget* frame, const char* name, const TwipRect& place,
                          SettingRange range) {
    auto* list = Placed(new QComboBox(frame), name, place);
    list->setEditable(false);
    // Each item shows its number and also stores it as item data; SelectedNumber reads that data
    // back. E.g. a range of 2 to 5 gives the items 2, 3, 4 and 5.
    for (int number = range.lowest; number <= range.highest; ++number) {
        list->addItem(QString::number(number), number);
    }
    return list;
}

// A hand-edited vorn.ini may hold a number the list lacks; the nearest item stands in for it,
// so the dialog always opens on values it can save.
void SelectNearest(QComboBox* list, int value) {
    // Keeps the item closest to value. With items 2 to 5, a stored 9 selects 5 and a stored 0
    // selects 2.
    int best = 0;
    for (int i = 1; i < list->count(); ++i) {
        if (std::abs(list->itemData(i).toInt() - value) <
            std::abs(list->itemData(best).toInt() - value)) {
            best = i;
        }
    }
    list->setCurrentIndex(best);
}

// Reads the stored item data, not the displayed text, so no text parsing is needed.
int SelectedNumber(const QComboBox* list) { return list->currentData().toInt(); }

}  // namespace

Form4::Form4(QWidget& mainWindow, MessageSink& messages, std::string settingsPath)
    : QDialog(&mainWindow), messages_(messages), settingsPath_(std::move(settingsPath)) {
    SetUpFixedDialog(*this, mainWindow, "Form4", QStringLiteral("程序设定"), {4305, 2595});
    CreateControls();
    // Load must follow CreateControls because it writes into the lists and boxes created there.
    Load();
}

void Form4::CreateControls() {
    auto* frame1 = Placed(new CaptionFrame(QStringLiteral("关键字长度"), this), "Frame1",
                          {120, 120, 2055, 1095});
    Placed(new QLabel(QStringLiteral("关键字查询"), frame1), "Label1", {120, 360, 975, 255});
    // The frame is the parent, so these twip positions are measured from the frame's corner, not
    // from the dialog's.
    Combo1 = MakeNumberList(frame1, "Combo1", {1080, 300, 855, 300}, kKeywordMinLenRange);
    Placed(new QLabel(QStringLiteral("拼音查询"), frame1), "Label2", {120, 720, 735, 255});
    Combo2 = MakeNumberList(frame1, "Combo2", {1080, 680, 855, 300}, kPinyinMinLenRange);

    auto* frame2 = Placed(new CaptionFrame(QStringLiteral("个性设置"), this), "Frame2",
                          {2280, 120, 1935, 1095});
    Check1 = Placed(new QCheckBox(QStringLiteral("回车清空文本框"), frame2), "Check1",
                    {120, 280, 1575, 255});
    Check2 = Placed(new QCheckBox(QStringLiteral("答案在左题目在右"), frame2), "Check2",
                    {120, 640, 1785, 255});

    auto* frame3 = Placed(new CaptionFrame(QStringLiteral("列表字体设置"), this), "Frame3",
                          {120, 1320, 2055, 1215});
    Placed(new QLabel(QStringLiteral("题目栏字号"), frame3), "Label4", {120, 360, 975, 255});
    Combo3 = MakeNumberList(frame3, "Combo3", {1080, 300, 855, 300}, kFontSizeRange);
    Placed(new QLabel(QStringLiteral("答案栏字号"), frame3), "Label3", {120, 720, 975, 255});
    Combo4 = MakeNumberList(frame3, "Combo4", {1080, 680, 855, 300}, kFontSizeRange);

    auto* command1 =
        Placed(new QPushButton(QStringLiteral("确定"), this), "Command1", {2400, 2160, 855, 375});
    auto* command2 =
        Placed(new QPushButton(QStringLiteral("取消"), this), "Command2", {3360, 2160, 855, 375});
    connect(command1, &QPushButton::clicked, this, &Form4::Confirm);
    // Cancel closes without saving; the file keeps whatever it held.
    connect(command2, &QPushButton::clicked, this, &Form4::close);
}

void Form4::Load() {
    // This default Settings is what the controls show when the file is missing, as the message
    // tells the player.
    Settings settings;
    if (SettingsFileExists(settingsPath_)) {
        settings = LoadSettings(settingsPath_);
    } else {
        messages_.Show(MessageIcon::Exclamation, QStringLiteral("错误"),
                       QStringLiteral("未找到配置文件vorn.ini，现在使用默认配置"));
    }
    SelectNearest(Combo1, settings.KeywordMinLen);
    SelectNearest(Combo2, settings.PinyinMinLen);
    SelectNearest(Combo3, settings.QuestionFontSize);
    SelectNearest(Combo4, settings.AnswerFontSize);
    // EnterClears is checked only when it is exactly 1, but AnswerLeft is checked for any nonzero
    // value. So a stored 2 leaves the first box clear and ticks the second.
    Check1->setChecked(settings.EnterClears == 1);
    Check2->setChecked(settings.AnswerLeft != 0);
}

void Form4::Confirm() {
    Settings settings;
    settings.KeywordMinLen = SelectedNumber(Combo1);
    settings.PinyinMinLen = SelectedNumber(Combo2);
    settings.QuestionFontSize = SelectedNumber(Combo3);
    settings.AnswerFontSize = SelectedNumber(Combo4);
    settings.EnterClears = Check1->isChecked() ? 1 : 0;
    settings.AnswerLeft = Check2->isChecked() ? 1 : 0;
    // When saving fails, the function returns here, so SettingsSaved is never emitted and the
    // dialog stays open.
    if (!SaveSettings(settings, settingsPath_)) {
        // The dialog stays open with the player's choices, to try again or cancel.
        messages_.Show(
            MessageIcon::Exclamation, QStringLiteral("错误"),
            QStringLiteral(
                "无法保存配置文件vorn.ini，设置没有改变。请检查当前文件夹是否可以写入。"));
        return;
    }
    // The new minimum lengths take effect from the next change of the query box.
    emit SettingsSaved();
    // The window was set to delete on close, so this also destroys the dialog.
    close();
}

}  // namespace vorn
