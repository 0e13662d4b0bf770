/*
 * Reads and writes a list's sort state and column widths in the per-user settings, under the key
 * names a ListSettingsNames gives. Each call opens its own settings object in the "Settings"
 * group, so the calls share no state and need no order.
 */
#include "views/ListSettings.h"

#include <QSettings>

namespace {

constexpr int kLow16Bits = 0xFFFF;

struct SettingsGroup {
    QSettings settings{QStringLiteral("Tolm"), QStringLiteral("Sondrel")};
    SettingsGroup() { settings.beginGroup(QStringLiteral("Settings")); }
};

QString widthName(const ListSettingsNames& names, int column)
{
    return QString::fromLatin1(names.columnWidth).arg(column);
}

} // namespace

SortState readSortState(const ListSettingsNames& names)
{
    SettingsGroup group;
    // A default SortState supplies the absent values: column -1, and descending stored as 1.
    const SortState absent;
    return {group.settings.value(QLatin1String(names.sortColumn), absent.column).toInt(),
            group.settings.value(QLatin1String(names.sortDescending), absent.descending ? 1 : 0)
                    .toInt() != 0};
}

void writeSortState(const ListSettingsNames& names, SortState state)
{
    SettingsGroup group;
    group.settings.setValue(QLatin1String(names.sortColumn), state.column);
    group.settings.setValue(QLatin1String(names.sortDescending), state.descending ? 1 : 0);
}

int readColumnWidth(const ListSettingsNames& names, int column, int defaultWidth)
{
    SettingsGroup group;
    // The mask keeps only the low 16 bits, so a stored 65636 reads back as 100.
    return group.settings.value(widthName(names, column), defaultWidth).toInt() & kLow16Bits;
}

void writeColumnWidths(const ListSettingsNames& names, std::span<const int> widths)
{
    SettingsGroup group;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        group.settings.setValue(widthName(names, static_cast<int>(i)), widths[i]);
    }
}
