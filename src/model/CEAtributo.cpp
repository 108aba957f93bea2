/*
 * Implements the record list's lookups. Tag lookups compare upper-cased text, role lookups go
 * through IsTag, and removals move ownership out to the caller.
 */
#include "src/model/CEAtributo.h"

#include "platform/oda/OdDbText.h"

#include <algorithm>

namespace vx {

CEAtributo* CEListaAtributos::FindByTag(const QString& tag) const
{
    // Both sides are upper-cased, so "pos" finds a record tagged "POS"; the first in list order
    // wins.
    const QString wanted = tag.toUpper();
    for (const auto& record : m_records) {
        if (record->tag.toUpper() == wanted)
            return record.get();
    }
    return nullptr;
}

std::unique_ptr<CEAtributo> CEListaAtributos::RemoveByTag(const QString& tag)
{
    const QString wanted = tag.toUpper();
    auto found = std::find_if(m_records.begin(), m_records.end(),
                              [&](const auto& record) { return record->tag.toUpper() == wanted; });
    if (found == m_records.end())
        return nullptr;
    std::unique_ptr<CEAtributo> record = std::move(*found);
    m_records.erase(found);
    return record;
}

CEAtributo* CEListaAtributos::FirstOfRole(TagRole role) const
{
    for (const auto& record : m_records) {
        if (IsTag(role, record->tag))
            return record.get();
    }
    return nullptr;
}

std::vector<std::unique_ptr<CEAtributo>> CEListaAtributos::RemoveAllOfRole(TagRole role)
{
    std::vector<std::unique_ptr<CEAtributo>> removed;
    std::vector<std::unique_ptr<CEAtributo>> kept;
    for (auto& record : m_records)
        (IsTag(role, record->tag) ? removed : kept).push_back(std::move(record));
    m_records = std::move(kept);
    return removed;
}

void CEListaAtributos::DestroyAll()
{
    // pop_back destroys the records from the last to the first.
    while (!m_records.empty())
        m_records.pop_back();
}

OdGePoint3d AttributePosition(const CEAtributo& record)
{
    // An id that cannot be opened as a text object gives the origin.
    if (OdSmartPtr<OdDbText> text = record.id.tryOpenObjectAs<OdDbText>())
        return text->position();
    return {};
}

}  // namespace vx
