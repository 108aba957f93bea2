#pragma once
// What the rules of one check run share: catalogue texts and catalogue answers,
// each asked once per run however many objects need it, and what they read from
// model space, gathered once.
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>

#include "src/audit/RunDrawing.h"
#include "src/db/MenuReader.h"

class RunContext {
public:
    RunDrawing& drawing() { return m_drawing; }

    // Without the project database a page group is named by its key.
    void setDatabaseReachable(bool reachable) { m_databaseReachable = reachable; }

    // Message of the module's own catalogue.
    QString message(int number);
    // Name of the page group whose key is given as text; empty for an empty or
    // non-numeric key or a group without a row.
    QString groupName(const QString& groupKey);

    bool componentExists(const QString& key, const QString& standard);
    bool wireExists(const QString& key, const QString& standard);
    bool cableExists(const QString& key, const QString& standard);
    QString wireListFlag(const QString& key, const QString& standard);
    QString cableListFlag(const QString& key, const QString& standard);
    QString wireListText(const QString& key, const QString& standard);
    QString cableListText(const QString& key, const QString& standard);
    // Cable-type description in the catalogue language.
    QString cableTypeDescription(const QString& key);
    // Component menu description in whatever language the first row has.
    QString componentDescription(const QString& key);
    // Type U+000C manufacturer entries of a key: BDUSER then BDWUSER, or BDUSER alone.
    QStringList componentUserEntries(const QString& key);
    QStringList userEntries(const QString& key);

private:
    // A catalogue key with its standard key.
    using KeyPair = std::pair<QString, QString>;

    RunDrawing m_drawing;
    bool m_databaseReachable = true;
    CMenuReader m_menus;
    QHash<int, QString> m_messages;
    QHash<QString, QString> m_groupNames;
    QHash<KeyPair, bool> m_components, m_wires, m_cables;
    QHash<KeyPair, QString> m_wireFlags, m_cableFlags, m_wireTexts, m_cableTexts;
    QHash<QString, QString> m_cableTypes, m_componentDescriptions;
    QHash<QString, QStringList> m_componentUsers, m_users;
};
