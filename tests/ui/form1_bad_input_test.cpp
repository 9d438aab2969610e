// The main window fed bad input: odd queries typed or pasted into the real query box, and a
// vorn.dat or vorn.ini that is no proper file. The window neither crashes nor hangs, says what
// the core reports, and goes on answering queries afterwards.
#include <sys/stat.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "form1_harness.h"

namespace vorn::testing {

// What stands in the working folder under a file's name before the window starts.
enum class Odd { Folder, Fifo, DevZero, Bytes };

}  // namespace vorn::testing

// Registers the enum and Settings with Qt's meta-type system, which the data slots need before
// they can use them as column types and QFETCH can read them back.
Q_DECLARE_METATYPE(vorn::testing::Odd)
Q_DECLARE_METATYPE(vorn::Settings)

namespace vorn::testing {
namespace {

// Each row's third field is what initials mode searches; the recovery check at the end of
// oddQueriesAnswerWithoutHanging finds row four by its question in keyword mode and by "dtsdNPC"
// in initials mode.
const std::vector<BankRow> kBank = {
    {"中国最长的河流是哪条？", "长江", "zgzcdhlsnt"},
    {"abcdefghijk", "字母", "abcdefghijk"},
    {"三个   空格", "空格", "sgkg"},
    {"地图上的NPC", "主城", "dtsdNPC"},
};

// Collects the questions in bank order; a query of only spaces in initials mode is expected to
// list all of them.
QStringList AllQuestions() {
    QStringList questions;
    for (const BankRow& row : kBank) questions << QString::fromStdString(row.question);
    return questions;
}

// Folder makes an empty directory, Fifo a named pipe that no one writes to, DevZero a link to a
// device that never ends, and Bytes a file holding exactly the given bytes; the bytes argument is
// read only for Bytes.
void PutOdd(Odd odd, const QString& path, const std::string& bytes = {}) {
    const std::string name = path.toStdString();
    switch (odd) {
        case Odd::Folder:
            std::filesystem::create_directory(name);
            break;
        case Odd::Fifo:
            ::mkfifo(name.c_str(), 0644);
            break;
        case Odd::DevZero:
            std::filesystem::create_symlink("/dev/zero", name);
            break;
        case Odd::Bytes:
            // The temporary stream is flushed and closed at the end of this statement, so the
            // whole file is on disk before Startup reads it.
            std::ofstream(name, std::ios::binary) << bytes;
            break;
    }
}

}  // namespace

class Form1BadInputTest : public QObject {
    Q_OBJECT

private slots:
    // A pasted row inserts the whole query in one edit; a typed row goes through the harness's
    // typing. Questions lists what List1 must show afterwards.
    void oddQueriesAnswerWithoutHanging_data() {
        QTest::addColumn<bool>("initials");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("questions");

        // This is far longer than the box may hold, so the test body expects only the first
        // maxLength characters to stay.
        const QString fifty = QString(50000, QChar(0x4E2D));  // 中
        QTest::newRow("typed: a character code page 936 lacks")
            << false << false << false << QStringLiteral("中国\u0E01") << QStringList();
        QTest::newRow("pasted: Korean")
            << false << false << true << QStringLiteral("한국어") << QStringList();
        QTest::newRow("pasted: emoji after a match")
            << false << false << true << QStringLiteral("NPC\U0001F600") << QStringList();
        QTest::newRow("pasted: emoji in initials")
            << true << false << true << QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600")
            << QStringList();
        QTest::newRow("pasted: 50,000 characters")
            << false << false << true << fifty << QStringList();
        // The "abcdefghijk" row has a to j in order but no z, so it is listed only if the eleventh
        // keyword is dropped.
        QTest::newRow("typed: eleven keywords, the eleventh ignored")
            << false << true << false << QStringLiteral("a b c d e f g h i j z")
            << QStringList{QStringLiteral("abcdefghijk")};
        // Three spaces in keyword mode match only the one question with three spaces in a row.
        QTest::newRow("typed: only spaces") << false << false << false << QStringLiteral("   ")
                                            << QStringList{QStringLiteral("三个   空格")};
        QTest::newRow("typed: only spaces, initials")
            << true << false << false << QStringLiteral("       ") << AllQuestions();
    }

    void oddQueriesAnswerWithoutHanging() {
        QFETCH(bool, initials);
        QFETCH(bool, multiple);
        QFETCH(bool, pasted);
        QFETCH(QString, query);
        QFETCH(QStringList, questions);

        Form1Harness harness(&kBank);
        harness.form().Startup();
        if (initials) harness.Find<QRadioButton>("Option2")->click();
        harness.Find<QCheckBox>("Check3")->setChecked(multiple);
        auto* box = harness.Find<QLineEdit>("Text1");
        if (pasted) {
            // insert() places the text at the cursor in one step, as a paste would.
            box->insert(query);
        } else {
            harness.Type(query);
        }
        // A box shorter than the text takes what fits, as a paste into it does.
        QCOMPARE(box->text(), query.left(box->maxLength()));
        QCOMPARE(harness.ListTexts("List1"), questions);
        // Label1 still shows the loaded count, and no message box appeared: odd queries are
        // neither errors nor reported.
        QCOMPARE(harness.Find<QLabel>("Label1")->text(),
                 QString::fromStdString(LoadedText(kBank.size())));
        QVERIFY(harness.messages().empty());

        // And the window goes on answering.
        box->clear();
        // Unticking Check3 makes the recovery query a single keyword, whatever this row had set.
        harness.Find<QCheckBox>("Check3")->setChecked(false);
        harness.Type(initials ? QStringLiteral("dtsdNPC") : QStringLiteral("NPC"));
        QCOMPARE(harness.ListTexts("List1"), QStringList{QStringLiteral("地图上的NPC")});
    }

