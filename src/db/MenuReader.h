#pragma once
// Menu descriptions of components, wires and cables in the catalogue language.
// A reader takes the language (the libLang setting) on first use and keeps it.
#include <QString>

class CMenuReader {
public:
    QString MenuDescription(const QString& key);
    QString WireMenuDescription(const QString& key);
    QString CableMenuDescription(const QString& key);
    // In the catalogue language, else the first non-empty in language-key order.
    QString WireMenuDescriptionAnyLanguage(const QString& key);

    // Texts for lists, built from key and standard: the menu description followed
    // by " (" key "/" standard ")", or key "/" standard alone without a description.
    QString WireListText(const QString& key, const QString& standard);
    QString CableListText(const QString& key, const QString& standard);

    const QString& Language();

private:
    QString language_;
    bool languageRead_ = false;
};
