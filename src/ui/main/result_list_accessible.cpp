/*
 * Gives assistive technology a list interface for each ResultListView, with one child interface
 * per row, made only when that row is asked for. ResultListAccessibleFactory hands Qt a
 * ListAccessible for a ResultListView. That interface counts its children from the view's model,
 * and the first time child() asks for a row it makes a RowAccessible, registers it with
 * QAccessible and remembers its id by row number. RowAccessible keeps only the view and a row
 * number, and reads its text, place and state from the view on each call, so it follows the list
 * as it is refilled or scrolled.
 */
#include "ui/main/result_list_accessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QPointer>

#include "ui/main/result_list_view.h"

namespace vorn {
namespace {

// One row of the list, read from the view as it is whenever asked.
class RowAccessible : public QAccessibleInterface {
public:
    // The view is held through a QPointer, so once the view is gone Index() gives an invalid index
    // and the queries built on it give empty answers.
    RowAccessible(ResultListView* view, int row) : view_(view), row_(row) {}

    // Valid only while the view has a model with this row: after a refill to 3 rows, the interface
    // for row 5 turns invalid.
    bool isValid() const override { return Index().isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    // Only the name is given, and it is the row's display text; every other kind of text is empty.
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? Index().data(Qt::DisplayRole).toString() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // visualRect is in viewport coordinates, so its top left is mapped to the screen, where
    // assistive technology expects it.
    QRect rect() const override {
        const QModelIndex index = Index();
        if (!index.isValid()) return {};
        const QRect place = view_->visualRect(index);
        return {view_->viewport()->mapToGlobal(place.topLeft()), place.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    // A row scrolled out of view still has a place above or below the viewport in visualRect; that
    // place fails the intersection, so the row is reported invisible and offscreen.
    QAccessible::State state() const override {
        QAccessible::State state;
        const QModelIndex index = Index();
        if (!index.isValid()) return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = view_->selectionModel()->isSelected(index);
        state.focused = view_->hasFocus() && view_->currentIndex() == index;
        state.invisible = !view_->viewport()->rect().intersects(view_->visualRect(index));
        state.offscreen = state.invisible;
        return state;
    }

private:
    // Looked up afresh under the view's root on each call, so the row number, not a stored index,
    // is what ties this interface to the list.
    QModelIndex Index() const {
        if (!view_ || !view_->model()) return {};
        return view_->model()->index(row_, 0, view_->rootIndex());
    }

    QPointer<ResultListView> view_;
    int row_;
};

// The list itself, with the List role; its children are the rows in model order.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(ResultListView* view)
        : QAccessibleWidget(view, QAccessible::List), view_(view) {}
    // Registered interfaces belong to QAccessible, so the rows made here are freed by deleting
    // their ids.
    ~ListAccessible() override {
        for (const QAccessible::Id id : std::as_const(rows_)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override {
        return view_->model() ? view_->model()->rowCount(view_->rootIndex()) : 0;
    }
    // Out of range gives null. A row already asked for gets the same registered interface back, so
    // its id stays the same across queries. Entries are kept by row number, not by content, so
    // after a refill each interface stands for whatever row now has its number.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        if (const auto known = rows_.constFind(index); known != rows_.constEnd()) {
            return QAccessible::accessibleInterface(*known);
        }
        auto* row = new RowAccessible(view_, index);
        rows_.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    // Searches only the rows made so far, so a row never asked for through child() gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        for (auto row = rows_.constBegin(); row != rows_.constEnd(); ++row) {
            if (row.value() == id) return row.key();
        }
        return -1;
    }
    // Maps the screen point into the viewport and uses the view's own hit test; a point outside
    // the viewport or below the last row gives null.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex index = view_->indexAt(view_->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }
    // A row counts as the focused child only while the view itself has the focus.
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view_->currentIndex();
        return view_->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

private:
    ResultListView* view_;
    // Rows asked for so far; each row's interface lives as long as the list's.
    mutable QHash<int, QAccessible::Id> rows_;
};

}  // namespace

// The cast and the class-name check together make this answer only when Qt asks about a
// ResultListView by that class's own name; any other object or name gets null, which leaves it to
// other factories.
QAccessibleInterface* ResultListAccessibleFactory(const QString& className, QObject* object) {
    auto* view = qobject_cast<ResultListView*>(object);
    if (view == nullptr ||
        className != QLatin1String(ResultListView::staticMetaObject.className())) {
        return nullptr;
    }
    return new ListAccessible(view);
}

}  // namespace vorn
