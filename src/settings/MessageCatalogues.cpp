#include "src/settings/MessageCatalogues.h"

namespace {

const QString kMissingFile = QStringLiteral("Arquivo não existe.");
constexpr int kEnglish = 2;

}  // namespace

int CatalogueLanguage(int idiomaMenuSel)
{
    // A value that names no section would leave every text empty for the session.
    return IsInterfaceLanguage(idiomaMenuSel) ? idiomaMenuSel : kEnglish;
}

bool IsInterfaceLanguage(int idiomaMenuSel)
{
    return idiomaMenuSel >= 1 && idiomaMenuSel <= 3;
}

CMessageCatalogues::CMessageCatalogues(FileOfKey fileOf, InterfaceLanguage language)
    : fileOf_(std::move(fileOf)), language_(std::move(language))
{
}

QString CMessageCatalogues::Text(const QString& catalogueKey, const QString& id)
{
    QString text;
    try {
        const QString key = catalogueKey.toUpper();
        // Ids in the file are used as written; only the requested id is upper-cased.
        const QString wanted = id.toUpper();
        auto catalogue = loaded_.constFind(key);
        if (catalogue == loaded_.constEnd()) {
            std::optional<MessageCatalogue> read = LoadCatalogue(fileOf_(key), CatalogueLanguage(language_()));
            if (!read)
                return kMissingFile;
            catalogue = loaded_.insert(key, std::move(*read));
        }
        text = catalogue->value(wanted);
    } catch (...) {
        // The text reached so far stands.
    }
    return text;
}
