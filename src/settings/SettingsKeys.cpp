// The typed accessor of every settings key.
#include "src/settings/Settings.h"

#include <QDir>
#include <limits>

#include "platform/win/Folders.h"
#include "src/settings/PasswordScramble.h"

// For "  -12abc", the blanks are skipped, the sign is read and "12" is taken, giving -12. The
// accumulator stops at 2^32, so a long digit run cannot overflow before the clamp. "99999999999"
// gives 2147483647, and "", "abc" and "-" give 0.
int SettingToInt(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        value = qMin<qint64>(value * 10 + (text.at(i).unicode() - u'0'), qint64(1) << 32);
    value = negative ? -value : value;
    return static_cast<int>(qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}

float SettingToFloat(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const int start = i;
    auto isDigit = [&](int at) { return at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9'); };
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    while (isDigit(i))
        ++i;
    if (i < text.size() && text.at(i) == QLatin1Char('.'))
        for (++i; isDigit(i);)
            ++i;
    // The exponent counts only when a digit follows the 'e' and its optional sign, so "3e+" reads
    // as 3.
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int exponent = i + 1;
        if (exponent < text.size() && (text.at(exponent) == QLatin1Char('+') || text.at(exponent) == QLatin1Char('-')))
            ++exponent;
        if (isDigit(exponent)) {
            for (i = exponent; isDigit(i);)
                ++i;
        }
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? static_cast<float>(value) : 0.0f;
}

namespace {

QString textOf(int value) { return QString::number(value); }
QString textOf(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
// "%f" writes six decimals, so 1.5 is stored as "1.500000".
QString textOf(float value) { return QString::asprintf("%f", static_cast<double>(value)); }

bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// A folder given relative (no leading separator, no drive) lies in the host
// program's folder, so that an installation that moves takes its settings along.
QString resolvedFolder(const QString& folder)
{
    // A leading separator, including the start of "\\server", or a colon in the second place such
    // as "C:\VX" makes the folder absolute, and it is returned as stored.
    const bool absolute = !folder.isEmpty()
        && (isSeparator(folder.front()) || (folder.size() > 1 && folder.at(1) == u':'));
    if (folder.isEmpty() || absolute)
        return folder;
    QString resolved = QDir::cleanPath(win::HostProgramFolder() + u'/' + win::ToNativePath(folder));
    // cleanPath drops a trailing separator, so one is put back when the stored folder ended with
    // one.
    if (isSeparator(folder.back()))
        resolved += u'/';
    return resolved;
}

}  // namespace

// Each macro defines the getter and setter of one key. The key's case does not matter, since the
// store matches keys without regard to case.
#define VX_TEXT_SETTING(Name, Key) \
    QString Get##Name() { return GetSetting(QStringLiteral(Key)); } \
    void Set##Name(const QString& value) { SetSetting(QStringLiteral(Key), value); }
#define VX_INT_SETTING(Name, Key) \
    int Get##Name() { return SettingToInt(GetSetting(QStringLiteral(Key))); } \
    void Set##Name(int value) { SetSetting(QStringLiteral(Key), textOf(value)); }
#define VX_REAL_SETTING(Name, Key) \
    float Get##Name() { return SettingToFloat(GetSetting(QStringLiteral(Key))); } \
    void Set##Name(float value) { SetSetting(QStringLiteral(Key), textOf(value)); }
#define VX_FLAG_SETTING(Name, Key) \
    bool Get##Name() { return GetSetting(QStringLiteral(Key)) == QLatin1String("1"); } \
    void Set##Name(bool value) { SetSetting(QStringLiteral(Key), textOf(value)); }

#define VX_FOLDER_SETTING(Name, Key) \
    QString Get##Name() { return resolvedFolder(GetSetting(QStringLiteral(Key))); } \
    void Set##Name(const QString& value) { SetSetting(QStringLiteral(Key), value); }

// IdiomaMenuSel has two pairs, an integer one and a raw-text one. The text form lets a caller tell
// an absent entry or "0" from an unknown value.
VX_FOLDER_SETTING(Location, "Location")
VX_TEXT_SETTING(Platform, "Platform")
VX_TEXT_SETTING(VersionSP, "VersionSP")
VX_TEXT_SETTING(VersionIN, "VersionIN")
VX_TEXT_SETTING(VersionVX, "VersionVX")
VX_FOLDER_SETTING(NetworkVX, "NetworkVX")
VX_INT_SETTING(PaletteSetState, "PaletteSetState")
VX_INT_SETTING(LockUpdPalette, "LockUpdPalette")
VX_TEXT_SETTING(DBName, "DBName")
VX_TEXT_SETTING(DBUser, "DBUser")
VX_TEXT_SETTING(DBServer, "DBServer")
VX_TEXT_SETTING(IPServerRede, "IPServerRede")
VX_TEXT_SETTING(PortaServerRede, "PortaServerRede")
VX_TEXT_SETTING(Database, "Database")
VX_INT_SETTING(Padraosubstfio, "padraosubstfio")
VX_INT_SETTING(Padraoinsfio, "padraoinsfio")
VX_INT_SETTING(RedefineState, "RedefineState")
VX_INT_SETTING(IdiomaMenuSel, "IdiomaMenuSel")
VX_TEXT_SETTING(IdiomaMenuSelText, "IdiomaMenuSel")
VX_INT_SETTING(StatePComp, "statePComp")
VX_INT_SETTING(StatePFios, "statePFios")
VX_INT_SETTING(StatePPags, "statePPags")
VX_INT_SETTING(StatePProj, "statePProj")
VX_TEXT_SETTING(CfgDefault, "cfgDefault")
VX_FLAG_SETTING(Usarcfgdefault, "usarcfgdefault")
VX_INT_SETTING(SizePLeft, "sizePLeft")
VX_INT_SETTING(SizePRight, "sizePRight")
VX_INT_SETTING(LastViewProj, "lastViewProj")
VX_REAL_SETTING(Angle, "angle")
VX_REAL_SETTING(Distance, "distance")
VX_REAL_SETTING(Scale, "scale")
VX_INT_SETTING(Useangledef, "useangledef")
VX_TEXT_SETTING(LibLang, "libLang")
VX_TEXT_SETTING(Inidir, "inidir")
VX_TEXT_SETTING(CtrlLoader, "CtrlLoader")
VX_TEXT_SETTING(Cmddia, "cmddia")
VX_TEXT_SETTING(LastUserSAP, "LastUserSAP")
VX_INT_SETTING(LastServerSAP, "LastServerSAP")
VX_FLAG_SETTING(UseStartPage, "UseStartPage")
VX_FLAG_SETTING(PBLBLNFORCEEMPTY, "PBLBLNFORCEEMPTY")
VX_FLAG_SETTING(PBLBLNFORCEVX, "PBLBLNFORCEVX")

void ClearPBLBLNFORCEEMPTY() { SetSetting(QStringLiteral("PBLBLNFORCEEMPTY"), QStringLiteral("0")); }
// A clear writes "0" rather than removing the entry, and the flag getter reads false for both.
void ClearPBLBLNFORCEVX() { SetSetting(QStringLiteral("PBLBLNFORCEVX"), QStringLiteral("0")); }

// The entry holds the scrambled form and the getter returns plain text. An absent entry gives the
// empty password.
QString GetDBPass() { return UnscramblePassword(GetSetting(QStringLiteral("DBPass"))); }
void SetDBPass(const QString& plainPassword) { SetSetting(QStringLiteral("DBPass"), ScramblePassword(plainPassword)); }

// Keys match without regard to case but values do not, so a stored "mdb" is not the Access
// dialect.
bool IsAccessDialect()
{
    return GetDatabase() == QLatin1String("MDB");
}

QString GetVersionTag()
{
    // A fixed text, never read from the settings file.
    return QStringLiteral("RI2022DE0");
}
