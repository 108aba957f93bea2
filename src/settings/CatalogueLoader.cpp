/*
 * Loads one language's id-to-text pairs from an XML catalogue with pugixml and substitutes the
 * product-name placeholders in each text.
 */
#include "src/settings/CatalogueLoader.h"

#include <QFile>
#include <pugixml.hpp>

#include "platform/win/Folders.h"
#include "src/module/Log.h"

namespace {

const QString kProductName = QStringLiteral("Orvat Electrical");
const QString kShortProductName = QStringLiteral("OE");

QString attributeText(const pugi::xml_attribute& attribute)
{
    return QString::fromUtf8(attribute.value());
}

}  // namespace

QString ApplyProductNames(QString text)
{
    text.replace(QLatin1String("[PRODUCTNAME]"), kProductName);
    text.replace(QLatin1String("[SHORTPRODUCTNAME]"), kShortProductName);
    return text;
}

std::optional<MessageCatalogue> LoadCatalogue(const QString& path, int language)
{
    WriteLog(QStringLiteral("Loading ") + path);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(win::ToNativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;

    // Decoded as UTF-8 text first, so stray bytes become replacement characters
    // instead of failing the parse; an encoding declaration in the file is ignored.
    QString text = QString::fromUtf8(file.readAll());
    // A leading byte order mark is dropped before the text is re-encoded to UTF-8 bytes for the
    // parser.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QByteArray utf8 = text.toUtf8();
    pugi::xml_document document;
    if (!document.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;

    MessageCatalogue catalogue;
    pugi::xml_node section = document.document_element().first_child();
    // Example: language 3 steps from the first child twice. Language 0 or less skips the loop and
    // returns an empty catalogue, as does a file with fewer sections than requested.
    for (int position = 1; position < language && section; ++position)
        section = section.next_sibling();
    if (language < 1 || !section)
        return catalogue;
    for (const pugi::xml_node& message : section.first_child().children()) {
        // The first attribute of each message is its id and the next one its text. A message with
        // no attributes is skipped, and one with only an id maps to empty text.
        const pugi::xml_attribute id = message.first_attribute();
        if (!id)
            continue;
        // Later entries with the same id overwrite earlier ones.
        catalogue.insert(attributeText(id), ApplyProductNames(attributeText(id.next_attribute())));
    }
    return catalogue;
}
