// The rule check run (vxBuild): what each rule reports and leaves alone on small
// drawings built in the test, the finding-line format, severities, the summary
// and cancelling.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "platform/host/FxMainWindow.h"
#include "src/model/DrawingNames.h"
#include "src/ui/CIProgress.h"
#include "tests/audit/RuleCheckFixture.h"

namespace {

// kVx is held as a QString so it can be passed to texts() without conversion.
const QString kVx = vx::app::kVx;
// T is the text a run answers when it files no error.
const QString T = QStringLiteral("T");

using RuleCheck = RuleCheckFixture;

// ---- Terminal rules

TEST_F(RuleCheck, FindingLineNamesGroupPageAndTruncatedPosition)
{
    onlyRule("CCRegraBrnSemAttNum");
    const OdDbObjectId terminal = build->defineBlock(QStringLiteral("BORNE1"), {QStringLiteral("REGUA")});
    // On layer "1$12$FORCA" the local part prints as Control and the page as 12. Positions are
    // truncated toward zero: 120.7 becomes 120 and 45.2 becomes 45, while -0.7 becomes 0 and 3.9
    // becomes 3.
    build->insert(terminal, 120.7, 45.2, {}, {texts(kVx, {"T\fIEC"})}, QStringLiteral("1$12$FORCA"));
    build->insert(terminal, -0.7, 3.9, {}, {texts(kVx, {"T\fIEC"})}, QStringLiteral("SEMPAGINA"));

    const host::Evaluation result = check();
    EXPECT_EQ(findings(result.output),
              (QStringList{located(1001, 219, QStringLiteral("Control"), QStringLiteral("12"), QStringLiteral("x= 120 y= 45")),
                           // Without "group$page$" the subject's position part is the whole subject.
                           located(1001, 219, QString(), QString(), QStringLiteral("##x= 0 y= 3"))}));
    // The first finding follows a single leading newline.
    EXPECT_TRUE(result.output.startsWith(u'\n' + findings(result.output).first()));
    EXPECT_EQ(result.value, T);   // warnings only
}

TEST_F(RuleCheck, TerminalRulesVisitOnlyModelSpaceReferencesOfBorneBlocks)
{
    struct Case {
        const char* rule;
        int code;
        int expected;
    };
    const OdDbObjectId terminal = build->defineBlock(QStringLiteral("BORNE_A"), {QStringLiteral("NUMERO")});
    const OdDbObjectId lowerCase = build->defineBlock(QStringLiteral("borne1"));
    const OdDbObjectId holder = build->defineBlock(QStringLiteral("HOLDER"));
    const auto marks = QList<OdDbTypedValues>{texts(kVx, {"T\fIEC"})};
    // Reported: no number (with marks), no strip (with marks), a blank number, a repeated number.
    build->insert(terminal, 0, 0, {{"REGUA", "X1"}}, marks);
    build->insert(terminal, 10, 0, {{"NUMERO", "   "}, {"STRIP", "X1"}}, marks);
    build->insert(terminal, 20, 0, {{"NUMBER", "1"}, {"REGUA", "X1"}}, marks);   // English tag in any setting
    build->insert(terminal, 30, 0, {{"NUMERO", "1"}, {"REGUA", "X2"}}, marks);
    build->insert(terminal, 40, 0, {{"numero", "1"}, {"REGUA", "X1"}});
    build->insert(terminal, 50, 0, {{"NUMERO", "01"}}, marks);
    // Left alone: no marks, a lower-case block name, paper space, inside another block.
    build->insert(terminal, 60, 0);
    build->insert(lowerCase, 70, 0, {}, marks);
    build->insert(terminal, 80, 0, {}, marks, QStringLiteral("0"), database->getPaperSpaceId());
    build->insert(terminal, 90, 0, {}, marks, QStringLiteral("0"), holder);

    const Case cases[] = {
        {"CCRegraBrnSemAttNum", 1001, 1},
        {"CCRegraBrnSemAttRegua", 1002, 1},   // "STRIP" counts in any setting
        {"CCRegraBrnAttVazio", 1003, 1},
        {"CCRegraBrnNumDupli", 1004, 2},   // the second and third "1"; the blank is not entered
    };
    for (const Case& c : cases) {
        // The null severity leaves this rule's own variable as it was; it is then set to AVISO
        // explicitly for each case.
        onlyRule(c.rule, QString());
        host::SetVariable(FindRuleDefinition(QLatin1String(c.rule))->key, QStringLiteral("AVISO"));
        const QStringList lines = findings(check().output);
        EXPECT_EQ(lines.size(), c.expected) << c.rule << "\n" << lines.join(u'\n').toStdString();
        for (const QString& finding : lines)
            EXPECT_TRUE(finding.contains(u'#' + QString::number(c.code) + u',')) << finding.toStdString();
    }
}

TEST_F(RuleCheck, DuplicateNumbersAreReportedForTheLaterTerminals)
{
    onlyRule("CCRegraBrnNumDupli");
    const OdDbObjectId terminal = build->defineBlock(QStringLiteral("BORNE"));
    // Three terminals are numbered 1 at x 1, 2 and 3. The first keeps the number, and the two
    // later ones are reported, in insertion order.
    for (int x : {1, 2, 3})
        build->insert(terminal, x, 0, {{"NUMERO", "1"}});
    const QStringList lines = findings(check().output);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("x= 2 y= 0")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("x= 3 y= 0")));
}

