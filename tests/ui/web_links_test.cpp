// The web search button and the fan site links of the main window, with a browser that records
// the addresses it is asked to open.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "form1_harness.h"
#include "ui/main/link_label.h"
#include "web/web_addresses.h"

namespace vorn::testing {
namespace {

// Tests that the main window's search button sends the query box text as percent-escaped code page
// 936 bytes, and that the link labels open fan site pages. They use a harness whose launcher
// records each address it is asked to open. Opened turns that record into a string list so one
// comparison checks both the count and the order of the addresses. SearchFor builds the whole
// search address around the escaped bytes a case expects. Each test makes its own harness and
// calls Startup before it touches any widget.
QStringList Opened(Form1Harness& harness) {
    QStringList addresses;
    for (const std::string& address : harness.launcher().opened) {
        addresses << QString::fromStdString(address);
    }
    return addresses;
}

// The escaped bytes go between "wd=" and "&ct=0", so an empty hex gives "...wd=&ct=0" and "中国"
// gives "...wd=%D6%D0%B9%FA&ct=0".
QString SearchFor(const QString& hex) {
    return QString::fromLatin1(kSearchEngineAddress) +
           QStringLiteral("/s?ie=gb2312&sr=&z=&cl=3&f=8&wd=") + hex + QStringLiteral("&ct=0");
}

}  // namespace

class WebLinksTest : public QObject {
    Q_OBJECT

private slots:
    // Every byte is escaped, ASCII included: "a b" becomes %61%20%62. Characters with no code page
    // 936 form, such as the emoji and the Thai letter, come out as "?", byte 0x3F. The full-width
    // colon becomes A3 BA, and % and & are escaped so they cannot split the query.
    void searchSendsTheQueryAsCodePage936Bytes_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("hex");
        QTest::newRow("Chinese") << QStringLiteral("中国") << QStringLiteral("%D6%D0%B9%FA");
        // An empty query still opens exactly one search, with an empty wd value.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("emoji") << QStringLiteral("😀") << QStringLiteral("%3F");
        QTest::newRow("Thai") << QStringLiteral("ก") << QStringLiteral("%3F");
        QTest::newRow("every byte") << QStringLiteral("a b") << QStringLiteral("%61%20%62");
        QTest::newRow("mixed") << QStringLiteral("A1：%&") << QStringLiteral("%41%31%A3%BA%25%26");
    }

    void searchSendsTheQueryAsCodePage936Bytes() {
        QFETCH(QString, query);
        QFETCH(QString, hex);
        Form1Harness harness;
        harness.form().Startup();
        harness.Find<QLineEdit>("Text1")->setText(query);
        QTest::mouseClick(harness.Find<QPushButton>("Command3"), Qt::LeftButton);
        QCOMPARE(Opened(harness), QStringList{SearchFor(hex)});
        QVERIFY(harness.messages().empty());
    }

    void searchButtonDoesNothingInInitialsMode() {
        Form1Harness harness;
        harness.form().Startup();
        auto* command3 = harness.Find<QPushButton>("Command3");
        QVERIFY(command3->isEnabled());
        harness.Find<QRadioButton>("Option2")->click();
        QVERIFY(!command3->isEnabled());
        harness.Type(QStringLiteral("xtkzwgd"));
        // Both a mouse click and a direct click() are tried on the disabled button, and neither
        // may open anything.
        QTest::mouseClick(command3, Qt::LeftButton);
        command3->click();
        QVERIFY(harness.launcher().opened.empty());

        harness.Find<QRadioButton>("Option1")->click();
        QVERIFY(command3->isEnabled());
        harness.Type(QStringLiteral("中"));
        QTest::mouseClick(command3, Qt::LeftButton);
        // "中" alone gives D6 D0, the first two bytes of the "中国" case.
        QCOMPARE(Opened(harness), QStringList{SearchFor(QStringLiteral("%D6%D0"))});
    }

    void linkLabelsOpenTheFanSitePages_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        const QString zone = QString::fromLatin1(kGameZoneAddress);
        const QString forum = QString::fromLatin1(kForumAddress);
        QTest::newRow("Label2") << "Label2" << zone + "/map/map.html";
        QTest::newRow("Label5") << "Label5" << zone + "/renwu/renwu.html";
        QTest::newRow("Label6") << "Label6" << zone + "/jingyan/jingyan.shtml";
        QTest::newRow("Label7") << "Label7" << zone + "/jiaoliu/jiaoliu.shtml";
        QTest::newRow("Label8") << "Label8" << forum + "/list.php?id=1262&sid=1263";
    }

    void linkLabelsOpenTheFanSitePages() {
        QFETCH(QString, name);
        QFETCH(QString, address);
        Form1Harness harness;
        harness.form().Startup();
        auto* link = harness.form().findChild<LinkLabel*>(name);
        QVERIFY(link != nullptr);
        // A right click opens nothing; only the left button follows a link.
        QTest::mouseClick(link, Qt::RightButton);
        QVERIFY(harness.launcher().opened.empty());
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(Opened(harness), QStringList{address});
    }

    void headingOpensNothing() {
        Form1Harness harness;
        harness.form().Startup();
        // The heading label is clicked like a link but must open nothing.
        QTest::mouseClick(harness.Find<QLabel>("Label9"), Qt::LeftButton);
        QVERIFY(harness.launcher().opened.empty());
    }

    void missingBrowserIsToldAndTheProgramGoesOn() {
        const std::vector<BankRow> bank = NumberedBank(3);
        Form1Harness harness(&bank);
        harness.form().Startup();
        // From here the launcher fails each open as if no browser were installed.
        harness.launcher().browserMissing = true;

        QTest::mouseClick(harness.Find<QLabel>("Label8"), Qt::LeftButton);
        QCOMPARE(harness.messages().size(), std::size_t{1});
        const RecordedMessage& told = harness.messages().front();
        QCOMPARE(told.icon, MessageIcon::Exclamation);
        QCOMPARE(told.title, QStringLiteral("错误"));
        QVERIFY2(told.text.contains(QStringLiteral("浏览器")), qPrintable(told.text));

        harness.Type(QStringLiteral("第2题"));
        QTest::mouseClick(harness.Find<QPushButton>("Command3"), Qt::LeftButton);
        QCOMPARE(harness.messages().size(), std::size_t{2});
        // The launcher records an address even when the open fails, so this counts attempts: one
        // for Label8 and one for the search.
        QCOMPARE(harness.launcher().opened.size(), std::size_t{2});

        // Still searching, and opening pages again once a browser is there.
        QVERIFY(harness.form().isVisible());
        // After both failures, typing still fills the list from the numbered bank.
        QCOMPARE(harness.ListTexts("List1"), QStringList{QStringLiteral("第2题")});
        harness.launcher().browserMissing = false;
        QTest::mouseClick(harness.Find<QLabel>("Label2"), Qt::LeftButton);
        // The third attempt succeeds and adds no message, so the count stays at the two failures.
        QCOMPARE(harness.launcher().opened.size(), std::size_t{3});
        QCOMPARE(harness.messages().size(), std::size_t{2});
    }
};

}  // namespace vorn::testing

QTEST_MAIN(vorn::testing::WebLinksTest)
#include "web_links_test.moc"
