// The result lists behave and look as list boxes: rows as tall as a list view makes them in
// every font, one column as wide as the list, Home and End to the ends, Tab out of the list.
#include "ui/main/result_list_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

using vorn::ResultListView;

namespace {

QStringList Rows(int n) {
    QStringList rows;
    for (int i = 0; i < n; ++i) rows << QStringLiteral("第%1题：哪个城市的城门最高？").arg(i);
    return rows;
}

}  // namespace

class ResultListViewTest : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(view.rowHeight(0), list.sizeHintForRow(0));
        QCOMPARE(view.rowHeight(2), list.sizeHintForRow(0));
    }

    void theOneColumnFillsTheListAndRowsAreNotWrapped() {
        QStringListModel model(Rows(5));
        ResultListView view;
        view.setModel(&model);
        view.resize(120, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.model()->columnCount(), 1);
        QCOMPARE(view.columnWidth(0), view.viewport()->width());
        QVERIFY(!view.horizontalHeader()->isVisible());
        QVERIFY(!view.verticalHeader()->isVisible());
        QVERIFY(!view.showGrid());
        QVERIFY(!view.wordWrap());
    }

    void keysMoveAsInAList() {
        QStringListModel model(Rows(30));
        ResultListView view;
        view.setModel(&model);
        view.resize(200, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        view.setCurrentIndex(model.index(4));
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.currentIndex().row(), 5);
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(view.currentIndex().row(), 4);
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(view.currentIndex().row(), 4);
        QTest::keyClick(&view, Qt::Key_Left);
        QCOMPARE(view.currentIndex().row(), 4);
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.currentIndex().row(), 29);
        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(view.currentIndex().row(), 0);
        QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(view.selectionModel()->selectedRows().first().row(), 0);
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
