#pragma once
// Names in a drawing (table records, XData applications, attribute tags) compare
// without regard to case.
#include <QString>
#include <QStringView>

// Names of different lengths never match, and most names that match are spelt
// alike, so the folding comparison is left for the rest.
inline bool odNamesEqual(QStringView name, QStringView other)
{
    return name.size() == other.size() && (name == other || name.compare(other, Qt::CaseInsensitive) == 0);
}
