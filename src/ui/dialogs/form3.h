// The about dialog: the program's name and version, what it does and how to use it, the notes
// of this release and who made it.
#pragma once

#include <QDialog>

namespace vorn {

class Form3 : public QDialog {
    Q_OBJECT

public:
    explicit Form3(QWidget& mainWindow);
};

}  // namespace vorn
