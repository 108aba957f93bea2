/*
 * Answers the rules' catalogue questions for one check run and caches each answer by key, or by
 * key and standard, so each question is asked at most once per run. The cached helper returns a
 * stored value or stores what its read function gives, and message repeats the same pattern.
 * False, empty and missing answers are cached too, so a missing row is not asked for again. Only
 * groupName depends on setDatabaseReachable: while the database is marked unreachable, groupName
 * bypasses both its cache and the database.
 */
#include "src/audit/RunContext.h"

#include "src/db/Catalogue.h"
#include "src/db/DBConnection.h"
#include "src/db/Query.h"
#include "src/settings/Messages.h"

namespace {

// Looks a key up in a per-run cache, asking the catalogue on the first request only.
template <class Key, class Value, class Read>
Value cached(QHash<Key, Value>& cache, const Key& key, Read read)
{
    // A hit costs one lookup. On a miss, read runs once, and its result is stored and returned
    // even when it is empty or false.
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    return *cache.insert(key, read());
}

}  // namespace

QString RunContext::message(int number)
{
    auto found = m_messages.constFind(number);
    if (found != m_messages.constEnd())
        return *found;
    return *m_messages.insert(number, UtilMessage(number));
}

QString RunContext::groupName(const QString& groupKey)
{
    // With the database unreachable, the key text itself names the group and nothing is cached.
    if (!m_databaseReachable)
        return groupKey;
    return cached(m_groupNames, groupKey, [&] {
        // The key comes from a layer name: only a number reaches the SQL.
        bool isNumber = false;
        const int key = groupKey.toInt(&isNumber);
        // A non-numeric key such as "A1" caches an empty name without any query. "012" is sent as
        // GROUP_KEY=12.
        if (!isNumber)
            return QString();
        return CDBConnection::Instance().QueryString(QStringLiteral("select NAME from BDGROUP where GROUP_KEY=")
                                                     + QString::number(key));
    });
}

bool RunContext::componentExists(const QString& key, const QString& standard)
{
    return cached(m_components, KeyPair(key, standard), [&] {
        ComponentRecord record;
        // Existence is the result of the read; the record that was filled is discarded.
        return ReadComponent(key, standard, record);
    });
}

bool RunContext::wireExists(const QString& key, const QString& standard)
{
    return cached(m_wires, KeyPair(key, standard), [&] {
        WireRecord record;
        return ReadWire(key, standard, record);
    });
}

bool RunContext::cableExists(const QString& key, const QString& standard)
{
    return cached(m_cables, KeyPair(key, standard), [&] {
        CableRecord record;
        return ReadCable(key, standard, record);
    });
}

QString RunContext::wireListFlag(const QString& key, const QString& standard)
{
    return cached(m_wireFlags, KeyPair(key, standard), [&] { return WireListFlag(key, standard); });
}

QString RunContext::cableListFlag(const QString& key, const QString& standard)
{
    return cached(m_cableFlags, KeyPair(key, standard), [&] { return CableListFlag(key, standard); });
}

QString RunContext::wireListText(const QString& key, const QString& standard)
{
    return cached(m_wireTexts, KeyPair(key, standard), [&] { return m_menus.WireListText(key, standard); });
}

QString RunContext::cableListText(const QString& key, const QString& standard)
{
    return cached(m_cableTexts, KeyPair(key, standard), [&] { return m_menus.CableListText(key, standard); });
}

QString RunContext::cableTypeDescription(const QString& key)
{
    return cached(m_cableTypes, key, [&] { return m_menus.CableMenuDescription(key); });
}

QString RunContext::componentDescription(const QString& key)
{
    return cached(m_componentDescriptions, key, [&] {
        // The key is text placed inside a quoted SQL literal, so its quotes are escaped first.
        return CDBConnection::Instance().QueryString(
            QStringLiteral("select rtrim(MENU_DESCR) as MENU_DESCR from BDMENUS where MENU_KEY = '")
            + EscapeQuotes(key) + u'\'');
    });
}

QStringList RunContext::componentUserEntries(const QString& key)
{
    // This list is cached apart from userEntries, so asking both functions about one key calls
    // UserEntries twice.
    return cached(m_componentUsers, key, [&] { return UserEntries(key) + WireUserEntries(key); });
}

QStringList RunContext::userEntries(const QString& key)
{
    return cached(m_users, key, [&] { return UserEntries(key); });
}
