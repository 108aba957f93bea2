#pragma once
// CFxFunctionServices of one document: module functions become symbols of the
// document's interpreter; a call marshals the Lisp arguments into a resbuf chain
// (a fresh copy for every getArguments) and the handler's result back.
#include "platform/host/FxFunctionServices.h"
#include "platform/host/lisp/Value.h"

#include <QHash>
#include <optional>
#include <vector>

namespace host {

class CHostDocument;

class DocumentFunctionServices : public CFxFunctionServices {
public:
    explicit DocumentFunctionServices(CHostDocument& document);

    int defineFunction(const char16_t* name, FunctionHandler handler) override;
    int undefineFunction(const char16_t* name) override;
    resbuf* getArguments() override;
    void releaseChain(resbuf* chain) override;
    resbuf* newNode(int16_t type) override;
    int returnNil() override;
    int returnT() override;
    int returnNothing() override;
    int returnInteger(int32_t value) override;
    int returnText(const char16_t* text) override;
    int returnList(const resbuf* head) override;
    int vprint(const char16_t* format, va_list args) override;
    int invoke(const resbuf* call, resbuf** result) override;
    int evaluate(const char16_t* expression, resbuf** result) override;
    int getVariable(const char16_t* name, resbuf** value) override;
    int setVariable(const char16_t* name, const resbuf* value) override;
    int runCommandChain(const resbuf* inputs) override;

private:
    struct Call {
        lisp::Args arguments;
        std::optional<lisp::Value> result;  // empty: no value
    };
    lisp::Value callHandler(const QString& name, FunctionHandler handler, const lisp::Args& args);
    int setResult(lisp::Value value);

    CHostDocument& m_document;
    // What is defined now: a copy of an undefined function kept in a variable
    // must not reach a handler whose module may be gone.
    QHash<QString, FunctionHandler> m_defined;
    std::vector<Call> m_calls;  // innermost last: handlers may call back into Lisp
};

}  // namespace host
