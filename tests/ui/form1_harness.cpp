/*
 * Builds one main window per test in a temporary folder of its own. The constructor writes the
 * optional bank and settings files first, then gives the window a fake key state, a fake key
 * synthesizer, a sink that records messages into messages_, and the folder path, and finally swaps
 * in a recording launcher. keys_ and launcher_ keep raw pointers to objects the window now owns,
 * so they are usable only while form_ lives. The other helpers find controls by object name and
 * drive them with synthetic key and mouse events.
 */
#include "form1_harness.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace vorn::testing {

Form1Harness::Form1Harness(const std::vector<BankRow>* bank, const Settings* settings,
                           std::string keysUnavailable, std::string synthUnavailable) {
    // Both files are written before the window is built, so it finds them when it reads its
    // folder; a null pointer leaves that file absent.
    if (bank != nullptr) WriteBankFile(File(kBankFileName).toStdString(), *bank);
    if (settings != nullptr) SaveSettings(*settings, File(kSettingsFileName).toStdString());
    auto keys = std::make_unique<FakeKeyState>(std::move(keysUnavailable));
    // The pointer is taken before the unique_ptr moves into the window, which is how keys() still
    // reaches the object.
    keys_ = keys.get();
    form_ = std::make_unique<Form1>(
        std::move(keys), std::make_unique<FakeKeySynth>(std::move(synthUnavailable)),
        std::make_unique<RecordingMessageSink>(messages_), folder_.path());
    auto launcher = std::make_unique<RecordingLauncher>();
    launcher_ = launcher.get();
    form_->SetLauncher(std::move(launcher));
}

// The window holds a sink that writes into messages_ and the folder's path, so it is destroyed
// here, ahead of both.
Form1Harness::~Form1Harness() { form_.reset(); }

QString Form1Harness::File(const char* name) const {
    return folder_.filePath(QString::fromLatin1(name));
}

void Form1Harness::Type(const QString& text) {
    auto* box = Find<QLineEdit>("Text1");
    for (const QChar character : text) {
        // Key code 0 with only the text set: the box receives the character as typed text, not as
        // any particular key, and sendEvent delivers each press and release at once.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(box, &release);
    }
}

void Form1Harness::PressKey(int key) { QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key(key)); }

QStringList Form1Harness::ListTexts(const char* listName) {
    // Reads column 0 of each row with the default display role.
    QAbstractItemModel* model = Find<QAbstractItemView>(listName)->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row) {
        texts << model->data(model->index(row, 0)).toString();
    }
    return texts;
}

void Form1Harness::ClickRow(const char* listName, int row) {
    auto* list = Find<QAbstractItemView>(listName);
    // The click lands on the centre of the row's rectangle, in the viewport's coordinates.
    const QRect place = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

std::vector<BankRow> NumberedBank(int n) {
    std::vector<BankRow> rows;
    // For n = 2 this gives {"第1题", "答案1", "d1t"} and {"第2题", "答案2", "d2t"}; n of 0 or less gives
    // an empty bank.
    for (int i = 1; i <= n; ++i) {
        const std::string number = std::to_string(i);
        rows.push_back({"第" + number + "题", "答案" + number, "d" + number + "t"});
    }
    return rows;
}

}  // namespace vorn::testing
