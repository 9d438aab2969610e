// The settings dialog, opened from the real main window's menu: loading vorn.ini or the
// defaults, saving, and the main window taking the new settings at once.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "dialog_testing.h"

namespace vorn::testing {
namespace {

// The exact warning expected when vorn.ini is absent, compared against the recorded message text.
const QString kMissingIni = QStringLiteral("未找到配置文件vorn.ini，现在使用默认配置");

// What the dialog shows: the four lists' items and the two boxes as 0 or 1.
QString Shown(QDialog* dialog) {
    // The order is Combo1 to Combo4, then Check1 and Check2, joined by commas: the same fields in
    // the same order as the saved line, e.g. the defaults show as "3,7,10,10,0,0" and save as that
    // plus "\r\n".
    QStringList shown;
    for (const char* name : {"Combo1", "Combo2", "Combo3", "Combo4"}) {
        shown << dialog->findChild<QComboBox*>(name)->currentText();
    }
    for (const char* name : {"Check1", "Check2"}) {
        shown << (dialog->findChild<QCheckBox*>(name)->isChecked() ? "1" : "0");
    }
    return shown.join(',');
}

// findText matches exactly and case-sensitively; a missing item gives -1 and fails the QVERIFY,
// which returns from this helper only, though the calling test is still marked failed.
void Choose(QDialog* dialog, const char* list, const QString& item) {
    auto* combo = dialog->findChild<QComboBox*>(list);
    const int index = combo->findText(item);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
}

// A real mouse click, so the button's clicked signal fires as it would for the player.
void Click(QDialog* dialog, const char* button) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
}

QByteArray SettingsFileBytes(const Form1Harness& harness) {
    QFile file(harness.File(kSettingsFileName));
    // A file that is absent or cannot be opened yields an empty array, which the exact comparisons
    // in the tests then reject.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteSettingsFile(const Form1Harness& harness, const std::string& bytes) {
    // Binary mode keeps the given "\r\n" bytes unchanged; the temporary stream is flushed and
    // closed at the end of the statement, before Startup reads the file.
    std::ofstream(harness.File(kSettingsFileName).toStdString(), std::ios::binary) << bytes;
}

}  // namespace

