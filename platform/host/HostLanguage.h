#pragma once
// The host's interface language. The host keeps it in the product's settings
// file, in the entry the add-in's module reads when it starts ("IdiomaMenuSel":
// 1 Portuguese, 2 English, 3 Spanish), so the language chosen with "_LANGUAGE"
// is the one the next start speaks; the toolkit's own texts (OK, Cancel, Yes,
// No, the file and folder dialogs) follow it through Qt's translations.
#include <QString>

class QTranslator;

namespace host {

// The settings entry of a host language code: 19 -> 1, 2 -> 2, 11 -> 3; 0 for another code.
int InterfaceLanguageOfCode(int hostLanguageCode);

// Writes the entry for the code; false, with nothing written, for an unknown
// code or a settings file that is missing or cannot be rewritten.
bool RecordHostLanguage(int hostLanguageCode);

// The interface language recorded in the settings file (0 when none).
int RecordedInterfaceLanguage();

// Installs Qt's own translations for the recorded interface language (English
// needs none); the installed translator, owned by the application, or null.
QTranslator* InstallToolkitTranslation();

}  // namespace host
