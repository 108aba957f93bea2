// A small module for the tests, going through the same entry points as the
// real one: it defines its functions in every open document at InitModule and
// in documents readied later, and takes them out again.
//   (echo ...)          the argument chain handed back as list (nil without arguments)
//   (echo-types ...)    the type codes of the argument chain, as a list
//   (echo-quiet)        sets no result
//   (echo-counts)       (live resbuf nodes, bad releases) seen inside the call, own chain released
#include "platform/host/FxFunctionServices.h"
#include "platform/host/FxSystemServices.h"
#include "platform/oda/OdRxModule.h"

namespace {

CFxFunctionServices* services() { return ACTIVE_DOCUMENT()->functionServices(); }

int echo()
{
    CFxFunctionServices* fs = services();
    resbuf* args = fs->getArguments();
    if (args)
        fs->returnList(args);
    else
        fs->returnNil();
    fs->releaseChain(args);
    return RTNORM;
}

int echoTypes()
{
    CFxFunctionServices* fs = services();
    resbuf* args = fs->getArguments();
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (resbuf* rb = args; rb; rb = rb->next) {
        *tail = fs->newNode(RTSHORT);
        (*tail)->resval.rint = rb->restype;
        tail = &(*tail)->next;
    }
    fs->releaseChain(args);
    head ? fs->returnList(head) : fs->returnNil();
    fs->releaseChain(head);
    return RTNORM;
}

int echoQuiet()
{
    services()->returnNothing();
    return RTNORM;
}

int echoCounts()
{
    CFxFunctionServices* fs = services();
    fs->releaseChain(fs->getArguments());
    resbuf* head = fs->newNode(RTLONG);
    head->resval.rlong = static_cast<int32_t>(resbufLiveCount() - 1);  // not counting this node
    head->next = fs->newNode(RTLONG);
    head->next->resval.rlong = static_cast<int32_t>(resbufBadReleaseCount());
    fs->returnList(head);
    fs->releaseChain(head);
    return RTNORM;
}

struct Function {
    const char16_t* name;
    FunctionHandler handler;
};
constexpr Function kFunctions[] = {
    {u"echo", echo}, {u"echo-types", echoTypes}, {u"echo-quiet", echoQuiet}, {u"echo-counts", echoCounts}};

class EchoModule : public OdRxModule, public CFxDocumentManagerReactor {
public:
    void addRef() override {}
    void release() override {}
    long numRefs() const override { return 0; }
    void* sysData() override { return nullptr; }
    QString moduleName() const override { return QStringLiteral("echo"); }
    void deleteModule() override;

    void InitModule() override
    {
        CFxDocumentManager* manager = GetFxSystemServices()->documentManager();
        manager->addReactor(this);
        for (uint16_t i = 0; i < manager->documentCount(); ++i)
            define(manager->documentAt(i));
    }
    void UninitModule() override
    {
        CFxDocumentManager* manager = GetFxSystemServices()->documentManager();
        for (uint16_t i = 0; i < manager->documentCount(); ++i)
            undefine(manager->documentAt(i));
        manager->removeReactor(this);
    }
    void DocumentFunctionsReady(CFxDocument* document) override { define(document); }
    void DocumentFunctionsClosing(CFxDocument* document) override { undefine(document); }

private:
    static void define(CFxDocument* document)
    {
        for (const Function& f : kFunctions)
            document->functionServices()->defineFunction(f.name, f.handler);
    }
    static void undefine(CFxDocument* document)
    {
        for (const Function& f : kFunctions)
            document->functionServices()->undefineFunction(f.name);
    }
};

EchoModule* theModule = nullptr;

void EchoModule::deleteModule()
{
    theModule = nullptr;
    delete this;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) OdRxModule* odrxCreateModuleObject(void** instanceSlot)
{
    if (!theModule) {
        theModule = new EchoModule;
        *instanceSlot = nullptr;
    }
    return theModule;
}

extern "C" __attribute__((visibility("default"))) void odrxGetAPIVersion(int& major, int& minor, int& majorBuild, int& minorBuild)
{
    major = 24;
    minor = 7;
    majorBuild = 0;
    minorBuild = 41703;
}
