#pragma once
// The class table as Qt's views show it: the rows the console received, the grades coloured by
// their band, runs the database has not taken yet in italics, and a sort key per cell.
#include "console/ClassTable.h"

#include <QAbstractTableModel>
#include <QColor>

#include <vector>

namespace znannia::console {

/// The colour of a grade band's cell.
QColor bandColour(GradeLevel level);

class ClassTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    /// The value the table sorts a column by.
    static constexpr int kSortRole = Qt::UserRole + 1;

    explicit ClassTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setGradingScale(int scale);
    int gradingScale() const { return m_scale; }

    /// Replaces every row.
    void setRows(std::vector<ClassRow> rows);
    /// Adds new runs at the end; a run already in the table is counted as a re-send instead.
    void addRuns(const std::vector<ClassRow>& rows);
    /// The database took these runs.
    void markStored(const std::vector<std::string>& keys);
    /// A re-send of a run: its count of copies goes up.
    void countResend(const ClassRow& row);

    const std::vector<ClassRow>& rows() const { return m_rows; }

  private:
    int rowOf(const std::string& key) const;

    std::vector<ClassRow> m_rows;
    int m_scale = 12;
};

} // namespace znannia::console