    void oddFilesAtStartup_data() {
        QTest::addColumn<Odd>("bank");
        QTest::addColumn<QByteArray>("bankBytes");
        QTest::addColumn<Odd>("settings");
        QTest::addColumn<QByteArray>("settingsBytes");
        QTest::addColumn<QString>("status");
        QTest::addColumn<Settings>("applied");

        // The expected texts for each case: a failed load, or a loaded bank of one row (just the
        // good row).
        const QString failed = QString::fromUtf8(kLoadFailedText);
        const QString oneRow = QString::fromStdString(LoadedText(1));
        const QByteArray good = "\"\xB5\xD8\xCD\xBCNPC\",\"a\",\"dtNPC\"\r\n";  // 地图NPC
        // A lead byte before NUL, a lone CR, the one-byte private-use character, a record cut
        // short: three rows, the last two odd.
        const QByteArray broken("\"\x81\0\",\r\"\xFF\",\"x\"", 13);
        // Bank loading fails here, yet the valid settings file is still applied in full, so the
        // two files are read independently.
        QTest::newRow("bank a folder")
            << Odd::Folder << QByteArray() << Odd::Bytes << QByteArray("2,4,16,8,1,1") << failed
            << Settings{2, 4, 16, 8, 1, 1};
        // A pipe with no writer would block a plain read; the test passing shows Startup returns,
        // reporting a failed load and keeping default settings.
        QTest::newRow("bank a FIFO")
            << Odd::Fifo << QByteArray() << Odd::Bytes << QByteArray() << failed << Settings();
        QTest::newRow("bank /dev/zero")
            << Odd::DevZero << QByteArray() << Odd::Bytes << QByteArray() << failed << Settings();
        // The good row followed by the broken bytes is expected to count three rows, and the good
        // row stays findable.
        QTest::newRow("bank of broken bytes")
            << Odd::Bytes << good + broken << Odd::Bytes << QByteArray()
            << QString::fromStdString(LoadedText(3)) << Settings();
        QTest::newRow("settings a folder")
            << Odd::Bytes << good << Odd::Folder << QByteArray() << oneRow << Settings();
        QTest::newRow("settings a FIFO")
            << Odd::Bytes << good << Odd::Fifo << QByteArray() << oneRow << Settings();
        QTest::newRow("settings /dev/zero")
            << Odd::Bytes << good << Odd::DevZero << QByteArray() << oneRow << Settings();
        // These values pin what the core makes of a negative number, an overflowing one, a
        // non-number and an empty field.
        QTest::newRow("settings negative and huge")
            << Odd::Bytes << good << Odd::Bytes << QByteArray("-3,99999999999999999999,x,,5,1")
            << oneRow << Settings{3, 7, 10, 10, 0, 1};
    }

    void oddFilesAtStartup() {
        QFETCH(Odd, bank);
        QFETCH(QByteArray, bankBytes);
        QFETCH(Odd, settings);
        QFETCH(QByteArray, settingsBytes);
        QFETCH(QString, status);
        QFETCH(Settings, applied);

        // Built without a bank, so what PutOdd places under the file names is what Startup meets.
        Form1Harness harness;
        PutOdd(bank, harness.File(kBankFileName), bankBytes.toStdString());
        PutOdd(settings, harness.File(kSettingsFileName), settingsBytes.toStdString());
        harness.form().Startup();
        QCOMPARE(harness.Find<QLabel>("Label1")->text(), status);
        QCOMPARE(harness.form().CurrentSettings(), applied);
        QVERIFY(harness.messages().empty());

        harness.Type(QStringLiteral("NPC"));
        // Whether the bank loaded is read off the status text, so the recovery query expects the
        // good row only then.
        const bool loaded = status != QString::fromUtf8(kLoadFailedText);
        QCOMPARE(harness.ListTexts("List1"),
                 loaded ? QStringList{QStringLiteral("地图NPC")} : QStringList());
        // Nothing was written over what stood there.
        QCOMPARE(std::filesystem::is_directory(harness.File(kBankFileName).toStdString()),
                 bank == Odd::Folder);
        // These checks show Startup neither replaced a folder or a pipe with a file nor removed
        // it.
        QCOMPARE(std::filesystem::is_directory(harness.File(kSettingsFileName).toStdString()),
                 settings == Odd::Folder);
        QCOMPARE(std::filesystem::is_fifo(harness.File(kBankFileName).toStdString()),
                 bank == Odd::Fifo);
        QCOMPARE(std::filesystem::is_fifo(harness.File(kSettingsFileName).toStdString()),
                 settings == Odd::Fifo);
    }
};

}  // namespace vorn::testing

// QTEST_MAIN builds the application object and runs every private slot, each with its _data rows.
QTEST_MAIN(vorn::testing::Form1BadInputTest)
#include "form1_bad_input_test.moc"
