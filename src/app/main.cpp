// vorn: the main window on the bank and settings of the folder it is started in.
#include <QApplication>
#include <QDir>
#include <memory>

#include "platform/key_state.h"
#include "platform/key_synth.h"
#include "ui/main/form1.h"
#include "ui/message_sink.h"
#include "ui/qt_translations.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vorn::LoadQtTranslations(app);
    vorn::Form1 form(vorn::CreateKeyState(), vorn::CreateKeySynth(),
                     std::make_unique<vorn::MessageBoxSink>(), QDir::currentPath());
    form.Startup();
    return QApplication::exec();
}
