#pragma once
// The rule checker of one vxBuild call: runs the fifteen rules in table order
// with a progress window and files each rule's findings as errors or warnings.
#include <QStringList>
#include <memory>
#include <vector>

#include "src/audit/CCRegra.h"
#include "src/audit/RunContext.h"

class CIProgress;

class CCVerificador {
public:
    CCVerificador();
    ~CCVerificador();
    CCVerificador(const CCVerificador&) = delete;
    CCVerificador& operator=(const CCVerificador&) = delete;

    // True when no rule reported an error and the user did not cancel.
    bool Run();
    void RunRule(CCRegra& rule);

    const QStringList& errors() const { return m_errors; }
    const QStringList& warnings() const { return m_warnings; }
    const std::vector<std::unique_ptr<CCRegra>>& rules() const { return m_rules; }

private:
    static bool databaseReachable();

    RunContext m_context;   // outlives the rules that refer to it
    QStringList m_errors;
    QStringList m_warnings;
    std::vector<std::unique_ptr<CCRegra>> m_rules;
    std::unique_ptr<CIProgress> m_progress;
};