// ---- Relation rule

TEST_F(RuleCheck, ObjectsWithoutRelationAreReportedOnlyWithElectricalData)
{
    onlyRule("CCRegraSemRel");
    const OdDbObjectId component = build->defineBlock(QStringLiteral("K"), {QStringLiteral("TAG")});
    const OdDbObjectId control = build->defineBlock(QStringLiteral("BLK_CTR_PAGE"));
    // A relation of a single space counts as empty and is reported with message 215. The reference
    // with no relation gets message 216.
    build->insert(component, 1, 0, {{"ETIQUETA", " "}}, {texts(kVx, {"K1\fIEC"})});   // empty relation
    build->insert(component, 2, 0, {}, {texts(kVx, {"K1\fIEC"})});                     // no relation
    // K3 has a relation; the reference at x 4 has no marks; and BLK_CTR_PAGE is a control block.
    // None of the three is reported.
    build->insert(component, 3, 0, {{"TAG", "K3"}}, {texts(kVx, {"K1\fIEC"})});
    build->insert(component, 4, 0);                                                     // no RUR_VX
    build->insert(control, 5, 0, {}, {texts(kVx, {"K1\fIEC"})});
    const QStringList lines = findings(check().output);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(warningLine(1000, 215))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(warningLine(1000, 216))) << lines[1].toStdString();
}

// ---- Component rules

TEST_F(RuleCheck, DuplicateRelationsOfComponentsButNotOfContacts)
{
    onlyRule("CCRegraCompRelDupl");
    const OdDbObjectId component = build->defineBlock(QStringLiteral("K"));
    // NA-1 references share K7 just as the K references share K1, but only the K1 duplicate is
    // reported.
    const OdDbObjectId contact = build->defineBlock(QStringLiteral("NA-1"));
    for (int x : {0, 20}) {
        build->insert(component, x, 0, {{"TAG", "K1"}}, {texts(kVx, {"K1\fIEC"})});
        build->insert(contact, x, 50, {{"TAG", "K7"}}, {texts(kVx, {"K1\fIEC"})});
    }
    build->insert(component, 40, 0, {{"TAG", "K1"}});   // no RUR_VX: skipped
    // Two components share K1, which gives a single finding naming the value once.
    EXPECT_EQ(findings(check().output), QStringList{warningLine(1005, 223, QStringLiteral("K1"))});
}

TEST_F(RuleCheck, PercentSignsInDrawingTextsArePrintedAsThemselves)
{
    onlyRule("CCRegraCompRelDupl");
    const OdDbObjectId component = build->defineBlock(QStringLiteral("K"));
    for (int x : {0, 20})
        build->insert(component, x, 0, {{"TAG", "K%s%d%n"}}, {texts(kVx, {"K1\fIEC"})});
    const host::Evaluation result = check();
    EXPECT_EQ(findings(result.output), QStringList{warningLine(1005, 223, QStringLiteral("K%s%d%n"))});
}

