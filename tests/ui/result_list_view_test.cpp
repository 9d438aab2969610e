// The result lists look and behave as list boxes: drawn as a list view draws the same rows,
// rows as tall as a list view makes them in every font, scrolled a row at a time, keys and
// clicks selecting as in a list, Tab out of the list, and a new list shown from its top.
#include "ui/main/result_list_view.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <array>
#include <functional>

using vorn::ResultListView;
// A way to scroll a list.
using Scroll = std::function<void(ResultListView&)>;
Q_DECLARE_METATYPE(Scroll)

namespace {

QStringList Rows(int n) {
    QStringList rows;
    for (int i = 0; i < n; ++i) rows << QStringLiteral("第%1题：哪个城市的城门最高？").arg(i);
    return rows;
}

// A list view set up as the main window sets up its lists.
void LikeAResultList(QAbstractItemView& view) {
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setTextElideMode(Qt::ElideNone);
}

// The view set up as the main window sets up its lists, showing the model's rows.
bool Shown(ResultListView& view, QStringListModel& model) {
    LikeAResultList(view);
    view.setModel(&model);
    view.resize(200, 100);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// A list view as the lists were, and the result list view, showing the same rows.
struct SideBySide {
    explicit SideBySide(QStringListModel& model, QSize size) {
        list.setUniformItemSizes(true);
        for (QAbstractItemView* each : Both()) {
            LikeAResultList(*each);
            each->setModel(&model);
            each->resize(size);
            each->show();
        }
    }
    bool Exposed() {
        return QTest::qWaitForWindowExposed(&list) && QTest::qWaitForWindowExposed(&view);
    }
    std::array<QAbstractItemView*, 2> Both() { return {&list, &view}; }

    QListView list;
    ResultListView view;
};

// A wheel turned one notch down over the list.
void WheelDown(QAbstractItemView& view) {
    const QPointF at = view.viewport()->rect().center();
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
}

// Questions beside their answers, in a small and a large font, the answers fewer.
struct BesideEachOther {
    BesideEachOther() : questions(Rows(60)), answers(Rows(45)) {
        auto* layout = new QHBoxLayout(&window);
        for (ResultListView* each : {first, second}) {
            LikeAResultList(*each);
            layout->addWidget(each);
        }
        first->setModel(&questions);
        second->setModel(&answers);
        QFont small = first->font();
        small.setPointSize(8);
        first->setFont(small);
        QFont large = second->font();
        large.setPointSize(16);
        second->setFont(large);
        ResultListView::ShowBesideEachOther(*first, *second);
        window.resize(400, 150);
        window.show();
    }

    QWidget window;
    QStringListModel questions;
    QStringListModel answers;
    ResultListView* first = new ResultListView;
    ResultListView* second = new ResultListView;
};

}  // namespace

class ResultListViewTest : public QObject {
    Q_OBJECT

private slots:
    void drawnAsAListViewDrawsTheSameRows_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("current");
        QTest::newRow("empty") << 0 << -1;
        QTest::newRow("three rows, none picked") << 3 << -1;
        QTest::newRow("three rows, the second picked") << 3 << 1;
        QTest::newRow("more rows than fit, scrolled to the last") << 40 << 39;
    }

    void drawnAsAListViewDrawsTheSameRows() {
        QFETCH(int, rows);
        QFETCH(int, current);
        QStringListModel model(Rows(rows));
        SideBySide views(model, QSize(180, 110));
        QVERIFY(views.Exposed());
        for (QAbstractItemView* each : views.Both()) {
            if (current >= 0) each->setCurrentIndex(model.index(current));
        }
        QListView& list = views.list;
        ResultListView& view = views.view;
        QCoreApplication::processEvents();
        QCOMPARE(view.verticalScrollBar()->isVisible(), list.verticalScrollBar()->isVisible());
        QCOMPARE(view.verticalScrollBar()->maximum(), list.verticalScrollBar()->maximum());
        QCOMPARE(view.verticalScrollBar()->value(), list.verticalScrollBar()->value());
        QCOMPARE(view.grab().toImage(), list.grab().toImage());
    }

