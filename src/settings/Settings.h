#pragma once
// Installation-wide settings in one XML file, read and rewritten on every access.
#include <QString>

QString SettingsFilePath();   // common application data + "OE\OEREG2022SP0.xml"
QString GetSetting(const QString& key);
void SetSetting(const QString& key, const QString& value);

// Typed accessors of the keys the module uses (the rest follow the same pattern).
QString GetLocation();
QString GetNetworkVX();       void SetNetworkVX(const QString& value);
QString GetDBName();          void SetDBName(const QString& value);
QString GetDBUser();          void SetDBUser(const QString& value);
QString GetDBPass();          void SetDBPass(const QString& plainPassword);
QString GetDBServer();        void SetDBServer(const QString& value);
QString GetDatabase();        void SetDatabase(const QString& value);
int GetIdiomaMenuSel();       void SetIdiomaMenuSel(int value);
QString GetIdiomaMenuSelText();
QString GetLibLang();         void SetLibLang(const QString& value);

bool IsAccessDialect();       // Database is exactly "MDB"
QString GetVersionTag();      // "RI2022DE0"
