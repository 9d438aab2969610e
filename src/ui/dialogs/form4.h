// The settings dialog: minimum query lengths, list font sizes, Enter clears the query box, and
// answers on the left. Confirming saves vorn.ini and has the main window apply it at once.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;

namespace vorn {

class MessageSink;

class Form4 : public QDialog {
    Q_OBJECT

public:
    // Loads the settings into the controls, telling the player when vorn.ini is missing.
    // Shows and saves the settings file at settingsPath.
    Form4(QWidget& mainWindow, MessageSink& messages, std::string settingsPath);

signals:
    // vorn.ini now holds the confirmed settings, for the main window to apply at once.
    void SettingsSaved();

private:
    void CreateControls();
    void Load();
    void Confirm();

    MessageSink& messages_;
    const std::string settingsPath_;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
};

}  // namespace vorn