TEST_F(RuleCheck, OverlappingComponentsOnTheSameLayer)
{
    onlyRule("CCRegraCompOverlay");
    const OdDbObjectId box = build->defineBlock(QStringLiteral("K"), {}, 10, 10);
    const OdDbObjectId wide = build->defineBlock(QStringLiteral("WIDE"), {}, 30, 2);
    const OdDbObjectId tall = build->defineBlock(QStringLiteral("TALL"), {}, 2, 30);
    const auto marks = QList<OdDbTypedValues>{texts(kVx, {"K1\fIEC"})};
    build->insert(box, 0, 0, {}, marks, QStringLiteral("A"));
    // The 10 by 10 box at (5,5) overlaps the one at (0,0). It is reported at its own position,
    // 5,5.
    build->insert(box, 5, 5, {}, marks, QStringLiteral("A"));        // overlaps the first
    build->insert(box, 5, 5, {}, marks, QStringLiteral("B"));        // same place, other layer
    build->insert(box, 100, 100, {}, marks, QStringLiteral("A"));
    build->insert(box, 102, 102, {}, marks, QStringLiteral("A"));    // overlaps the previous one...
    build->insert(box, 101, 101, {}, marks, QStringLiteral("A"));    // ...this one overlaps both
    // The 30 by 2 and 2 by 30 blocks cross at (214..216, 214..216), but neither has a corner
    // inside the other, so they are not reported.
    build->insert(wide, 200, 214, {}, marks, QStringLiteral("A"));   // a cross: no corner inside
    build->insert(tall, 214, 200, {}, marks, QStringLiteral("A"));
    build->insert(box, 300, 300, {}, {}, QStringLiteral("A"));       // no RUR_VX
    // Of the two boxes at (300,300), only this one has marks. An overlap with an unmarked
    // reference is not reported.
    build->insert(box, 300, 300, {}, marks, QStringLiteral("A"));
    const QStringList lines = findings(check().output);
    QStringList positions;
    for (const QString& finding : lines)
        positions << finding.section(QStringLiteral(" -> "), -1);
    EXPECT_EQ(positions, (QStringList{"##x= 5 y= 5", "##x= 102 y= 102", "##x= 101 y= 101", "##x= 101 y= 101"}))
        << positions.join(u'|').toStdString();
}

TEST_F(RuleCheck, ComponentsAndAccessoriesMissingFromTheCatalogue)
{
    const OdDbObjectId component = build->defineBlock(QStringLiteral("K"));
    const OdDbObjectId control = build->defineBlock(QStringLiteral("BLK_CTR_X"));
    build->insert(component, 0, 0, {{"TAG", "-K1"}}, {texts(kVx, {"K1\fIEC"})});
    build->insert(component, 10, 0, {{"TAG", "-K9"}}, {texts(kVx, {"K9\fIEC"})});
    build->insert(component, 20, 0, {{"TAG", "-K10"}}, {texts(kVx, {"K1"})});   // no separator: empty keys
    // This control block carries the unknown K9 identity but is not reported.
    build->insert(control, 30, 0, {}, {texts(kVx, {"K9\fIEC"})});
    build->insert(component, 40, 0, {{"TAG", "-K11"}},
                  {texts(kVx, {"K1\fIEC"}), texts(vx::app::kVincAditivo, {"IEC", "ACC1", "IEC", "ACC9"})});
    build->insert(component, 50, 0, {{"TAG", "-K12"}},
                  {texts(kVx, {"K1\fIEC"}), texts(vx::app::kVincAditivo, {"IEC", "ACC9"})});

    onlyRule("CCRegraCompExcluidoBD");
    // K9 is missing from the catalogue, and K10's identity lacks a separator. Both are reported
    // with their relation.
    EXPECT_EQ(findings(check().output), (QStringList{warningLine(1009, 227, QStringLiteral("-K9")),
                                                     warningLine(1009, 227, QStringLiteral("-K10"))}));
    onlyRule("CCRegraAcessExcluidoBD");
    host::SetVariable(QStringLiteral("PBLCONFREGRAACESSEXISTBD"), QString());
    EXPECT_EQ(findings(check().output), QStringList{warningLine(1101, 224, QStringLiteral("-K12"))});
}

