// A list box for search results: one column of rows of one height, looking and behaving as a
// list view. It is a table view underneath because a list view lays out every row whenever its
// row count changes (tens of milliseconds for a million rows, per list, per keystroke), while a
// table view of rows of one fixed height keeps only their count.
#pragma once

#include <QTableView>

namespace vorn {

class ResultListView : public QTableView {
    Q_OBJECT

public:
    explicit ResultListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

protected:
    void changeEvent(QEvent* event) override;
    // Home and End go to the first and last row, as in a list.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // Rows as tall as a list view makes a row of text in this font.
    void FitRowHeight();
};

}  // namespace vorn
