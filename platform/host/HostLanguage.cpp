/*
 * Reads and rewrites the interface-language entry of an XML settings file with pugixml, and
 * installs Qt's translations for the language found there. load parses the whole file and keeps
 * its declaration and comments, so a rewrite carries them over. entries and languageEntry locate
 * the entry by position and key, and RecordHostLanguage edits it in memory and writes the whole
 * document back.
 */
#include "platform/host/HostLanguage.h"

#include "platform/win/Files.h"
#include "platform/win/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTranslator>
#include <pugixml.hpp>
#include <sstream>

namespace host {
namespace {

constexpr const char* kLanguageKey = "IdiomaMenuSel";

QString settingsFile()
{
    return QDir::cleanPath(win::ToNativePath(win::CommonAppDataFolder()) + QStringLiteral("/OE/OEREG2022SP0.xml"));
}

// Returns false when the file cannot be opened or does not parse; load_buffer's result converts to
// that status.
bool load(pugi::xml_document& document)
{
    QFile file(settingsFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;
    return document.load_buffer(content.constData(), content.size(), options, pugi::encoding_auto);
}

// The entries are the first element under the root; each holds its key, then
// its value, by position.
pugi::xml_node entries(const pugi::xml_document& document)
{
    return document.document_element().find_child([](pugi::xml_node node) { return node.type() == pugi::node_element; });
}

// Matches on the first attribute's value whatever its name, ignoring case, and yields a null node
// when nothing matches.
pugi::xml_node languageEntry(pugi::xml_node list)
{
    for (pugi::xml_node entry : list.children())
        if (QString::fromUtf8(entry.first_attribute().value()).compare(QLatin1String(kLanguageKey), Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

}  // namespace

int InterfaceLanguageOfCode(int hostLanguageCode)
{
    switch (hostLanguageCode) {
    case 19: return 1;
    case 2: return 2;
    case 11: return 3;
    default: return 0;
    }
}

bool RecordHostLanguage(int hostLanguageCode)
{
    const int language = InterfaceLanguageOfCode(hostLanguageCode);
    pugi::xml_document document;
    // An unknown code, a read-only file or one that cannot be loaded returns before anything is
    // changed.
    if (language == 0 || win::IsReadOnly(settingsFile()) || !load(document))
        return false;
    pugi::xml_node list = entries(document);
    if (!list)
        return false;
    pugi::xml_node entry = languageEntry(list);
    // A missing entry is appended with the key as its first attribute, so later lookups find it
    // the same way.
    if (!entry) {
        entry = list.append_child("registro");
        entry.append_attribute("key").set_value(kLanguageKey);
    }
    // The value is the attribute after the key, by position; an existing one keeps its name and
    // receives the interface number, e.g. 3 for code 11.
    pugi::xml_attribute value = entry.first_attribute().next_attribute();
    if (!value)
        value = entry.append_attribute("value");
    value.set_value(language);
    // Written as UTF-8, so the declaration must say so whatever it said before.
    for (pugi::xml_node node : document.children())
        if (node.type() == pugi::node_declaration)
            (node.attribute("encoding") ? node.attribute("encoding") : node.append_attribute("encoding")).set_value("UTF-8");
    std::ostringstream text;
    document.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
    const std::string bytes = text.str();
    // Through a temporary file renamed over the original, as every rewrite.
    QSaveFile file(settingsFile());
    // A failed or short write returns without commit, so QSaveFile discards its temporary file and
    // the original stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        return false;
    return file.commit();
}

int RecordedInterfaceLanguage()
{
    pugi::xml_document document;
    if (!load(document))
        return 0;
    const pugi::xml_node entry = languageEntry(entries(document));
    // as_int gives 0 when the value attribute is missing or not a number, matching the result for
    // no entry.
    return entry ? entry.first_attribute().next_attribute().as_int() : 0;
}

QTranslator* InstallToolkitTranslation()
{
    QLocale locale;
    // Only 1 and 3 get a translator; 2, 0 and any other number leave Qt's built-in texts.
    switch (RecordedInterfaceLanguage()) {
    case 1: locale = QLocale(QLocale::Portuguese, QLocale::Brazil); break;
    case 3: locale = QLocale(QLocale::Spanish, QLocale::Spain); break;
    default: return nullptr;   // English: Qt's own texts
    }
    auto* translator = new QTranslator(QCoreApplication::instance());
    // QTranslator tries qtbase_ followed by the locale's UI language names (qtbase_es_ES, then
    // qtbase_es) in Qt's translations folder; a translator that fails to load or install is
    // deleted at once instead of waiting for its parent, the application.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace host
