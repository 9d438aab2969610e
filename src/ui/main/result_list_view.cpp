/*
 * Paints a list of rows of one height without laying out each row. The vertical scroll bar's value
 * is the number of the first row shown, and visualRect, indexAt, setSelection and paintEvent all
 * work from that row and rowHeight_. ShowBesideEachOther pairs two views through beside_: they
 * share one row height, set by FitRowHeight, and one scroll range, set by SetScrollRange, and each
 * scroll bar's valueChanged drives the other's value. The destructor clears the neighbour's
 * pointer. Font and style changes refit the row height, and changes of focus and selection are
 * reported to assistive technology.
 */
#include "ui/main/result_list_view.h"

#include <QAccessible>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "ui/main/result_list_accessible.h"

namespace vorn {

ResultListView::ResultListView(QWidget* parent) : QAbstractItemView(parent) {
    // Shown to assistive technology as a list of its rows, as Qt shows its own list views.
    static const bool accessible = (QAccessible::installFactory(ResultListAccessibleFactory), true);
    Q_UNUSED(accessible);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Measured now so that a view has a usable height before any model or pairing; it is measured
    // again when the view is paired and when its font or style changes.
    FitRowHeight();
}

ResultListView::~ResultListView() {
    // Leaves the neighbour unpaired, so it never reads through a pointer to this destroyed view.
    if (beside_) beside_->beside_ = nullptr;
}

int ResultListView::RowCount() const { return model() ? model()->rowCount(rootIndex()) : 0; }

int ResultListView::ScrolledRowCount() const {
    // Example: beside a list of 8 rows, a list of 3 scrolls as if it had 8, so both keep showing
    // the same row numbers.
    return beside_ ? std::max(RowCount(), beside_->RowCount()) : RowCount();
}

void ResultListView::ShowBesideEachOther(ResultListView& first, ResultListView& second) {
    first.beside_ = &second;
    second.beside_ = &first;
    // Equal ranges make each scroll bar take the other's value as it is, never clamped.
    connect(first.verticalScrollBar(), &QScrollBar::valueChanged, second.verticalScrollBar(),
            &QScrollBar::setValue);
    connect(second.verticalScrollBar(), &QScrollBar::valueChanged, first.verticalScrollBar(),
            &QScrollBar::setValue);
    // Fitting from the first view sets both heights and relays the second; the first is relaid
    // here, and then the second takes the first's value so both start level.
    first.FitRowHeight();
    first.updateGeometries();
    first.viewport()->update();
    second.verticalScrollBar()->setValue(first.verticalScrollBar()->value());
}

// The scroll bar counts rows, not pixels, because its single step is 1.
int ResultListView::FirstShownRow() const { return verticalScrollBar()->value(); }

int ResultListView::WholeRowsShown() const {
    // Example: a viewport 100 pixels high with rows 18 high shows 5 whole rows; the partial sixth
    // row is painted but not counted.
    return std::max(1, viewport()->height() / rowHeight_);
}

// A page down leaves the row that was last on display on display, as in a list view.
int ResultListView::PageStep() const { return std::max(1, WholeRowsShown() - 1); }

// Any row number outside the model, negative ones included, gives an invalid index.
QModelIndex ResultListView::Row(int row) const {
    return model() && row >= 0 && row < RowCount() ? model()->index(row, 0, rootIndex())
                                                   : QModelIndex();
}

QRect ResultListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0) return {};
    // Rows above the first one shown get negative tops; every row is as wide as the viewport.
    return {0, (index.row() - FirstShownRow()) * rowHeight_, viewport()->width(), rowHeight_};
}

// Only sets the first row shown. setValue keeps it inside the range, so a top below 0 or past the
// end stops at the edge, and the paired list follows through the scroll-bar connection. Example:
// EnsureVisible for row 12, with 5 whole rows shown from row 0, gives top 8, so row 12 is the last
// one on display.
void ResultListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.parent() != rootIndex()) return;
    const int row = index.row();
    const int shown = WholeRowsShown();
    const int first = FirstShownRow();
    int top = first;
    switch (hint) {
        case PositionAtTop:
            top = row;
            break;
        case PositionAtBottom:
            top = row - shown + 1;
            break;
        case PositionAtCenter:
            top = row - shown / 2;
            break;
        case EnsureVisible:
            if (row < first) top = row;
            if (row >= first + shown) top = row - shown + 1;
            break;
    }
    verticalScrollBar()->setValue(top);
}

QModelIndex ResultListView::indexAt(const QPoint& point) const {
    // Points above the viewport or beside it hit no row; a point below the last row reaches Row,
    // which gives an invalid index.
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width()) return {};
    return Row(FirstShownRow() + point.y() / rowHeight_);
}

void ResultListView::reset() {
    QAbstractItemView::reset();
    // Back to row 0; a paired list moves with it through the connected scroll bars.
    verticalScrollBar()->setValue(0);
}

// With no current row, any move lands on the first row. Otherwise the move is clamped to the list,
// and left or right leaves the row where it is. Example: a page down from row 2 with 5 whole rows
// shown goes to row 6.
QModelIndex ResultListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int count = RowCount();
    if (count == 0) return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return Row(0);
    int row = current.row();
    switch (action) {
        case MoveUp:
        case MovePrevious:
            --row;
            break;
        case MoveDown:
        case MoveNext:
            ++row;
            break;
        case MovePageUp:
            row -= PageStep();
            break;
        case MovePageDown:
            row += PageStep();
            break;
        case MoveHome:
            row = 0;
            break;
        case MoveEnd:
            row = count - 1;
            break;
        case MoveLeft:
        case MoveRight:
            break;
    }
    return Row(std::clamp(row, 0, count - 1));
}