TEST_F(RuleCheck, ManufacturersOfAccessoriesAgainstTheComponent)
{
    onlyRule("CCRegraFabriDiff");
    host::SetVariable(QStringLiteral("PBLSTRTPFABRICA"), QStringLiteral("A"));
    const OdDbObjectId component = build->defineBlock(QStringLiteral("K"));
    const auto identity = texts(kVx, {"K1\fIEC"});
    // K1's type-A manufacturer is ACME: ACC1 agrees, ACC2 differs; ACC3 has no type A.
    build->insert(component, 0, 0, {{"TAG", "-K1"}}, {identity, texts(vx::app::kVincAditivo, {"IEC", "ACC1"})});
    build->insert(component, 10, 0, {{"TAG", "-K2"}},
                  {identity, texts(vx::app::kVincAditivo, {"IEC", "ACC1", "IEC", "ACC2"})});
    build->insert(component, 20, 0, {{"TAG", ""}}, {identity, texts(vx::app::kVincAditivo, {"IEC", "ACC2"})});
    build->insert(component, 30, 0, {{"TAG", "-K4"}}, {identity, texts(vx::app::kVincAditivo, {"IEC", "ACC3"})});
    // K4's accessory ACC3 has no type-A manufacturer and is reported under message 231 with the
    // type. K5's accessory list holds only a standard, and gives nothing.
    build->insert(component, 40, 0, {{"TAG", "-K5"}}, {identity, texts(vx::app::kVincAditivo, {"IEC"})});
    EXPECT_EQ(findings(check().output),
              (QStringList{warningLine(1100, 230, QStringLiteral("-K2")),
                           warningLine(1100, 230, QStringLiteral("Contactor")),   // empty relation: menu text
                           warningLine(1100, 231, QStringLiteral("A"))}));
}

// ---- Wire and cable rules

TEST_F(RuleCheck, WiresMissingFromTheCatalogueOrLeftOutOfTheirList)
{
    const QString wire = vx::app::kVxWire;
    // A third item with no separator is printed whole. "1\fW-101" is printed as the part after the
    // form feed, W-101.
    build->polyline({texts(wire, {"W9\fIEC", "x", "whole name"})});
    build->polyline({texts(wire, {"W9\fIEC", "x", "1\fW-101"})});
    build->polyline({texts(wire, {"W1\fIEC", "x", "1\fW-102"})});
    build->polyline({texts(wire, {"W2\fIEC", "x", "1\fW-103"})});
    build->polyline({texts(wire, {"W2\fIEC", "x", "1\fW-104"})});
    build->polyline({texts(wire, {"W2\fNEMA", "x", "1\fW-105"})});
    build->polyline({texts(wire, {"W9\fIEC"})});   // item 2 missing: skipped

    onlyRule("CCRegraDBWireNotFound");
    EXPECT_EQ(findings(check().output), (QStringList{warningLine(1007, 226, QStringLiteral("whole name")),
                                                     warningLine(1007, 226, QStringLiteral("W-101"))}));
    onlyRule("CCRegraNImpFioLst");
    host::SetVariable(QStringLiteral("PBLCONFREGRANIMPFIOLST"), QString());
    const QStringList lines = findings(check().output);
    ASSERT_EQ(lines.size(), 1);   // one finding per key, whatever the standard
    // Only the label, code and first word of message 221 are compared, because the rest of the
    // line carries the wire key.
    EXPECT_TRUE(lines[0].startsWith(warningLine(2000, 221).section(u' ', 0, 1))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("W2"))) << lines[0].toStdString();
}

