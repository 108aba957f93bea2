/*
 * Holds the fixed table of rule definitions and finds a row by class name. The table is a
 * function-local static built on the first call, so every caller gets the same rows, and the
 * pointers returned by FindRuleDefinition stay valid for the life of the program. Each row's
 * create member is an instance of make that builds the named rule class from its row and the run
 * context.
 */
#include "src/audit/RuleTable.h"

#include "src/audit/Rules.h"

namespace {

template <class Rule>
std::unique_ptr<CCRegra> make(const RuleDefinition& definition, RunContext& context)
{
    return std::make_unique<Rule>(definition, context);
}

}  // namespace

const std::array<RuleDefinition, kRuleCount>& RuleTable()
{
    // Rows follow run order, not code order: for example, code 2000 (CCRegraNImpFioLst) runs
    // second, before code 1001. Only CCRegraSemRel and CCRegraFabriDiff have a second message
    // number.
    static const std::array<RuleDefinition, kRuleCount> table{{
        {"CCRegraSemRel", QStringLiteral("PBLSTRREGRASEMRELACAO"), 1000, 215, 216, make<CCRegraSemRel>, false},
        {"CCRegraNImpFioLst", QStringLiteral("PBLCONFREGRANIMPFIOLST"), 2000, 221, 0, make<CCRegraNImpFioLst>, true},
        {"CCRegraNImpCaboLst", QStringLiteral("PBLCONFREGRANIMPCABOLST"), 3000, 222, 0, make<CCRegraNImpCaboLst>, true},
        {"CCRegraBrnSemAttNum", QStringLiteral("PBLSTRREGRABRNSEMATTNUM"), 1001, 219, 0, make<CCRegraBrnSemAttNum>, false},
        {"CCRegraBrnSemAttRegua", QStringLiteral("PBLSTRREGRABRNSEMATTREGUA"), 1002, 220, 0, make<CCRegraBrnSemAttRegua>, false},
        {"CCRegraBrnAttVazio", QStringLiteral("PBLSTRREGRABRNNUMVAZIO"), 1003, 217, 0, make<CCRegraBrnAttVazio>, false},
        {"CCRegraBrnNumDupli", QStringLiteral("PBLSTRREGRABRNNUMDUPLI"), 1004, 218, 0, make<CCRegraBrnNumDupli>, false},
        {"CCRegraCompOverlay", QStringLiteral("PBLSTROVERLAP"), 1006, 225, 0, make<CCRegraCompOverlay>, false},
        {"CCRegraCompRelDupl", QStringLiteral("PBLSTRREGRACOMPRELDUPLI"), 1005, 223, 0, make<CCRegraCompRelDupl>, false},
        {"CCRegraAcessExcluidoBD", QStringLiteral("PBLCONFREGRAACESSEXISTBD"), 1101, 224, 0, make<CCRegraAcessExcluidoBD>, true},
        {"CCRegraCompExcluidoBD", QStringLiteral("PBLCONFREGRACOMPEXISTBD"), 1009, 227, 0, make<CCRegraCompExcluidoBD>, true},
        {"CCRegraDBWireNotFound", QStringLiteral("PBLDBWIRENOTFOUND"), 1007, 226, 0, make<CCRegraDBWireNotFound>, true},
        {"CCRegraDBCableNotFound", QStringLiteral("PBLDBCABLENOTFOUND"), 1008, 228, 0, make<CCRegraDBCableNotFound>, true},
        {"CCRegraFabriDiff", QStringLiteral("PBLSTRREGRAFABRIDIFF"), 1100, 230, 231, make<CCRegraFabriDiff>, true},
        {"CCRegraConexoesManuais", QStringLiteral("PBLCONEXAOMANUALFIO"), 2050, 229, 0, make<CCRegraConexoesManuais>, false},
    }};
    return table;
}

const RuleDefinition* FindRuleDefinition(const QString& className)
{
    for (const RuleDefinition& definition : RuleTable()) {
        // Names are compared exactly and case-sensitively, and the first row that matches is
        // returned.
        if (className == QLatin1String(definition.className))
            return &definition;
    }
    return nullptr;
}
