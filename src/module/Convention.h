#pragma once
// The module's side of the calling convention: how a handler reads its
// arguments, hands back its result, prints, and reaches the interpreter.
// Everything goes through the function services of the active document.
#include <QString>
#include <QStringList>

#include "platform/host/FxFunctionServices.h"
#include "platform/host/resbuf.h"

class CFxDocument;
class OdDbDatabase;

// Function services of the active document; null when there is none.
CFxFunctionServices* ActiveFunctionServices();

// The drawing database of the active document; null without one.
OdDbDatabase* CurrentDatabase();

// ---- Arguments. Each fetches the argument chain and releases it before returning.

// True when the first argument exists and is RTSTR.
bool GetStringArg(QString& text);
// True when the first two arguments exist and both are RTSTR.
bool GetTwoStringArgs(QString& first, QString& second);
// Text of the node n steps from the head (n <= 0: the head); empty when the chain
// is shorter or the node is not RTSTR.
QString ArgStringAt(const resbuf* chain, int index);

// The arguments of the current call for a handler that reads them itself:
// fetched on construction, released on destruction (so on every path, once).
class HandlerArguments {
public:
    HandlerArguments();
    ~HandlerArguments();
    HandlerArguments(const HandlerArguments&) = delete;
    HandlerArguments& operator=(const HandlerArguments&) = delete;

    CFxFunctionServices* services() const { return m_services; }  // null without a document
    const resbuf* head() const { return m_head; }
    const resbuf* at(int index) const;           // null past the end
    int count() const;
    bool isType(int index, int16_t type) const;  // the node exists and has that type
    QString textAt(int index) const { return ArgStringAt(m_head, index); }

    // The invalid-argument path of a handler: prints "*Error*: Invalid Arguments
    // for <functionName>\n", sets nil, returns RTERROR (the chain goes with *this).
    int invalid(const QString& functionName) const;
    // The same path with a message of the handler's own, printed verbatim.
    int fail(const QString& message, int status = RTERROR) const;

private:
    CFxFunctionServices* m_services = nullptr;
    resbuf* m_head = nullptr;
};

// "*Error*: Invalid Arguments for <functionName>\n"
QString InvalidArgumentsMessage(const QString& functionName);

// ---- Results and output.

// Prints text on the command line exactly as given (never used as a format).
void PrintText(const QString& text);

// Empty sequence: nil. Otherwise a list of the texts in order. Returns RTNORM.
int ReturnStringList(const QStringList& texts);
// Sets the text as the call's result. Returns RTNORM.
int ReturnText(const QString& text);

// Builds a result chain node by node; the chain is released with the builder.
class ResultListBuilder {
public:
    ResultListBuilder() = default;
    ~ResultListBuilder();
    ResultListBuilder(const ResultListBuilder&) = delete;
    ResultListBuilder& operator=(const ResultListBuilder&) = delete;

    void beginList();                  // RTLB
    void endList();                    // RTLE
    void addText(const QString& text); // RTSTR holding a copy
    void addInteger(int32_t value);    // RTSHORT when it fits 16 bits, else RTLONG
    void addReal(double value);        // RTREAL
    void addNil();                     // RTNIL
    void addT();                       // RTT

    const resbuf* head() const { return m_head; }
    bool isEmpty() const { return m_head == nullptr; }
    // Sets the call's result: nil when nothing was added, else the list. Returns RTNORM.
    int returnResult();

private:
    void append(resbuf* node);
    resbuf* m_head = nullptr;
    resbuf* m_tail = nullptr;
};

// ---- Interpreter calls. Without an active document, or when anything throws,
// each yields its empty result (null, nothing, 0, false, empty text).

// Raw: the result chain belongs to the caller, who releases it with acutRelRb.
resbuf* InvokeFunction(const QString& name, const QStringList& arguments = {});
void InvokeFunctionVoid(const QString& name, const QStringList& arguments = {});
// RTSHORT (sign-extended) or RTLONG; anything else 0.
int InvokeFunctionInt(const QString& name, const QStringList& arguments = {});
// False when there is no result or its first node is RTNIL.
bool InvokeFunctionBool(const QString& name, const QStringList& arguments = {});
// The text of an RTSTR result, else empty.
QString InvokeFunctionString(const QString& name, const QStringList& arguments = {});

// Runs "(progn " + expression + " (princ))". False only when something threw.
bool EvaluateExpression(const QString& expression);

// ---- Interpreter variables. A null document means the active one.

// The variable's text (empty when its value is not RTSTR); defaultText when unset.
QString GetVariableText(const QString& name, const QString& defaultText = QString());
// False when unset or nil, true for any other value.
bool GetVariableFlag(const QString& name, CFxDocument* document = nullptr);
void SetVariableText(const QString& name, const QString& text, CFxDocument* document = nullptr);
