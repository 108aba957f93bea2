#pragma once
// Catalogue keys that their list (wire list, cable list) leaves out, reported once
// per run: the list flag of each key and standard is read once, and a key already
// looked up under any standard is not reported again.
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

#include "src/model/CatalogueIdentity.h"

class ListExclusions {
public:
    // True at the first lookup of the identity's key when its list flag for the
    // identity's standard, read by readFlag unless known, is "N".
    bool isNewExclusion(const vx::CatalogueIdentity& identity, const std::function<QString()>& readFlag);

private:
    QSet<QString> m_lookedUpKeys;
    QHash<QString, QString> m_listFlags;
};
