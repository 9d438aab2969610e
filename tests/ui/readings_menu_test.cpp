// The 功能 menu's 多音字匹配 entry: where it stands, what it starts as, what it saves, and that
// initials search follows it at once.
#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include "bank/extra_settings_store.h"
#include "form1_harness.h"

namespace vorn::testing {
namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// 长 in 长大 is read zhǎng; the stored initials say c.
const std::vector<BankRow> kBank = {{"小孩长大以后", "答案1", "xhcdyh"},
                                    {"长城有多长", "答案2", "ccyd"}};

Settings ShortInitials() {
    Settings settings;
    settings.PinyinMinLen = 4;
    return settings;
}

}  // namespace

class ReadingsMenuTest : public QObject {
    Q_OBJECT

private slots:
    // After 设置 and the screen reading entries, before the separator; the original items keep
    // their order.
    void standsAfterSettingsBeforeTheSeparator() {
        Form1Harness harness;
        harness.form().Startup();
        QStringList names;
        for (QAction* action : harness.Find<QMenu>("others")->actions()) {
            names << action->objectName();
        }
        QCOMPARE(names, QStringList({"addnew", "getin", "settings", "pickarea", "readscreen",
                                     "answerfloat", "readings", "blank", "exitprog"}));
        QAction* readings = harness.form().findChild<QAction*>("readings");
        QCOMPARE(readings->text(), QStringLiteral("多音字匹配"));
        QVERIFY(readings->isCheckable());
        QVERIFY(!readings->toolTip().isEmpty());
    }

    void startsFromItsOwnFile_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("checked");
        QTest::newRow("no file") << QByteArray() << true;
        QTest::newRow("off") << QByteArray("0\r\n") << false;
        QTest::newRow("on") << QByteArray("1\r\n") << true;
        QTest::newRow("unreadable") << QByteArray("x\r\n") << true;
    }

    void startsFromItsOwnFile() {
        QFETCH(QByteArray, content);
        QFETCH(bool, checked);
        const Settings settings = ShortInitials();
        Form1Harness harness(&kBank, &settings);
        if (!content.isNull()) {
            QFile file(harness.File(kExtraSettingsFileName));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        harness.form().Startup();
        QCOMPARE(harness.form().findChild<QAction*>("readings")->isChecked(), checked);
        harness.Find<QRadioButton>("Option2")->click();
        harness.Type(QStringLiteral("xhzdyh"));
        QCOMPARE(harness.ListTexts("List1").size(), checked ? 1 : 0);
    }

    // Unticking searches again by the stored initials alone and writes vorn-extra.ini, leaving
    // vorn.ini as it was.
    void togglingSearchesAgainAndSavesItsOwnFile() {
        const Settings settings = ShortInitials();
        Form1Harness harness(&kBank, &settings);
        harness.form().Startup();
        harness.Find<QRadioButton>("Option2")->click();
        harness.Type(QStringLiteral("zdyh"));
        QCOMPARE(harness.ListTexts("List1"), QStringList({"小孩长大以后"}));
        QAction* readings = harness.form().findChild<QAction*>("readings");

        readings->trigger();
        QVERIFY(!readings->isChecked());
        QCOMPARE(harness.ListTexts("List1"), QStringList());
        QCOMPARE(ReadFile(harness.File(kExtraSettingsFileName)), QByteArray("0,0,1,0,0,0,0\r\n"));
        QCOMPARE(ReadFile(harness.File(kSettingsFileName)), QByteArray("3,4,10,10,0,0\r\n"));

        readings->trigger();
        QCOMPARE(harness.ListTexts("List1"), QStringList({"小孩长大以后"}));
        QCOMPARE(ReadFile(harness.File(kExtraSettingsFileName)), QByteArray("1,0,1,0,0,0,0\r\n"));
        // Typing on narrows what the new rule found: 长 read as c as well.
        harness.Type(QStringLiteral("c"));
        QCOMPARE(harness.ListTexts("List1"), QStringList());
        QVERIFY(harness.messages().empty());
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::ReadingsMenuTest)
#include "readings_menu_test.moc"
