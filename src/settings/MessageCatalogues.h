#pragma once
// The loaded message catalogues of the process: loaded on first lookup, kept
// for good once loaded; a catalogue that failed to load is tried again next time.
#include <QHash>
#include <QString>
#include <functional>

#include "src/settings/CatalogueLoader.h"

class CMessageCatalogues {
public:
    using FileOfKey = std::function<QString(const QString& catalogueKey)>;
    using InterfaceLanguage = std::function<int()>;   // the IdiomaMenuSel setting

    CMessageCatalogues(FileOfKey fileOf, InterfaceLanguage language);

    // The text of an id (any case) in a catalogue (any case); the empty text
    // for an unknown id, "Arquivo não existe." when the catalogue cannot be loaded.
    QString Text(const QString& catalogueKey, const QString& id);

private:
    FileOfKey fileOf_;
    InterfaceLanguage language_;
    QHash<QString, MessageCatalogue> loaded_;
};

// The section read for a value of IdiomaMenuSel: 1 Portuguese, 2 English,
// 3 Spanish; any other value (0 and absent among them) means English.
int CatalogueLanguage(int idiomaMenuSel);
bool IsInterfaceLanguage(int idiomaMenuSel);   // 1, 2 or 3
