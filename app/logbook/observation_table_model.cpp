/*
 * Presents a vector of observations as an 18-column table for a QTableView, and turns edits into
 * requests rather than changes. setData parses the typed text into a copy and emits
 * changeRequested(before, after) for another object to write. rows_ stays untouched until
 * setObservations replaces it. Both the display and edit roles come from text(), so an editor
 * opens with the shown text, and an unchanged edit is dropped.
 */
#include "logbook/observation_table_model.h"

#include "command/command_error.h"
#include "logbook/observation_texts.h"

namespace {

// Header title and tooltip of one column, stored as UTF-8 literals.
struct ColumnInfo {
    const char* title;
    const char* tip;
};

// The entries must follow the order of the column constants in the header. The static_assert
// checks only the count, not the order.
constexpr ColumnInfo columns[] = {
    {"Datum", "Den pozorování (UT)"},
    {"UT", "Čas pozorování ve světovém čase"},
    {"Pozorovatel", "Kód pozorovatele, např. AAVSO"},
    {"AAVSO", "Seeing podle AAVSO: E výborný, G dobrý, F ucházející, P špatný"},
    {"Klid", "Kiepenheuerova stupnice, klid obrazu 1 (výborný) až 5"},
    {"Ostrost", "Kiepenheuerova stupnice, ostrost 1 (výborná) až 5"},
    {"g", "Počet skupin"},
    {"gN", "Skupiny na severní polokouli"},
    {"gS", "Skupiny na jižní polokouli"},
    {"f", "Počet skvrn"},
    {"fN", "Skvrny na severní polokouli"},
    {"fS", "Skvrny na jižní polokouli"},
    {"R", "Relativní číslo R = 10 g + f"},
    {"RN", "R severní polokoule"},
    {"RS", "R jižní polokoule"},
    {"Zdroj", "Zapsáno ručně, nebo měření snímku"},
    {"Přístroj", "Průměr, ohnisková vzdálenost, metoda"},
    {"Poznámka", ""},
};
static_assert(std::size(columns) == ObservationTableModel::columnCount_);

} // namespace

ObservationTableModel::ObservationTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// A full reset rather than row-level signals, so views drop their selection and current index.
// This is why LogbookWindow saves the chosen ids first.
void ObservationTableModel::setObservations(std::vector<logbook::Observation> observations)
{
    beginResetModel();
    rows_ = std::move(observations);
    endResetModel();
}

int ObservationTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ObservationTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

// Totals, R values and the source are derived or fixed and cannot be typed. Any column outside 0
// to columnCount_-1 is also not editable.
bool ObservationTableModel::editable(int column)
{
    switch (column) {
    case gColumn:
    case fColumn:
    case rColumn:
    case rNorthColumn:
    case rSouthColumn:
    case sourceColumn: return false;
    default: return column >= 0 && column < columnCount_;
    }
}

QString ObservationTableModel::text(const logbook::Observation& o, int column) const
{
    const logbook::HemisphereCounts& c = o.counts;
    switch (column) {
    case dateColumn: return dayText(o.utc);
    case utColumn: return utText(o.utc);
    case observerColumn: return QString::fromStdString(o.observer);
    case aavsoColumn: return letterText(o.seeing.aavso);
    case calmColumn: return scaleText(o.seeing.calm);
    case sharpColumn: return scaleText(o.seeing.sharp);
    case gColumn: return QString::number(c.g());
    case gNorthColumn: return QString::number(c.gNorth);
    case gSouthColumn: return QString::number(c.gSouth);
    case fColumn: return QString::number(c.f());
    case fNorthColumn: return QString::number(c.fNorth);
    case fSouthColumn: return QString::number(c.fSouth);
    case rColumn: return QString::number(c.r());
    case rNorthColumn: return QString::number(c.rNorth());
    case rSouthColumn: return QString::number(c.rSouth());
    case instrumentColumn: return QString::fromStdString(o.instrument);
    case notesColumn: return QString::fromStdString(o.notes);
    case sourceColumn: return o.source == logbook::Source::picture ? QStringLiteral("snímek") : QStringLiteral("ručně");
    }
    return {};
}

QVariant ObservationTableModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end give no data, which covers indexes held by a view across a reset.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const logbook::Observation& o = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return text(o, index.column());
    case Qt::TextAlignmentRole:
        // Every count and R column lies between gColumn and rSouthColumn, so this one range check
        // right-aligns all of them.
        return index.column() >= gColumn && index.column() <= rSouthColumn
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        // Only picture-sourced rows get a tooltip, which names the picture's SHA-256.
        return index.column() == sourceColumn && o.source == logbook::Source::picture
                   ? QStringLiteral("Snímek SHA-256 %1").arg(QString::fromStdString(o.pictureSha256))
                   : QVariant();
    default: return {};
    }
}

QVariant ObservationTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount_)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(columns[section].title);
    // An empty tip string, as for "Poznámka", gives no tooltip.
    if (role == Qt::ToolTipRole && *columns[section].tip)
        return QString::fromUtf8(columns[section].tip);
    return {};
}

Qt::ItemFlags ObservationTableModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return editable(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

bool ObservationTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Anything but an edit of an editable cell in range is rejected without emitting anything.
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || !editable(index.column()))
        return false;
    const logbook::Observation& before = rows_[static_cast<std::size_t>(index.row())];
    const QString typed = value.toString();
    // Opening an editor and leaving it unchanged returns the same text, so no change is requested
    // and no undo step is made.
    if (typed == text(before, index.column()))
        return false;
    logbook::Observation after = before;
    try {
        switch (index.column()) {
        // Date and time share one instant, so each reader also receives the old instant, since
        // only one half of it is typed.
        case dateColumn: after.utc = readDay(typed, before.utc); break;
        case utColumn: after.utc = readUt(typed, before.utc); break;
        // The observer code is trimmed, but instrument and notes are stored exactly as typed.
        case observerColumn: after.observer = typed.trimmed().toStdString(); break;
        case aavsoColumn: after.seeing.aavso = readLetter(typed); break;
        case calmColumn: after.seeing.calm = readScale(QStringLiteral("Klid"), typed); break;
        case sharpColumn: after.seeing.sharp = readScale(QStringLiteral("Ostrost"), typed); break;
        case gNorthColumn: after.counts.gNorth = readCount(QStringLiteral("gN"), typed); break;
        case gSouthColumn: after.counts.gSouth = readCount(QStringLiteral("gS"), typed); break;
        case fNorthColumn: after.counts.fNorth = readCount(QStringLiteral("fN"), typed); break;
        case fSouthColumn: after.counts.fSouth = readCount(QStringLiteral("fS"), typed); break;
        case instrumentColumn: after.instrument = typed.toStdString(); break;
        case notesColumn: after.notes = typed.toStdString(); break;
        }
    } catch (const CommandError& e) {
        emit editRefused(e.message());
        return false;
    }
    // Returns true while rows_ still holds the old value; the cell shows the new one only after
    // the owner writes the change and calls setObservations again.
    emit changeRequested(before, after);
    return true;
}