int ResultListView::horizontalOffset() const { return 0; }

// In pixels, unlike the scroll bar, which counts rows.
int ResultListView::verticalOffset() const { return FirstShownRow() * rowHeight_; }

bool ResultListView::isIndexHidden(const QModelIndex&) const { return false; }

// Rectangle edges become rows as in indexAt. A rectangle wholly past the last row, or any
// rectangle in an empty list, leaves first above last; the command is then applied to an empty
// selection, so a clearing flag still clears.
void ResultListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const int count = RowCount();
    const QRect area = rect.normalized();
    const int first = std::max(0, FirstShownRow() + area.top() / rowHeight_);
    const int last = std::min(count - 1, FirstShownRow() + area.bottom() / rowHeight_);
    if (first > last) {
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    selectionModel()->select(QItemSelection(Row(first), Row(last)), command);
}

QRegion ResultListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const int first = FirstShownRow();
    // One row past the whole rows shown, so the partly shown row at the bottom is repainted too;
    // ranges outside the display add nothing.
    const int last = first + WholeRowsShown();
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex()) continue;
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top > bottom) continue;
        region += QRect(0, (top - first) * rowHeight_, viewport()->width(),
                        (bottom - top + 1) * rowHeight_);
    }
    return region;
}

// Scrolled a row at a time: the last row can be scrolled up to the bottom of the list.
void ResultListView::updateGeometries() {
    // Sets the range of both lists at once, so relaying either one keeps the pair's ranges equal.
    SetScrollRange();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(WholeRowsShown());
    QAbstractItemView::updateGeometries();
}

// Lists side by side reach as far as the one showing fewer rows needs to show its last.
void ResultListView::SetScrollRange() {
    // The list with the smaller display decides. Example: two lists of 20 rows, one showing 5
    // whole rows and the other 4, both reach 16, so the one showing 4 can still bring its last row
    // on display.
    int shown = WholeRowsShown();
    if (beside_) shown = std::min(shown, beside_->WholeRowsShown());
    const int last = std::max(0, ScrolledRowCount() - shown);
    verticalScrollBar()->setRange(0, last);
    if (beside_) beside_->verticalScrollBar()->setRange(0, last);
}

// Every paint reads the scroll bar, so repainting the viewport is the whole scroll.
void ResultListView::scrollContentsBy(int, int) { viewport()->update(); }

// As a list view paints its rows: the delegate paints each row on display, selected, current
// and enabled as the models say.
void ResultListView::paintEvent(QPaintEvent* event) {
    // Only the rows the dirty rectangle touches are painted. Each row starts again from the view's
    // state, so one row's selection or focus never carries over to the next. In a disabled view
    // the model's flags are not asked at all.
    if (!model()) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State viewState = option.state;
    const bool enabled = (viewState & QStyle::State_Enabled) != 0;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    QPainter painter(viewport());
    const int first = FirstShownRow() + std::max(0, event->rect().top()) / rowHeight_;
    const int last =
        std::min(RowCount() - 1, FirstShownRow() + event->rect().bottom() / rowHeight_);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = Row(row);
        option.rect = visualRect(index);
        option.state = viewState;
        if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
        if (enabled) {
            const bool itemEnabled = (model()->flags(index) & Qt::ItemIsEnabled) != 0;
            if (!itemEnabled) option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal
                                                            : QPalette::Disabled);
        }
        if (focus && index == current) option.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void ResultListView::changeEvent(QEvent* event) {
    QAbstractItemView::changeEvent(event);
    // A new font or style changes the measured row height, and with it the number of whole rows
    // shown and the scroll range.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FitRowHeight();
        updateGeometries();
        viewport()->update();
    }
}

void ResultListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Reported only while the view has the focus, with the row number as the child, matching
    // ListAccessible's children.
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void ResultListView::selectionChanged(const QItemSelection& selected,
                                      const QItemSelection& deselected) {
    if (QAccessible::isActive()) {
        // Only the first index of each change is reported.
        const auto tell = [this](const QItemSelection& rows, QAccessible::Event change) {
            if (rows.isEmpty() || rows.indexes().isEmpty()) return;
            QAccessibleEvent event(this, change);
            event.setChild(rows.indexes().first().row());
            QAccessible::updateAccessibility(&event);
        };
        tell(selected, QAccessible::SelectionAdd);
        tell(deselected, QAccessible::SelectionRemove);
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

// Paired lists take the taller of their two font heights. This also sets the neighbour's height
// and relays it, while the caller relays this view.
void ResultListView::FitRowHeight() {
    rowHeight_ = FontRowHeight();
    if (!beside_) return;
    rowHeight_ = std::max(rowHeight_, beside_->FontRowHeight());
    beside_->rowHeight_ = rowHeight_;
    beside_->updateGeometries();
    beside_->viewport()->update();
}

int ResultListView::FontRowHeight() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    // A single CJK character is the sample text, so the height covers a line of such text in the
    // view's font.
    option.text = QStringLiteral("国");
    const QSize row = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
    // At least 1, because positions everywhere are divided by rowHeight_.
    return std::max(1, row.height());
}

}  // namespace vorn
