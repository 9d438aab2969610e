/*
 * Serves one bank column for the row numbers in a result vector held by reference. rowCount and
 * index read that vector's size as it is at the moment of the call. data maps a list row to a bank
 * row and reads that row's text from the chosen column as UTF-8. Because nothing is copied,
 * whoever rewrites the vector must call Refresh afterwards.
 */
#include "ui/main/result_list_model.h"

namespace vorn {

ResultListModel::ResultListModel(const QuestionBank& bank, Column column,
                                 const std::vector<RowNumber>& rows, QObject* parent)
    : QAbstractListModel(parent), bank_(bank), column_(column), rows_(rows) {}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// The model is flat: a valid parent, any column but 0 or a row out of range gives an invalid
// index.
QModelIndex ResultListModel::index(int row, int column, const QModelIndex& parent) const {
    const bool inside = !parent.isValid() && column == 0 && row >= 0 &&
                        static_cast<std::size_t>(row) < rows_.size();
    return inside ? createIndex(row, column) : QModelIndex();
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return RowText(index.row());
}

QString ResultListModel::RowText(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
    const RowNumber bankRow = rows_[static_cast<std::size_t>(row)];
    const std::string_view text = column_ == Column::Questions ? bank_.Questions(bankRow)
                                  : column_ == Column::Answers ? bank_.Answers(bankRow)
                                                               : bank_.Initials(bankRow);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An empty reset pair is enough, because the vector is already rewritten; the reset makes the
// views drop every index and ask again.
void ResultListModel::Refresh() {
    beginResetModel();
    endResetModel();
}

}  // namespace vorn
