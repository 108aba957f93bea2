// The built module as the host's loader sees it: its two entry points, the
// wrapper's lock count, and its 47 functions in every document.
#include <QSet>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/host/HostKernel.h"
#include "platform/oda/OdRxModule.h"

namespace {

// Every function the module must define. definedIn and allNames compare them in upper case.
const QStringList kFunctionNames = {
    "VX_FileDialog", "VX_BrowserDialog", "VX_msgbox", "VX_abrirarquivo", "UTIL_LOCALIZA_SEQUENCIAL",
    "util_findfile_mask", "util_find_dir", "util_mkdir", "util_rmdir", "util_unlink", "util_rename",
    "AlteraIdioma", "carregaMenu", "vxEntdel", "vxAssistenteConexao", "vxEditarConexao",
    "ordena_lista_descrit", "listaExportacao", "vxexportalayer", "vxGeraListasOrcamento", "bar", "step",
    "vxBlockFixer", "vxexportalayerdxf", "vxGetModularizacao", "vxCopiarEspecial", "apagaPontos", "vxaudit",
    "vxlimpabanco", "vxtraduzexp", "vxtraduzimp", "vxirparahandle", "vxalterafontes", "vxAlteraVersaoDwg",
    "vxBlkMestreVerificaCarga", "vxBlkMestreImportar", "vxBlkMestreExportar", "configuraNormas", "KYAbout",
    "KYOpenFile", "EntidadesAbertas", "vxExplodeBlockLayer", "separa", "vxchamalayer", "vxUpdateDWGVersion",
    "vxBuild", "vxFixBlocks"};

// The library is loaded once for the whole suite, and its two exported entry points are resolved
// there. PROGRAMDATA is set before CreateHost and dlopen, so the load finds no settings.
class LoadableModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // An empty common-data folder: no settings, so no service pack to apply.
        programData = new QTemporaryDir;
        qputenv("PROGRAMDATA", programData->path().toUtf8());
        host::CreateHost();
        // RTLD_NOW resolves every symbol at load, so a missing symbol fails here rather than in
        // the middle of a test.
        library = dlopen(VX_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        // A failed dlsym leaves the pointer null, and SetUp asserts on both pointers before each
        // test.
        create = reinterpret_cast<OdRxCreateModuleObjectFn>(dlsym(library, "odrxCreateModuleObject"));
        version = reinterpret_cast<OdRxGetAPIVersionFn>(dlsym(library, "odrxGetAPIVersion"));
    }
    static void TearDownTestSuite()
    {
        host::CloseAllDocuments();
        delete programData;
    }
    void SetUp() override
    {
        ASSERT_NE(create, nullptr);
        ASSERT_NE(version, nullptr);
        host::CloseAllDocuments();
    }

    // The module functions the document knows, by upper-case name.
    static QSet<QString> definedIn(CFxDocument* document)
    {
        GetFxSystemServices()->documentManager()->setActiveDocument(document);
        // atoms-family 1 lists the symbol names as strings. Upper-casing both sides and including
        // the quotes in the match makes the check case-insensitive, and stops a short name such as
        // "bar" from matching inside a longer name.
        const QString atoms = host::Evaluate("(atoms-family 1)").value.toUpper();
        QSet<QString> defined;
        for (const QString& name : kFunctionNames)
            if (atoms.contains("\"" + name.toUpper() + "\""))
                defined.insert(name.toUpper());
        return defined;
    }
    static QSet<QString> allNames()
    {
        QSet<QString> names;
        for (const QString& name : kFunctionNames)
            names.insert(name.toUpper());
        return names;
    }

    static inline QTemporaryDir* programData = nullptr;
    static inline void* library = nullptr;
    static inline OdRxCreateModuleObjectFn create = nullptr;
    static inline OdRxGetAPIVersionFn version = nullptr;
};

TEST_F(LoadableModuleTest, ApiVersion)
{
    // majorBuild starts at -1, so a call that never writes it fails the check against 0.
    int major = 0, minor = 0, majorBuild = -1, minorBuild = 0;
    version(major, minor, majorBuild, minorBuild);
    EXPECT_EQ(major, 24);
    EXPECT_EQ(minor, 7);
    EXPECT_EQ(majorBuild, 0);
    EXPECT_EQ(minorBuild, 41703);
}

TEST_F(LoadableModuleTest, OneModuleObjectWithAnAtomicLockCount)
{
    int handle = 0;
    // create takes the address of a slot: the pointer stored there becomes sysData, and the slot
    // is cleared to null.
    void* slot = &handle;
    OdRxModule* module = create(&slot);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(module->sysData(), &handle);
    void* secondSlot = nullptr;
    // A second create returns the same object until deleteModule.
    EXPECT_EQ(create(&secondSlot), module);
    EXPECT_TRUE(module->moduleName().endsWith("/RADirOrir_24.7_17.tx")) << module->moduleName().toStdString();

    // The lock count starts at 0, and each addRef is matched by a release.
    EXPECT_EQ(module->numRefs(), 0);
    module->addRef();
    module->addRef();
    EXPECT_EQ(module->numRefs(), 2);
    module->release();
    module->release();
    EXPECT_EQ(module->numRefs(), 0);

    // After deleteModule, create makes a fresh object whose sysData is the null taken from its own
    // slot.
    module->deleteModule();
    void* freshSlot = nullptr;
    OdRxModule* fresh = create(&freshSlot);
    EXPECT_EQ(fresh->sysData(), nullptr);
    fresh->deleteModule();
}

TEST_F(LoadableModuleTest, FunctionsInEveryDocumentWhileLoaded)
{
    CFxDocument* first = host::OpenDocument();
    CFxDocument* second = host::OpenDocument();
    void* slot = nullptr;
    OdRxModule* module = create(&slot);
    module->InitModule();

    EXPECT_EQ(definedIn(first), allNames());
    EXPECT_EQ(definedIn(second), allNames());
    CFxDocument* later = host::OpenDocument();
    // A document opened after InitModule gets all the names as well.
    EXPECT_EQ(definedIn(later), allNames());

    const host::Evaluation calls = host::Evaluate("(carregaMenu)");
    EXPECT_TRUE(calls.ok()) << calls.output.toStdString();
    // Both calls succeed and give an empty value.
    EXPECT_EQ(calls.value, "");
    const host::Evaluation about = host::Evaluate("(KYAbout)");
    EXPECT_TRUE(about.ok()) << about.output.toStdString();
    EXPECT_EQ(about.value, "");

    module->UninitModule();
    EXPECT_TRUE(definedIn(first).isEmpty());
    EXPECT_TRUE(definedIn(second).isEmpty());
    EXPECT_TRUE(definedIn(later).isEmpty());
    // After unload, even a newly opened document has none of the names.
    EXPECT_TRUE(definedIn(host::OpenDocument()).isEmpty());
    module->deleteModule();
}

}  // namespace
