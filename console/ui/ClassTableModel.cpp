/*
 * Presents a vector of class rows to Qt's views, working out each cell on request from the row and
 * the current grading scale. Nothing shown is cached, so changing the data means changing m_rows
 * or m_scale and then telling the views. Rows are found by run key, and new runs go at the end, so
 * existing row numbers hold until setRows() replaces the lot.
 */
#include "console/ui/ClassTableModel.h"

#include <QFont>

#include <algorithm>

namespace znannia::console {
namespace {

QString qt(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

bool centred(ClassColumn column) {
    return column == ClassColumn::Grade || column == ClassColumn::Percent || column == ClassColumn::Time ||
           column == ClassColumn::Class;
}

} // namespace

QColor bandColour(GradeLevel level) {
    switch (level) {
    case GradeLevel::Low:
        return QColor(244, 199, 195);
    case GradeLevel::Middle:
        return QColor(252, 232, 178);
    case GradeLevel::Sufficient:
        return QColor(198, 226, 245);
    case GradeLevel::High:
        return QColor(183, 225, 205);
    }
    // Reached only by a value outside the four bands; the colour returned is then an invalid one.
    return {};
}

ClassTableModel::ClassTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Zero under a valid parent, as Qt expects of a flat table whose cells have no children.
int ClassTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ClassTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kClassColumns;
}

QVariant ClassTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ClassRow& row = m_rows[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<ClassColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return qt(cellText(row, column, m_scale));
    case kSortRole:
        // The shown text would sort wrongly as a string, where "12" comes before "9", so a
        // separate key is offered.
        return qt(sortKey(row, column, m_scale));
    case Qt::TextAlignmentRole:
        return centred(column) ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (column == ClassColumn::Grade) return bandColour(bandOf(row.result, m_scale));
        return {};
    case Qt::ForegroundRole:
        // A fixed dark text, because the band colours are light and a dark theme's own light text
        // would be hard to read on them.
        if (column == ClassColumn::Grade) return QColor(32, 32, 32);
        return {};
    case Qt::FontRole: {
        QFont font;
        if (column == ClassColumn::Grade) font.setBold(true);
        // Independent of the bold above: the grade of an unstored run is both bold and italic.
        if (!row.stored) font.setItalic(true);
        return font;
    }
    case Qt::ToolTipRole: {
        QString tip = QStringLiteral("Комп'ютер %1, отримано %2\nФайл результатів %3, бал %4 із 120")
                          .arg(qt(row.sender), qt(row.receivedAt), qt(row.result.fileName))
                          .arg(row.result.score120);
        if (row.copies > 1) tip += QStringLiteral("\nНадіслано %1 рази").arg(row.copies);
        if (!row.stored) tip += QStringLiteral("\nЩе не записано в базу");
        return tip;
    }
    default:
        return {};
    }
}

QVariant ClassTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row numbers and the other roles are left to Qt's default.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kClassColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return qt(columnTitle(static_cast<ClassColumn>(section)));
}

void ClassTableModel::setGradingScale(int scale) {
    m_scale = scale;
    // The scale affects texts, sort keys and colours, so the whole table is announced. An empty
    // one is skipped, as it has no valid corner cells to name.
    if (!m_rows.empty()) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, kClassColumns - 1));
}

void ClassTableModel::setRows(std::vector<ClassRow> rows) {
    // A reset makes views drop their selection and stored indexes, which no longer match the new
    // rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// A linear search that gives -1 for an unknown key; callers must test for it before indexing.
int ClassTableModel::rowOf(const std::string& key) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key) return static_cast<int>(i);
    return -1;
}

void ClassTableModel::addRuns(const std::vector<ClassRow>& rows) {
    std::vector<ClassRow> fresh;
    for (const ClassRow& row : rows) {
        const bool known =
            rowOf(row.key) >= 0 ||
            std::any_of(fresh.begin(), fresh.end(), [&](const ClassRow& r) { return r.key == row.key; });
        if (known)
            countResend(row);
        else
            fresh.push_back(row);
    }
    if (fresh.empty()) return;
    const int first = rowCount();
    // Qt wants the range before the rows go in, with the last number included: 3 new runs after 5
    // rows are announced as 5 to 7. The early return above avoids an empty range, which cannot be
    // expressed this way.
    beginInsertRows({}, first, first + static_cast<int>(fresh.size()) - 1);
    m_rows.insert(m_rows.end(), fresh.begin(), fresh.end());
    endInsertRows();
}

void ClassTableModel::markStored(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const int r = rowOf(key);
        // Keys not in the table, and runs already marked, are passed over without a repaint.
        if (r < 0 || m_rows[static_cast<std::size_t>(r)].stored) continue;
        m_rows[static_cast<std::size_t>(r)].stored = true;
        // The whole row is announced because the italics apply to each of its cells.
        Q_EMIT dataChanged(index(r, 0), index(r, kClassColumns - 1));
    }
}

void ClassTableModel::countResend(const ClassRow& row) {
    const int r = rowOf(row.key);
    if (r < 0) return;
    ++m_rows[static_cast<std::size_t>(r)].copies;
    // The count appears in the tooltip, which is the same for every cell of the row.
    Q_EMIT dataChanged(index(r, 0), index(r, kClassColumns - 1));
}

} // namespace znannia::console
