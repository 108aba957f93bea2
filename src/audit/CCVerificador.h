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

    // True when no rule reported an error, the project database could be reached
    // and the user did not cancel.
    bool Run();
    void RunRule(CCRegra& rule);

    // After Run: the user stopped the check before its last rule.
    bool Cancelled() const { return m_cancelled; }
    // After Run: the project database could not be reached, so the rules that
    // read it did not run.
    bool DatabaseUnreachable() const { return !m_databaseReachable; }

    const QStringList& errors() const { return m_errors; }
    const QStringList& warnings() const { return m_warnings; }
    const std::vector<std::unique_ptr<CCRegra>>& rules() const { return m_rules; }

private:
    // The error, printed and filed, that the rules reading the database did not run.
    void reportDatabaseRulesSkipped();

    RunContext m_context;   // outlives the rules that refer to it
    QStringList m_errors;
    QStringList m_warnings;
    std::vector<std::unique_ptr<CCRegra>> m_rules;
    std::unique_ptr<CIProgress> m_progress;
    bool m_cancelled = false;
    bool m_databaseReachable = true;
};
