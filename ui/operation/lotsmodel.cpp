/*
 * Shows the lots as table rows and turns the user's edits into signals. refresh() builds every
 * row's texts from the operation and its figures, keeps them in m_texts and m_included, and tells
 * the view which rows changed; data() then hands out the kept texts. Edits go the other way:
 * setData() checks a value and emits it without storing it, so the receiver has to change the
 * operation and call refresh() before the view is told of it. The date delegate edits the start
 * column and hands its date to setData().
 */
#include "lotsmodel.h"

#include "widgettext.h"

#include <QDate>
#include <QDateEdit>

namespace herdcalc {

namespace {

// In the order of the Column enum, because header() indexes by column; the assertion below stops
// the build when a column has no heading.
const char* const kHeaders[] = {
    "Case", "Start", "Head", "Days", "Sale", "Net return\nper head", "Net return\nfor the lot"};
static_assert(std::size(kHeaders) == LotsModel::ColumnCount);

QDate qDateOf(const CalendarDate& date) {
    return QDate(date.year, date.month, date.day);
}

} // namespace

LotsModel::LotsModel(const Operation& operation, const OperationFigures& figures, QObject* parent)
    : QAbstractTableModel(parent), m_operation(operation), m_figures(figures) {}

// Only kept here: the texts already shown stay in the old form until the next refresh().
void LotsModel::setRegional(const TRegionalSettings& regional) {
    m_regional = regional;
}

// Builds all the new texts first, then compares them with those shown. The operation's lots may
// have changed since the last call, so m_rows, m_texts and m_included are replaced together.
bool LotsModel::refresh() {
    const size_t rows = m_operation.lots.size();
    std::vector<RowTexts> texts(rows);
    std::vector<bool> included(rows);
    for (size_t r = 0; r < rows; ++r) {
        texts[r] = textsOf(r);
        included[r] = m_operation.lots[r].included;
    }
    // With another number of rows the old and new rows cannot be matched, so the model is reset; a
    // view drops its selection then, and the caller has to choose a row again.
    if (static_cast<int>(rows) != m_rows) {
        beginResetModel();
        m_rows = static_cast<int>(rows);
        m_texts = std::move(texts);
        m_included = std::move(included);
        endResetModel();
        return true;
    }
    // One signal for the rows from the first changed to the last.
    int first = -1;
    // With five lots of which rows 1 and 3 changed, first is 1 and last is 3, and row 2 is
    // signalled with them. When nothing changed, first stays -1 and no signal goes out.
    int last = -1;
    for (size_t r = 0; r < rows; ++r)
        if (texts[r] != m_texts[r] || included[r] != m_included[r]) {
            if (first < 0) first = static_cast<int>(r);
            last = static_cast<int>(r);
        }
    m_texts = std::move(texts);
    m_included = std::move(included);
    if (first < 0) return false;
    emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
    return true;
}

int LotsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int LotsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString LotsModel::header(int column) {
    return kHeaders[column];
}

LotsModel::RowTexts LotsModel::textsOf(size_t row) const {
    const OperationLot& lot = m_operation.lots[row];
    RowTexts texts;
    texts[Case] = QString::fromStdString(lot.name);
    texts[Start] = qs(dateText(lot.start, m_regional));
    // Every lot has its figures; without them the columns stay empty.
    if (row >= m_figures.lots.size()) return texts;
    const LotCash& cash = m_figures.lots[row];
    texts[Head] = qs(numberText(cash.head, 0, 0, m_regional));
    texts[Days] = qs(numberText(cash.days, 0, 0, m_regional));
    texts[Sale] = qs(dateText(cash.sale, m_regional));
    texts[PerHead] = qs(moneyText(cash.netReturnPerHead, 0, 2, m_regional));
    texts[ForLot] = qs(moneyText(cash.netReturn, 0, 2, m_regional));
    return texts;
}

QVariant LotsModel::data(const QModelIndex& index, int role) const {
    // Tests against m_rows, the count the view was last told, not against the operation's own
    // count.
    if (!index.isValid() || index.row() >= m_rows) return {};
    const OperationLot& lot = m_operation.lots[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    // A QDate rather than the text shown, so the date box needs no parsing of the regional form.
    case Qt::EditRole:
        return index.column() == Start ? QVariant(qDateOf(lot.start)) : QVariant();
    case Qt::CheckStateRole:
        return index.column() == Case ? QVariant(lot.included ? Qt::Checked : Qt::Unchecked)
                                      : QVariant();
    case Qt::TextAlignmentRole:
        // Rests on the enum's order: Head and the columns after it hold figures and dates, aligned
        // right.
        return index.column() >= Head ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::AccessibleTextRole:
        return text(index.row(), index.column());
    }
    return {};
}

QVariant LotsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return header(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LotsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Case) flags |= Qt::ItemIsUserCheckable;
    if (index.column() == Start) flags |= Qt::ItemIsEditable;
    return flags;
}

bool LotsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= m_rows) return false;
    if (index.column() == Case && role == Qt::CheckStateRole) {
        // True means the edit was taken and passed on; the tick itself changes in whoever receives
        // the signal.
        emit includedEdited(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    if (index.column() == Start && role == Qt::EditRole) {
        const QDate date = value.toDate();
        const CalendarDate start{date.year(), date.month(), date.day()};
        // An invalid QDate has year 0, so start can be built before this test. False leaves the
        // lot's start as it was.
        if (!date.isValid() || !isOperationDate(start)) return false;
        emit startEdited(index.row(), start);
        return true;
    }
    return false;
}

QWidget* StartDateDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex&) const {
    auto* editor = new QDateEdit(parent);
    editor->setObjectName("operationStartEditor");
    editor->setAccessibleName("Start of the lot");
    editor->setDateRange(QDate(kFirstOperationYear, 1, 1), QDate(kLastOperationYear, 12, 31));
    editor->setDisplayFormat("d MMM yyyy");
    editor->setCalendarPopup(true);
    return editor;
}

void StartDateDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The cast holds because createEditor() makes nothing but a QDateEdit.
    static_cast<QDateEdit*>(editor)->setDate(index.data(Qt::EditRole).toDate());
}

void StartDateDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    model->setData(index, static_cast<QDateEdit*>(editor)->date(), Qt::EditRole);
}

} // namespace herdcalc