    void rowsAreAsTallAsAListMakesThem_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("points");
        QTest::newRow("default font") << QString() << 0.0;
        QTest::newRow("9.75 pt") << QString() << 9.75;
        QTest::newRow("14 pt") << QString() << 14.0;
        QTest::newRow("monospace 20 pt") << QStringLiteral("monospace") << 20.0;
    }

    void rowsAreAsTallAsAListMakesThem() {
        QFETCH(QString, family);
        QFETCH(qreal, points);
        QStringListModel model(Rows(3));
        QListView list;
        ResultListView view;
        list.setModel(&model);
        view.setModel(&model);
        QFont font = view.font();
        if (!family.isEmpty()) font.setFamily(family);
        if (points > 0) font.setPointSizeF(points);
        list.setFont(font);
        // Set after the model, as the settings do to a list already showing rows.
        view.setFont(font);
        QVERIFY(list.sizeHintForRow(0) > 0);
        QCOMPARE(view.RowHeight(), list.sizeHintForRow(0));
        QCOMPARE(view.visualRect(model.index(2)).height(), list.sizeHintForRow(0));
    }

    void rowsAreFoundWhereTheyAreDrawn() {
        QStringListModel model(Rows(50));
        ResultListView view;
        QVERIFY(Shown(view, model));
        const int height = view.RowHeight();
        view.scrollTo(model.index(20), QAbstractItemView::PositionAtTop);
        QCOMPARE(view.verticalScrollBar()->value(), 20);
        QCOMPARE(view.visualRect(model.index(20)), QRect(0, 0, view.viewport()->width(), height));
        QCOMPARE(view.indexAt(QPoint(5, height + 1)).row(), 21);
        QVERIFY(!view.indexAt(QPoint(-1, 1)).isValid());
        view.scrollTo(model.index(49));
        QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
        QVERIFY(view.viewport()->rect().contains(view.visualRect(model.index(49))));

        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          view.visualRect(model.index(47)).center());
        QCOMPARE(view.currentIndex().row(), 47);
        QCOMPARE(view.selectionModel()->selectedIndexes(), QModelIndexList{model.index(47)});
        // Below the last row there is nothing to pick.
        model.setStringList(Rows(2));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, view.viewport()->height() - 2));
        QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());
    }

    void aNewListIsShownFromItsTop() {
        QStringListModel model(Rows(50));
        ResultListView view;
        QVERIFY(Shown(view, model));
        view.scrollTo(model.index(30), QAbstractItemView::PositionAtTop);
        QCOMPARE(view.verticalScrollBar()->value(), 30);
        model.setStringList(Rows(60));
        QCoreApplication::processEvents();
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        QCOMPARE(view.verticalScrollBar()->maximum(),
                 60 - view.viewport()->height() / view.RowHeight());
    }

    void keysMoveAsInAList() {
        QStringListModel model(Rows(30));
        SideBySide views(model, QSize(200, 100));
        QVERIFY(views.Exposed());
        for (QAbstractItemView* each : views.Both()) each->setFocus();
        QListView& list = views.list;
        ResultListView& view = views.view;
        const Qt::Key keys[] = {Qt::Key_Down,  Qt::Key_Up,     Qt::Key_Up,       Qt::Key_PageDown,
                                Qt::Key_Right, Qt::Key_Left,   Qt::Key_PageDown, Qt::Key_End,
                                Qt::Key_Down,  Qt::Key_PageUp, Qt::Key_Home};
        for (const Qt::Key key : keys) {
            QTest::keyClick(&list, key);
            QTest::keyClick(&view, key);
            const int row = list.currentIndex().row();
            QCOMPARE(view.currentIndex().row(), row);
            QCOMPARE(view.selectionModel()->selectedIndexes(), QModelIndexList{model.index(row)});
            QCOMPARE(view.verticalScrollBar()->value(), list.verticalScrollBar()->value());
        }
        QCOMPARE(view.currentIndex().row(), 0);
    }

    // Lists side by side show the same rows in one row height whichever is scrolled, and
    // however: the wheel, keys, the scroll bar or a row selected.
    void listsBesideEachOtherShowTheSameRows_data() {
        QTest::addColumn<bool>("scrollSecond");
        QTest::addColumn<Scroll>("scroll");
        const Scroll wheel = [](ResultListView& view) { WheelDown(view); };
        const Scroll pageDown = [](ResultListView& view) {
            view.setCurrentIndex(view.model()->index(0, 0));
            QTest::keyClick(&view, Qt::Key_PageDown);
            QTest::keyClick(&view, Qt::Key_PageDown);
        };
        const Scroll end = [](ResultListView& view) {
            view.setCurrentIndex(view.model()->index(0, 0));
            QTest::keyClick(&view, Qt::Key_End);
        };
        const Scroll scrollBar = [](ResultListView& view) {
            view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        };
        const Scroll select = [](ResultListView& view) {
            view.setCurrentIndex(view.model()->index(30, 0));
        };
        for (const bool second : {false, true}) {
            const char* which = second ? "second" : "first";
            QTest::addRow("wheel over the %s", which) << second << wheel;
            QTest::addRow("page down in the %s", which) << second << pageDown;
            QTest::addRow("end in the %s", which) << second << end;
            QTest::addRow("scroll bar of the %s", which) << second << scrollBar;
            QTest::addRow("row selected in the %s", which) << second << select;
        }
    }

    void listsBesideEachOtherShowTheSameRows() {
        QFETCH(bool, scrollSecond);
        QFETCH(Scroll, scroll);
        BesideEachOther lists;
        QVERIFY(QTest::qWaitForWindowExposed(&lists.window));
        ResultListView& moved = scrollSecond ? *lists.second : *lists.first;
        ResultListView& other = scrollSecond ? *lists.first : *lists.second;

        // One row height, the large font's, as a list view makes a row of it.
        QListView large;
        large.setFont(lists.second->font());
        large.setModel(&lists.answers);
        QCOMPARE(lists.first->RowHeight(), large.sizeHintForRow(0));
        QCOMPARE(lists.second->RowHeight(), large.sizeHintForRow(0));
        QCOMPARE(lists.first->verticalScrollBar()->maximum(),
                 lists.second->verticalScrollBar()->maximum());

        scroll(moved);
        QCoreApplication::processEvents();
        const int top = moved.verticalScrollBar()->value();
        QVERIFY(top > 0);
        QCOMPARE(other.verticalScrollBar()->value(), top);
        // Beside each question its answer, at the same height; past the answers' end, none.
        for (const int row : {top, top + 1}) {
            const QRect question = lists.first->visualRect(lists.questions.index(row));
            const QModelIndex beside = lists.second->indexAt(QPoint(1, question.center().y()));
            QCOMPARE(beside.isValid() ? beside.row() : -1,
                     row < lists.answers.rowCount() ? row : -1);
            if (beside.isValid()) {
                QCOMPARE(lists.second->visualRect(beside).top(), question.top());
                QCOMPARE(lists.second->visualRect(beside).height(), question.height());
            }
        }
    }

    // The longer list reaches its last row, where the shorter shows none; a new list in either
    // brings both back to the top.
    void listsBesideEachOtherReachTheLongerOnesEnd() {
        BesideEachOther lists;
        QVERIFY(QTest::qWaitForWindowExposed(&lists.window));
        lists.second->scrollTo(lists.answers.index(44));
        lists.first->scrollTo(lists.questions.index(59));
        QCoreApplication::processEvents();
        const QRect last = lists.first->visualRect(lists.questions.index(59));
        QVERIFY(lists.first->viewport()->rect().contains(last));
        QCOMPARE(lists.second->verticalScrollBar()->value(),
                 lists.first->verticalScrollBar()->value());
        QVERIFY(!lists.second->indexAt(last.center()).isValid());

        lists.answers.setStringList(Rows(50));
        QCoreApplication::processEvents();
        QCOMPARE(lists.first->verticalScrollBar()->value(), 0);
        QCOMPARE(lists.second->verticalScrollBar()->value(), 0);
    }

    // Assistive technology reads the list as it reads Qt's own list views: its rows, their
    // texts, which is picked and has the focus, and where each is. (The focus and selection
    // events reach it only while it is running, which no test platform here provides.)
    void assistiveTechnologyReadsTheRows() {
        QStringListModel model(Rows(40));
        ResultListView view;
        QVERIFY(Shown(view, model));
        QApplication::setActiveWindow(&view);
        view.setFocus();
        QTRY_VERIFY(view.hasFocus());

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(list != nullptr);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 40);
        QVERIFY(list->child(40) == nullptr);
        QAccessibleInterface* third = list->child(2);
        QVERIFY(third != nullptr);
        QCOMPARE(third->role(), QAccessible::ListItem);
        QCOMPARE(third->text(QAccessible::Name), Rows(40).at(2));
        QCOMPARE(third->parent(), list);
        QCOMPARE(list->indexOfChild(third), 2);
        QCOMPARE(list->child(2), third);

        view.setCurrentIndex(model.index(2));
        QVERIFY(third->state().selected && third->state().focused);
        QVERIFY(!list->child(3)->state().selected);
        QCOMPARE(list->focusChild(), third);
        QCOMPARE(list->childAt(third->rect().center().x(), third->rect().center().y()), third);
        QCOMPARE(third->rect().size(), QSize(view.viewport()->width(), view.RowHeight()));
        QVERIFY(list->child(39)->state().invisible);

        // A shorter list: rows past its end are gone.
        model.setStringList(Rows(3));
        QCOMPARE(list->childCount(), 3);
        QVERIFY(!list->child(39) && !QAccessible::queryAccessibleInterface(&view)->child(5));
    }

    void tabLeavesTheList() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QStringListModel model(Rows(3));
        auto* view = new ResultListView;
        view->setModel(&model);
        auto* next = new QLineEdit;
        layout->addWidget(view);
        layout->addWidget(next);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        view->setFocus();
        view->setCurrentIndex(model.index(0));
        QTest::keyClick(view, Qt::Key_Tab);
        QTRY_VERIFY(next->hasFocus());
        QCOMPARE(view->currentIndex().row(), 0);
    }
};

QTEST_MAIN(ResultListViewTest)
#include "result_list_view_test.moc"