TEST_F(RuleCheck, CablesMissingFromTheCatalogueOrLeftOutOfTheirList)
{
    const QString cables = vx::dictionary::kCables;
    build->dictionaryEntry(cables, QStringLiteral("1"), {texts(vx::app::kVxCabo, {"C9\fIEC", "more"})});
    build->dictionaryEntry(cables, QStringLiteral("2"), {texts(vx::app::kVxCabo, {"C1\fIEC"})});
    build->dictionaryEntry(cables, QStringLiteral("3"), {texts(vx::app::kVx, {"a\fCB-7\fc"}),
                                                         texts(vx::app::kVxCabo, {"C2\fIEC"})});

    onlyRule("CCRegraDBCableNotFound");
    // The printed value for the unknown cable C9 is "IEC - Shielded". It is built from the
    // standard and the entry's further data, not from the key.
    EXPECT_EQ(findings(check().output), QStringList{warningLine(1008, 228, QStringLiteral("IEC - Shielded"))});
    onlyRule("CCRegraNImpCaboLst");
    host::SetVariable(QStringLiteral("PBLCONFREGRANIMPCABOLST"), QString());
    const QStringList lines = findings(check().output);
    ASSERT_EQ(lines.size(), 1);
    // A cable is named in this finding by the middle part of its kVx text, CB-7, followed by " -
    // ".
    EXPECT_TRUE(lines[0].contains(QStringLiteral("CB-7 - "))) << lines[0].toStdString();
}

TEST_F(RuleCheck, ManualConnectionsComparedWithTheCurrentOnes)
{
    onlyRule("CCRegraConexoesManuais");
    // getConexoesFio answers the manual list when its second argument is "T" and the current list
    // otherwise. SAME differs only in order and is not reported. MOVED differs in one coordinate
    // (3.0 against 3.5). GONE has no current connections. NONE has neither list.
    ASSERT_TRUE(host::Evaluate(QStringLiteral(
        "(defun getConexoesFio (n manual)"
        "  (cond ((= n \"SAME\") (if (= manual \"T\") '((\"A\" 1.0 2.0 3.0) (\"B\" 4 5 6)) '((\"B\" 4 5 6) (\"A\" 1.0 2.0 3.0))))"
        "        ((= n \"MOVED\") (if (= manual \"T\") '((\"A\" 1.0 2.0 3.0)) '((\"A\" 1.0 2.0 3.5))))"
        "        ((= n \"GONE\") (if (= manual \"T\") '((\"A\" 1.0 2.0 3.0)) nil))"
        "        (T nil)))")).ok());
    // The dictionary exists but is empty, so the rule finds nothing.
    build->namedDictionary(vx::dictionary::kManualWireConnections);
    EXPECT_TRUE(findings(check().output).isEmpty());   // an empty dictionary

    for (const char* name : {"SAME", "MOVED", "GONE", "NONE"})
        build->dictionaryEntry(vx::dictionary::kManualWireConnections, QString::fromLatin1(name), {});
    EXPECT_EQ(findings(check().output), (QStringList{warningLine(2050, 229, QStringLiteral("MOVED")),
                                                     warningLine(2050, 229, QStringLiteral("GONE"))}));
}

// ---- The run: severities, summary, result, cancel

class RunOutcome : public RuleCheckFixture {
protected:
    // One terminal without number (1001), one object with an empty relation (1000).
    void drawFindings()
    {
        const OdDbObjectId terminal = build->defineBlock(QStringLiteral("BORNE"));
        build->insert(terminal, 0, 0, {{"REGUA", "X1"}}, {texts(kVx, {"K1\fIEC"})});
        const OdDbObjectId component = build->defineBlock(QStringLiteral("K"));
        build->insert(component, 50, 0, {{"TAG", ""}}, {texts(kVx, {"K1\fIEC"})});
    }
    static QString countsSummary(int errors, int warnings)
    {
        QString text = UtilMessage(210);
        // The first %d takes the error count and the second the warning count. For example, (1, 1)
        // fills both with 1, and the result is wrapped in "\n\n" and "\n".
        text.replace(text.indexOf(QStringLiteral("%d")), 2, QString::number(errors));
        text.replace(text.indexOf(QStringLiteral("%d")), 2, QString::number(warnings));
        return QStringLiteral("\n\n") + text + u'\n';
    }
    // Presses the progress window's cancel button as soon as the run pumps events.
    static void cancelAtFirstProgress()
    {
        // A zero-time shot fires the first time events are processed, which is during the run's
        // first progress update. The click goes to the push button of each open progress window.
        QTimer::singleShot(0, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* progress = dynamic_cast<CIProgress*>(widget)) {
                    if (auto* cancel = progress->findChild<QPushButton*>())
                        cancel->click();
                }
            }
        });
    }
};