class Form4Test : public QObject {
    Q_OBJECT

private slots:
    void windowIsAFixedModelessDialog() {
        Form1Harness harness;
        harness.form().Startup();
        QDialog* dialog = OpenFromMenu(harness, "settings", "Form4");
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("程序设定"));
        QCOMPARE(dialog->size(), QSize(287, 173));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(dialog->windowIcon().cacheKey(), harness.form().windowIcon().cacheKey());
    }

    // The caption column holds a label's or frame's text, and for each list its items joined by
    // commas, as Caption returns them.
    void controlsStandAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Frame1") << "Frame1"
                                << "Form4"
                                << "关键字长度" << TwipsToPixelRect(120, 120, 2055, 1095);
        QTest::newRow("Label1") << "Label1"
                                << "Frame1"
                                << "关键字查询" << TwipsToPixelRect(120, 360, 975, 255);
        QTest::newRow("Combo1") << "Combo1"
                                << "Frame1"
                                << "2,3,4,5" << TwipsToPixelRect(1080, 300, 855, 300);
        QTest::newRow("Label2") << "Label2"
                                << "Frame1"
                                << "拼音查询" << TwipsToPixelRect(120, 720, 735, 255);
        QTest::newRow("Combo2") << "Combo2"
                                << "Frame1"
                                << "4,5,6,7,8,9,10" << TwipsToPixelRect(1080, 680, 855, 300);
        QTest::newRow("Frame2") << "Frame2"
                                << "Form4"
                                << "个性设置" << TwipsToPixelRect(2280, 120, 1935, 1095);
        QTest::newRow("Check1") << "Check1"
                                << "Frame2"
                                << "回车清空文本框" << TwipsToPixelRect(120, 280, 1575, 255);
        QTest::newRow("Check2") << "Check2"
                                << "Frame2"
                                << "答案在左题目在右" << TwipsToPixelRect(120, 640, 1785, 255);
        QTest::newRow("Frame3") << "Frame3"
                                << "Form4"
                                << "列表字体设置" << TwipsToPixelRect(120, 1320, 2055, 1215);
        QTest::newRow("Label4") << "Label4"
                                << "Frame3"
                                << "题目栏字号" << TwipsToPixelRect(120, 360, 975, 255);
        QTest::newRow("Combo3") << "Combo3"
                                << "Frame3"
                                << "8,9,10,11,12,13,14,15,16"
                                << TwipsToPixelRect(1080, 300, 855, 300);
        QTest::newRow("Label3") << "Label3"
                                << "Frame3"
                                << "答案栏字号" << TwipsToPixelRect(120, 720, 975, 255);
        QTest::newRow("Combo4") << "Combo4"
                                << "Frame3"
                                << "8,9,10,11,12,13,14,15,16"
                                << TwipsToPixelRect(1080, 680, 855, 300);
        QTest::newRow("Command1") << "Command1"
                                  << "Form4"
                                  << "确定" << TwipsToPixelRect(2400, 2160, 855, 375);
        QTest::newRow("Command2") << "Command2"
                                  << "Form4"
                                  << "取消" << TwipsToPixelRect(3360, 2160, 855, 375);
    }

    void controlsStandAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        Form1Harness harness;
        QDialog* dialog = OpenFromMenu(harness, "settings", "Form4");
        auto* control = dialog->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        // The parent is matched by object name, so controls in a frame must be children of that
        // frame and their geometry is relative to it.
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(Caption(control), caption);
        QCOMPARE(control->geometry(), place);
        // A list that is not editable accepts only its offered values, so nothing outside the
        // ranges loading accepts can be saved.
        if (auto* list = qobject_cast<QComboBox*>(control)) QVERIFY(!list->isEditable());
        // The design's font reaches the controls inside the frames too.
        QCOMPARE(control->font().families().last(), QStringLiteral("Noto Serif CJK SC"));
        QCOMPARE(control->font().pointSizeF(), 9.0);
    }

    // Each list offers exactly the values vorn.ini may hold, so whatever is chosen loads back.
    void listsOfferTheValuesLoadingAccepts_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("items");
        QTest::newRow("keyword") << "Combo1"
                                 << "2,3,4,5";
        QTest::newRow("pinyin") << "Combo2"
                                << "4,5,6,7,8,9,10";
        QTest::newRow("question font") << "Combo3"
                                       << "8,9,10,11,12,13,14,15,16";
        QTest::newRow("answer font") << "Combo4"
                                     << "8,9,10,11,12,13,14,15,16";
    }

    void listsOfferTheValuesLoadingAccepts() {
        QFETCH(QString, list);
        QFETCH(QString, items);
        Form1Harness harness;
        harness.form().Startup();
        QDialog* dialog = OpenFromMenu(harness, "settings", "Form4");
        QVERIFY(dialog != nullptr);
        const auto* combo = dialog->findChild<QComboBox*>(list);
        QVERIFY(combo != nullptr);
        QStringList offered;
        for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
        // Items are compared in order, so the lists must also offer the values sorted as given.
        QCOMPARE(offered.join(','), items);
    }

    // Without vorn.ini, opening records exactly one exclamation warning and shows the defaults.
    // Cancel after changing Combo4 to 16 writes no file, and List2 keeps its 10 pt font.
    void withoutSettingsFileWarnsShowsDefaultsAndCancelWritesNothing() {
        Form1Harness harness;
        harness.form().Startup();
        QVERIFY(harness.messages().empty());
        QDialog* dialog = OpenFromMenu(harness, "settings", "Form4");
        QCOMPARE(harness.messages().size(), std::size_t{1});
        const RecordedMessage& told = harness.messages().front();
        QCOMPARE(told.icon, MessageIcon::Exclamation);
        QCOMPARE(told.title, QStringLiteral("错误"));
        QCOMPARE(told.text, kMissingIni);
        QCOMPARE(Shown(dialog), QStringLiteral("3,7,10,10,0,0"));

        Choose(dialog, "Combo4", QStringLiteral("16"));
        Click(dialog, "Command2");
        QVERIFY(!dialog->isVisible());
        QVERIFY(!QFile::exists(harness.File(kSettingsFileName)));
        QCOMPARE(harness.Find<QAbstractItemView>("List2")->font().pointSize(), 10);
    }

    void withoutSettingsFileConfirmWritesTheDefaults() {
        Form1Harness harness;
        harness.form().Startup();
        QDialog* dialog = OpenFromMenu(harness, "settings", "Form4");
        Click(dialog, "Command1");
        QVERIFY(!dialog->isVisible());
        // Confirming unchanged defaults writes them as one comma-separated line ending in "\r\n".
        QCOMPARE(SettingsFileBytes(harness), QByteArray("3,7,10,10,0,0\r\n"));
    }

    void confirmAppliesFontAndSideToTheMainWindowAtOnce() {
        Form1Harness harness;
        harness.form().Startup();
        auto* list1 = harness.Find<QAbstractItemView>("List1");
        auto* list2 = harness.Find<QAbstractItemView>("List2");
        // At start List2 stands wholly right of List1; checking Check2 must swap them, as verified
        // after confirming.
        QVERIFY(list2->geometry().left() > list1->geometry().right());

        QDialog* dialog = OpenFromMenu(harness, "settings", "Form4");
        Choose(dialog, "Combo1", QStringLiteral("4"));
        Choose(dialog, "Combo2", QStringLiteral("9"));
        Choose(dialog, "Combo3", QStringLiteral("12"));
        Choose(dialog, "Combo4", QStringLiteral("16"));
        dialog->findChild<QCheckBox*>("Check1")->click();
        dialog->findChild<QCheckBox*>("Check2")->click();
        Click(dialog, "Command1");

        QVERIFY(!dialog->isVisible());
        // Each choice lands in its own field: Combo1 4, Combo2 9, Combo3 12, Combo4 16, and both
        // boxes 1. Combo3 sizes List1 and Combo4 sizes List2.
        QCOMPARE(SettingsFileBytes(harness), QByteArray("4,9,12,16,1,1\r\n"));
        QCOMPARE(list2->font().pointSize(), 16);
        QCOMPARE(list1->font().pointSize(), 12);
        QVERIFY(list2->geometry().right() < list1->geometry().left());
        const Settings applied = harness.form().CurrentSettings();
        QCOMPARE(applied.KeywordMinLen, 4);
        QCOMPARE(applied.PinyinMinLen, 9);
        QCOMPARE(applied.EnterClears, 1);
    }

    // The lists are not searched again on confirming; the next change of the query box is.
    void newMinimumLengthAppliesFromTheNextChange() {
        // Typing "第1" gives two characters, below the default keyword minimum of 3, so nothing is
        // found. After the minimum drops to 2 the list stays empty. Backspace leaves "第", and
        // typing "1" again makes "第1" reach the new minimum, finding the four questions that
        // contain it.
        const std::vector<BankRow> bank = NumberedBank(12);
        Form1Harness harness(&bank);
        harness.form().Startup();
        harness.Type(QStringLiteral("第1"));
        QVERIFY(harness.ListTexts("List1").isEmpty());

        QDialog* dialog = OpenFromMenu(harness, "settings", "Form4");
        Choose(dialog, "Combo1", QStringLiteral("2"));
        Click(dialog, "Command1");
        QCOMPARE(harness.form().CurrentSettings().KeywordMinLen, 2);
        QVERIFY(harness.ListTexts("List1").isEmpty());

        harness.PressKey(Qt::Key_Backspace);
        harness.Type(QStringLiteral("1"));
        QCOMPARE(harness.ListTexts("List1"), (QStringList{"第1题", "第10题", "第11题", "第12题"}));
    }

    // Each field falls back to its own default on its own. For "2,11,16,3,1,2" the 2 stays, 11 is
    // above 10 and becomes 7, 16 stays, 3 is below 8 and becomes 10, 1 stays, and 2 is neither 0
    // nor 1 and becomes 0. Missing or non-numeric fields likewise take their defaults.
    void storedSettingsAreShown_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ordinary") << QByteArray("2,4,16,8,1,1\r\n") << "2,4,16,8,1,1";
        QTest::newRow("largest") << QByteArray("5,10,16,16,0,1\r\n") << "5,10,16,16,0,1";
        QTest::newRow("all out of range") << QByteArray("1,99,7,17,5,-1\r\n") << "3,7,10,10,0,0";
        QTest::newRow("some out of range") << QByteArray("2,11,16,3,1,2\r\n") << "2,7,16,10,1,0";
        QTest::newRow("too few fields") << QByteArray("4,\"x\"\r\n") << "4,7,10,10,0,0";
        QTest::newRow("not numbers") << QByteArray("abc\r\n") << "3,7,10,10,0,0";
        QTest::newRow("empty file") << QByteArray() << "3,7,10,10,0,0";
    }

    // A file edited by hand still opens the dialog, on values it can save; no warning, since
    // the file is there.
    void storedSettingsAreShown() {
        QFETCH(QByteArray, file);
        QFETCH(QString, shown);
        Form1Harness harness;
        // The file is in place before Startup and before the dialog loads it.
        WriteSettingsFile(harness, file.toStdString());
        harness.form().Startup();
        QDialog* dialog = OpenFromMenu(harness, "settings", "Form4");
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QVERIFY(harness.messages().empty());
        QCOMPARE(Shown(dialog), shown);
    }

    void failedSaveIsToldAndKeepsTheDialogOpen() {
        Form1Harness harness;
        harness.form().Startup();
        // A folder where the file should be: it is no settings file, and none can replace it.
        QVERIFY(QDir().mkdir(harness.File(kSettingsFileName)));
        QDialog* dialog = OpenFromMenu(harness, "settings", "Form4");
        QCOMPARE(harness.messages().size(), std::size_t{1});
        QCOMPARE(harness.messages().front().text, kMissingIni);

        Choose(dialog, "Combo4", QStringLiteral("16"));
        Click(dialog, "Command1");
        QCOMPARE(harness.messages().size(), std::size_t{2});
        const RecordedMessage& told = harness.messages().back();
        QCOMPARE(told.icon, MessageIcon::Exclamation);
        QCOMPARE(told.title, QStringLiteral("错误"));
        QVERIFY2(told.text.contains(QStringLiteral("vorn.ini")), qPrintable(told.text));
        QVERIFY(dialog->isVisible());
        // The dialog stays open with the player's choice still shown, and the main window is left
        // on its old 10 pt font.
        QCOMPARE(Shown(dialog), QStringLiteral("3,7,10,16,0,0"));
        QCOMPARE(harness.Find<QAbstractItemView>("List2")->font().pointSize(), 10);
    }

    void escapeCancels() {
        Form1Harness harness;
        harness.form().Startup();
        // The QPointer becomes null only when the dialog object is destroyed. A null pointer after
        // Escape and DeleteClosedWindows shows that cancelling by key destroys the dialog, and no
        // file is written.
        QPointer<QDialog> dialog = OpenFromMenu(harness, "settings", "Form4");
        Choose(dialog, "Combo3", QStringLiteral("8"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        DeleteClosedWindows();
        QVERIFY(dialog.isNull());
        QVERIFY(!QFile::exists(harness.File(kSettingsFileName)));
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::Form4Test)
#include "form4_test.moc"
