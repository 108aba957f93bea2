#pragma once
// Installation-wide settings in one XML file, read and rewritten on every access.
// Keys match without regard to case; an absent key reads as the empty text.
#include <QString>

class QMutex;

QString SettingsFilePath();   // common application data + "OE\OEREG2022SP0.xml"

// While one lives, the store reads and writes the named file instead of the
// installation's (a tool that reads the settings of another database).
class SettingsFileOverride {
public:
    explicit SettingsFileOverride(const QString& path);
    ~SettingsFileOverride();
    SettingsFileOverride(const SettingsFileOverride&) = delete;
    SettingsFileOverride& operator=(const SettingsFileOverride&) = delete;

private:
    QString previous_;
};
QString GetSetting(const QString& key);
void SetSetting(const QString& key, const QString& value);

// The process-wide lock of every settings read and write; created on first use, never destroyed.
QMutex& SettingsLock();

// One typed pair per key. Integers read like _wtoi, reals like wcstod (as float),
// flags are true only for "1". The folders Location and NetworkVX, when stored
// relative, are read as folders inside the host program's folder.
QString GetLocation();        void SetLocation(const QString& value);
QString GetPlatform();        void SetPlatform(const QString& value);
QString GetVersionSP();       void SetVersionSP(const QString& value);
QString GetVersionIN();       void SetVersionIN(const QString& value);
QString GetVersionVX();       void SetVersionVX(const QString& value);
QString GetNetworkVX();       void SetNetworkVX(const QString& value);
int GetPaletteSetState();     void SetPaletteSetState(int value);
int GetLockUpdPalette();      void SetLockUpdPalette(int value);
QString GetDBName();          void SetDBName(const QString& value);
QString GetDBUser();          void SetDBUser(const QString& value);
QString GetDBPass();          void SetDBPass(const QString& plainPassword);
QString GetDBServer();        void SetDBServer(const QString& value);
QString GetIPServerRede();    void SetIPServerRede(const QString& value);
QString GetPortaServerRede(); void SetPortaServerRede(const QString& value);
QString GetDatabase();        void SetDatabase(const QString& value);
int GetPadraosubstfio();      void SetPadraosubstfio(int value);
int GetPadraoinsfio();        void SetPadraoinsfio(int value);
int GetRedefineState();       void SetRedefineState(int value);
int GetIdiomaMenuSel();       void SetIdiomaMenuSel(int value);
QString GetIdiomaMenuSelText(); void SetIdiomaMenuSelText(const QString& value);
int GetStatePComp();          void SetStatePComp(int value);
int GetStatePFios();          void SetStatePFios(int value);
int GetStatePPags();          void SetStatePPags(int value);
int GetStatePProj();          void SetStatePProj(int value);
QString GetCfgDefault();      void SetCfgDefault(const QString& value);
bool GetUsarcfgdefault();     void SetUsarcfgdefault(bool value);
int GetSizePLeft();           void SetSizePLeft(int value);
int GetSizePRight();          void SetSizePRight(int value);
int GetLastViewProj();        void SetLastViewProj(int value);
float GetAngle();             void SetAngle(float value);
float GetDistance();          void SetDistance(float value);
float GetScale();             void SetScale(float value);
int GetUseangledef();         void SetUseangledef(int value);
QString GetLibLang();         void SetLibLang(const QString& value);
QString GetInidir();          void SetInidir(const QString& value);
QString GetCtrlLoader();      void SetCtrlLoader(const QString& value);
QString GetCmddia();          void SetCmddia(const QString& value);
QString GetLastUserSAP();     void SetLastUserSAP(const QString& value);
int GetLastServerSAP();       void SetLastServerSAP(int value);
bool GetUseStartPage();       void SetUseStartPage(bool value);
bool GetPBLBLNFORCEEMPTY();   void SetPBLBLNFORCEEMPTY(bool value);   void ClearPBLBLNFORCEEMPTY();
bool GetPBLBLNFORCEVX();      void SetPBLBLNFORCEVX(bool value);      void ClearPBLBLNFORCEVX();

bool IsAccessDialect();       // Database is exactly "MDB"
QString GetVersionTag();      // "RI2022DE0"

// The conversions of the typed accessors.
int SettingToInt(const QString& text);       // leading decimal digits after blanks and a sign; 0 when none
float SettingToFloat(const QString& text);   // the leading decimal number; 0 when none