TEST_F(RunOutcome, CleanDrawingPrintsMessage209AndAnswersT)
{
    const host::Evaluation result = check();
    // A run with nothing found prints only message 209 between newlines.
    EXPECT_EQ(result.output, QStringLiteral("\n\n") + UtilMessage(209) + u'\n');
    EXPECT_EQ(result.value, T);
}

TEST_F(RunOutcome, WarningsOnlyAnswerT)
{
    drawFindings();
    const host::Evaluation result = check();
    EXPECT_EQ(findings(result.output).size(), 2);
    EXPECT_TRUE(result.output.endsWith(countsSummary(0, 2))) << result.output.toStdString();
    EXPECT_EQ(result.value, T);
}

TEST_F(RunOutcome, AnErrorFindingAnswersNil)
{
    drawFindings();
    host::SetVariable(QStringLiteral("PBLSTRREGRABRNSEMATTNUM"), QStringLiteral("ERRO"));
    const host::Evaluation result = check();
    // A layer without "group$page$" leaves Local empty and %pag replaced by nothing. The reference
    // at (0,0) ends with "##x= 0 y= 0".
    EXPECT_TRUE(findings(result.output).contains(line(UtilMessage(214), 1001, 219) + QStringLiteral(", Local:  -> ")
                                                 + UtilMessage(232).replace(QStringLiteral("%pag"), QString())
                                                 + QStringLiteral(" -> ##x= 0 y= 0")));
    EXPECT_TRUE(result.output.endsWith(countsSummary(1, 1))) << result.output.toStdString();
    EXPECT_EQ(result.value, QStringLiteral("nil"));
}

TEST_F(RunOutcome, NonTextSeverityFilesAsWarningAndIgnorarSilences)
{
    drawFindings();
    // An integer severity is neither ERRO nor IGNORAR, so the finding is still filed and counted
    // as a warning.
    host::SetVariable(QStringLiteral("PBLSTRREGRABRNSEMATTNUM"), 7);
    host::SetVariable(QStringLiteral("PBLSTRREGRASEMRELACAO"), QStringLiteral("IGNORAR"));
    const host::Evaluation result = check();
    EXPECT_EQ(findings(result.output), QStringList{warningLine(1001, 219) + QStringLiteral(", Local:  -> ")
                                                   + UtilMessage(232).replace(QStringLiteral("%pag"), QString())
                                                   + QStringLiteral(" -> ##x= 0 y= 0")});
    EXPECT_TRUE(result.output.endsWith(countsSummary(0, 1)));
    EXPECT_EQ(result.value, T);
}

// A cancelled check is never "no problems found": it says it was cancelled and answers nil.
TEST_F(RunOutcome, CancelBeforeAnyFindingSaysCancelledAndAnswersNil)
{
    const OdDbObjectId terminal = build->defineBlock(QStringLiteral("BORNE"));
    build->insert(terminal, 0, 0, {{"REGUA", "X1"}}, {texts(kVx, {"K1\fIEC"})});   // found by rule 4 only
    // Earlier events are taken so that only this run's events are checked below.
    GetFxMainWindow()->TakeEvents();
    cancelAtFirstProgress();
    const host::Evaluation result = check();
    // Nothing was found before the cancel, so the output is message 212 alone, with no summary.
    EXPECT_EQ(result.output, QStringLiteral("\n") + UtilMessage(212) + u'\n');
    EXPECT_FALSE(result.output.contains(UtilMessage(209)));
    EXPECT_EQ(result.value, QStringLiteral("nil"));
    EXPECT_TRUE(GetFxMainWindow()->TakeEvents().contains(QStringLiteral("check cancelled")));
}

TEST_F(RunOutcome, CancelAfterAFindingPrintsItsCountsThenCancelled)
{
    drawFindings();   // the empty relation is found by rule 1, which still runs
    cancelAtFirstProgress();
    const host::Evaluation result = check();
    EXPECT_EQ(findings(result.output).size(), 1);
    // The relation finding printed before the cancel is counted (0 errors, 1 warning) before
    // message 212.
    EXPECT_TRUE(result.output.endsWith(countsSummary(0, 1) + UtilMessage(212) + u'\n')) << result.output.toStdString();
    EXPECT_EQ(result.value, QStringLiteral("nil"));
}

