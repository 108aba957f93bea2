#pragma once
// The fifteen consistency rules, listed once: class, severity variable, code and
// finding messages, in the order the checker runs them.
#include <QString>
#include <array>
#include <memory>

class CCRegra;
class RunContext;

struct RuleDefinition {
    const char* className;
    QString key;              // interpreter variable holding the rule's severity
    int code;                 // shown in every finding line
    int message;              // catalogue number of the rule's (first) finding text
    int secondMessage;        // 0 when the rule has one finding text
    std::unique_ptr<CCRegra> (*create)(const RuleDefinition& definition, RunContext& context);
    bool needsDatabase;       // reads the project database: skipped when it cannot be reached
};

inline constexpr size_t kRuleCount = 15;

// Run order of the checker.
const std::array<RuleDefinition, kRuleCount>& RuleTable();
// The row of a rule class, by its name; null when there is none.
const RuleDefinition* FindRuleDefinition(const QString& className);
