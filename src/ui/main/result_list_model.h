// One result list as a list model: row numbers from the search's result list, texts read from a
// bank column only when a row is painted, so a list of every question copies nothing.
#pragma once

#include <QAbstractListModel>
#include <vector>

#include "bank/question_bank.h"

namespace vorn {

class ResultListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Column { Questions, Answers, Initials };

    // bank and rows belong to the main window and outlive the model.
    ResultListModel(const QuestionBank& bank, Column column, const std::vector<RowNumber>& rows,
                    QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // A list view asks for the index of every row each time it lays itself out: answered
    // without the base class's checks through two more virtual calls.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The text of a row of the list; the empty text past its end.
    QString RowText(int row) const;

    // Tells the views that the result list was rewritten by a search.
    void Refresh();

private:
    const QuestionBank& bank_;
    Column column_;
    const std::vector<RowNumber>& rows_;
};

}  // namespace vorn