// ---- Without the project database

// Whatever keeps the database away, the check says so once, runs the rules that
// need no database, and never turns the failed lookups into findings.
TEST_F(RunOutcome, AnUnreachableDatabaseIsOneErrorNotAFindingPerLookup)
{
    struct Case {
        const char* name;
        // Each case breaks the database in a different way, starting from the kept files.
        std::function<void(const QString& folder)> breakDatabase;
    };
    const Case cases[] = {
        {"no settings file", [](const QString& f) { QFile::remove(f + QStringLiteral("/OE/OEREG2022SP0.xml")); }},
        {"database file missing", [](const QString& f) { QFile::remove(f + QStringLiteral("/cat.db")); }},
        {"not a database", [](const QString& f) {
             QFile file(f + QStringLiteral("/cat.db"));
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write("just some text, no database at all\n");
         }},
        {"unknown kind", [](const QString& f) {
             QFile file(f + QStringLiteral("/OE/OEREG2022SP0.xml"));
             file.open(QIODevice::ReadOnly);
             // The Database entry's value is swapped from MDB to ACCESS; nothing else in the
             // settings changes.
             QByteArray text = file.readAll().replace("value=\"MDB\"", "value=\"ACCESS\"");
             file.close();
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write(text);
         }},
    };
    const OdDbObjectId component = build->defineBlock(QStringLiteral("K"));
    build->insert(component, 0, 0, {{"TAG", "-K9"}},
                  {texts(kVx, {"K9\fIEC"}), texts(vx::app::kVincAditivo, {"IEC", "ACC9"})}, QStringLiteral("1$12$FORCA"));
    build->polyline({texts(vx::app::kVxWire, {"W9\fIEC", "x", "1\fW-101"})});
    const OdDbObjectId terminal = build->defineBlock(QStringLiteral("BORNE"));
    build->insert(terminal, 0, 0, {{"REGUA", "X1"}}, {texts(kVx, {"K1\fIEC"})}, QStringLiteral("1$12$FORCA"));
    const QString databaseFinding = UtilMessage(214) + QStringLiteral(", ") + UtilMessage(271);
    const QString settings = folder.path() + QStringLiteral("/OE/OEREG2022SP0.xml");
    const QString catalogue = folder.path() + QStringLiteral("/cat.db");
    // The good settings and catalogue are kept beside the originals. Each case restores them after
    // destroying the connection, so one case's damage never carries into the next.
    ASSERT_TRUE(QFile::copy(settings, settings + QStringLiteral(".kept")) && QFile::copy(catalogue, catalogue + QStringLiteral(".kept")));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDBConnection::DestroyInstance();
        for (const QString& file : {settings, catalogue}) {
            QFile::remove(file);
            ASSERT_TRUE(QFile::copy(file + QStringLiteral(".kept"), file));
        }
        c.breakDatabase(folder.path());
        GetFxMainWindow()->TakeEvents();
        const host::Evaluation result = check();
        EXPECT_EQ(result.value, QStringLiteral("nil"));
        // However many lookups fail, the run shows one message box and prints the database finding
        // (message 214, ", ", message 271) once.
        EXPECT_EQ(result.output.count(QStringLiteral("[message box]")), 1) << result.output.toStdString();
        EXPECT_EQ(result.output.count(databaseFinding), 1) << result.output.toStdString();
        for (const char* code : {"#1007,", "#1008,", "#1009,", "#1100,", "#1101,", "#2000,", "#3000,"})
            EXPECT_FALSE(result.output.contains(QLatin1String(code))) << code << '\n' << result.output.toStdString();
        // The rules that need no database still run; a page group is named by its key.
        EXPECT_TRUE(findings(result.output).contains(
            located(1001, 219, QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("x= 0 y= 0"))))
            << result.output.toStdString();
        EXPECT_TRUE(GetFxMainWindow()->TakeEvents().contains(QStringLiteral("database unreachable")));
    }
}

}  // namespace
