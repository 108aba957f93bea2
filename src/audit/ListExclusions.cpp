/*
 * Reports an exclusion only at the first lookup of a key, and caches the list flag for each pair
 * of key and standard.
 */
#include "src/audit/ListExclusions.h"

#include "src/model/DrawingNames.h"

bool ListExclusions::isNewExclusion(const vx::CatalogueIdentity& identity, const std::function<QString()>& readFlag)
{
    const bool keyLookedUpBefore = m_lookedUpKeys.contains(identity.key);
    const QString pair = identity.key + vx::kKeySeparator + identity.standard;
    auto flag = m_listFlags.constFind(pair);
    if (flag == m_listFlags.constEnd()) {
        m_lookedUpKeys.insert(identity.key);
        flag = m_listFlags.insert(pair, readFlag());
    }
    // A key first seen under standard A with flag "Y" is never reported later, even when standard
    // B's flag is "N".
    return *flag == u"N" && !keyLookedUpBefore;
}
