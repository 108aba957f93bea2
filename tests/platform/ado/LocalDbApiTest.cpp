/*
 * Tests ado::HighestLocalDbVersion, which picks the highest valid version name. It also tests
 * ado::LocalDBStartInstance, which finds its library through the registry and loads it. The
 * registry is read from a text file in .reg format named by VX_REGISTRY. When no usable library is
 * registered, the call returns an error code instead of starting anything. The registry reader is
 * checked on its own for case-insensitive keys and value names, escapes in quoted strings, and
 * dword values.
 */
#include "platform/ado/LocalDbApi.h"
#include "platform/win/Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Opening bracket and key path only. Each write appends a version and "]" to form a full section
// header.
const char* const kKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft SQL Server Local DB\\Installed Versions";

void writeRegistry(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

TEST(LocalDbApi, HighestVersionName)
{
    EXPECT_EQ(ado::HighestLocalDbVersion({"11.0", "13.0", "12.0"}), QStringLiteral("13.0"));
    EXPECT_EQ(ado::HighestLocalDbVersion({"13.1", "13", "13.01"}), QStringLiteral("13.1"));   // 13.01 is not greater
    // Non-numeric names, three-part names, negative numbers and parts beyond the 32-bit range are
    // skipped, which leaves 2147483647.0.
    EXPECT_EQ(ado::HighestLocalDbVersion({"x", "1.2.3", "-1", "2147483648", "2147483647.0"}), QStringLiteral("2147483647.0"));
    // When no name is valid the result is an empty string.
    EXPECT_EQ(ado::HighestLocalDbVersion({"v12", ""}), QString());
}

// One sequence: the library, once loaded, stays for the process.
TEST(LocalDbApi, LoadsTheRegisteredLibraryOrAnswersWhyNot)
{
    QTemporaryDir folder;
    const QString registry = folder.path() + "/registry.reg";
    qputenv("VX_REGISTRY", registry.toUtf8());

    // VX_REGISTRY names a file that does not exist yet, so nothing is registered.
    EXPECT_EQ(ado::LocalDBStartInstance(u"MSSQLLocalDB", 0, nullptr, nullptr), ado::LOCALDB_ERROR_NOT_INSTALLED);

    // A dword where a path is expected gives one error code. A path that cannot be loaded gives
    // another.
    writeRegistry(registry, QByteArray(kKey) + "\\12.0]\n\"InstanceAPIPath\"=dword:00000001\n");
    EXPECT_EQ(static_cast<std::uint32_t>(ado::LocalDBStartInstance(u"MSSQLLocalDB", 0, nullptr, nullptr)), 0x8007000Du);

    writeRegistry(registry, QByteArray(kKey) + "\\12.0]\n\"InstanceAPIPath\"=\"" + folder.path().toUtf8() + "/none.so\"\n");
    EXPECT_EQ(static_cast<std::uint32_t>(ado::LocalDBStartInstance(u"MSSQLLocalDB", 0, nullptr, nullptr)), 0x8007007Eu);

    // Version 13.0 is the highest, so its library is loaded and the unloadable 11.0 path is never
    // tried. That library accepts only MSSQLLocalDB with flags 0.
    writeRegistry(registry, QByteArray(kKey) + "\\11.0]\n\"InstanceAPIPath\"=\"" + folder.path().toUtf8() + "/none.so\"\n"
                                + kKey + "\\13.0]\n\"InstanceAPIPath\"=\"" FAKE_LOCALDB_PATH "\"\n");
    EXPECT_EQ(ado::LocalDBStartInstance(u"MSSQLLocalDB", 0, nullptr, nullptr), 0);
    EXPECT_NE(ado::LocalDBStartInstance(u"Other", 0, nullptr, nullptr), 0);
    // The loaded library exports only LocalDBStartInstance, so the stop call returns an error
    // code.
    EXPECT_EQ(static_cast<std::uint32_t>(ado::LocalDBStopInstance(u"MSSQLLocalDB", 0, 0)), 0x8007007Fu);
    qunsetenv("VX_REGISTRY");
}

TEST(Registry, ReadsKeysValuesAndSubkeysIgnoringCase)
{
    QTemporaryDir folder;
    const QString registry = folder.path() + "/registry.reg";
    writeRegistry(registry,
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\B]\n\"Version\"=\"11.0.2100.60\"\n\"Count\"=dword:0000002a\n"
                  "\"Quoted\"=\"say \\\"hi\\\" C:\\\\x\"\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\A\\C\\D]\n");
    qputenv("VX_REGISTRY", registry.toUtf8());
    QStringList names;
    // C is listed even though only its subkey D has a section of its own. Key paths match in any
    // case.
    EXPECT_EQ(win::RegistrySubKeys(win::HKEY_LOCAL_MACHINE, "software\\a", names), win::ERROR_SUCCESS);
    EXPECT_EQ(names, (QStringList{"B", "C"}));
    EXPECT_TRUE(win::RegistryKeyExists(win::HKEY_LOCAL_MACHINE, "SOFTWARE\\A\\C"));
    EXPECT_FALSE(win::RegistryKeyExists(win::HKEY_CURRENT_USER, "SOFTWARE\\A"));
    QString text;
    EXPECT_EQ(win::RegistryReadText(win::HKEY_LOCAL_MACHINE, "SOFTWARE\\A\\B", "version", text), win::ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("11.0.2100.60"));
    EXPECT_EQ(win::RegistryReadText(win::HKEY_LOCAL_MACHINE, "SOFTWARE\\A\\B", "Quoted", text), win::ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("say \"hi\" C:\\x"));
    // Count is a dword, so reading it as text gives ERROR_INVALID_DATA, while RegistryReadValue
    // returns it as the number 42.
    EXPECT_EQ(win::RegistryReadText(win::HKEY_LOCAL_MACHINE, "SOFTWARE\\A\\B", "Count", text), win::ERROR_INVALID_DATA);
    win::RegistryValue value;
    EXPECT_EQ(win::RegistryReadValue(win::HKEY_LOCAL_MACHINE, "SOFTWARE\\A\\B", "Count", value), win::ERROR_SUCCESS);
    EXPECT_EQ(value.number, 42u);
    EXPECT_EQ(win::RegistryReadValue(win::HKEY_LOCAL_MACHINE, "SOFTWARE\\A\\B", "Nope", value), win::ERROR_FILE_NOT_FOUND);
    qunsetenv("VX_REGISTRY");
}
