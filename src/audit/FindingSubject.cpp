/*
 * Builds the location text of a finding from a layer name and an insertion point, with the
 * coordinates clamped to the 32-bit range and truncated. The overload that takes a reference only
 * passes on the reference's layer and position.
 */
#include "src/audit/FindingSubject.h"

#include "platform/oda/OdDbBlockReference.h"
#include "src/audit/RunContext.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace {

// Truncation toward zero, held within 32 bits.
int32_t truncated(double value)
{
    // The comparisons are negated so that NaN also goes to the minimum, because every comparison
    // with NaN is false.
    if (!(value > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (!(value < std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    // For example, 12.9 gives 12 and -3.7 gives -3.
    return static_cast<int32_t>(std::trunc(value));
}

}  // namespace

QString FindingSubject(const OdDbBlockReference& reference, RunContext& context)
{
    return FindingSubject(reference.layer(), reference.position(), context);
}

QString FindingSubject(const QString& layer, const OdGePoint3d& position, RunContext& context)
{
    const QStringList pieces = layer.split(u'$', Qt::SkipEmptyParts);
    QString groupKey, page;
    // Only a layer with exactly three non-empty pieces, such as "12$3$A", gives a group key and a
    // page. Any other layer leaves both empty, so the text starts with "##".
    if (pieces.size() == 3) {
        groupKey = pieces[0];
        page = pieces[1];
    }
    const QString local = groupKey.isEmpty() ? QString() : context.groupName(groupKey);
    return local + u'#' + page + u'#' + QStringLiteral("x= ") + QString::number(truncated(position.x))
        + QStringLiteral(" y= ") + QString::number(truncated(position.y));
}
