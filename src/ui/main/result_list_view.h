// A list box for search results: rows of one height, one under the other, the first on display
// chosen by the scroll bar. Nothing is laid out per row, so a list of a million questions costs
// no more to show than a list of ten: Qt's list view lays out every row whenever the row count
// changes (tens of milliseconds for a million rows, per list, per keystroke), and a table view
// still keeps a header section per row.
#pragma once

#include <QAbstractItemView>

namespace vorn {

class ResultListView : public QAbstractItemView {
    Q_OBJECT

public:
    explicit ResultListView(QWidget* parent = nullptr);
    ~ResultListView() override;

    // Every row is this tall: as tall as a list view makes a row of text in the list's font, or
    // in the font of the list shown beside it when that is taller.
    int RowHeight() const { return rowHeight_; }

    // Shows the two lists row for row, side by side: one row height, the taller of the two
    // fonts', and one scroll position, whichever list is scrolled by wheel, keys, scroll bar or
    // a row selected. A list shorter than the other shows no rows where the other still has.
    static void ShowBesideEachOther(ResultListView& first, ResultListView& second);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // A new list of results is shown from its first row, as a list box does once refilled.
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Tell assistive technology of the row that has the focus and of rows picked and let go.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    int RowCount() const;
    // The rows the scroll bar reaches over: this list's, or its neighbour's when more.
    int ScrolledRowCount() const;
    int FirstShownRow() const;
    // Rows that fit wholly on display; at least one.
    int WholeRowsShown() const;
    int PageStep() const;
    QModelIndex Row(int row) const;
    void FitRowHeight();
    int FontRowHeight() const;
    // The scroll range both lists side by side share, so that each follows the other exactly.
    void SetScrollRange();

    int rowHeight_ = 1;
    ResultListView* beside_ = nullptr;
};

}  // namespace vorn
