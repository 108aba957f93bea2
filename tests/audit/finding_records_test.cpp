// The records the rule check files beside its lines, for hosts that report
// them in other forms: the objects of each finding by handle, its place, the
// severity it was filed under, and the end of the run.
#include <QFile>
#include <vector>

#include "platform/host/CheckReport.h"
#include "src/model/DrawingNames.h"
#include "tests/audit/RuleCheckFixture.h"

namespace {

// The application name is held as a QString so it can be passed to texts() without conversion.
const QString kVx = vx::app::kVx;

// The fixture is itself the check listener. Each finding and each run end arrives as a call and is
// stored in arrival order for the tests to inspect.
class FindingRecords : public RuleCheckFixture, public host::CheckListener {
protected:
    void SetUp() override
    {
        RuleCheckFixture::SetUp();
        // The listener is set after the base SetUp has created the host, and TearDown clears it
        // before the base closes the documents.
        host::SetCheckListener(this);
    }
    void TearDown() override
    {
        host::SetCheckListener(nullptr);
        RuleCheckFixture::TearDown();
    }
    void finding(const host::CheckFinding& record) override { records.push_back(record); }
    void checkEnded(const host::CheckOutcome& outcome) override { outcomes.push_back(outcome); }

    static QString hex(const OdDbObjectId& id) { return id.handle().ascii(); }
    // This returns one handle list per record, in the order the records arrived.
    QList<QStringList> handlesOfRecords() const
    {
        QList<QStringList> handles;
        for (const host::CheckFinding& record : records)
            handles << record.handles;
        return handles;
    }

    std::vector<host::CheckFinding> records;
    std::vector<host::CheckOutcome> outcomes;
};

TEST_F(FindingRecords, LocatedFindingNamesItsReferenceAndExactPlace)
{
    onlyRule("CCRegraBrnSemAttNum", QStringLiteral("ERRO"));
    const OdDbObjectId terminal = build->defineBlock(QStringLiteral("BORNE1"), {QStringLiteral("REGUA")});
    const OdDbObjectId onPage = build->insert(terminal, 120.7, 45.2, {}, {texts(kVx, {"T\fIEC"})}, QStringLiteral("1$12$FORCA"));
    const OdDbObjectId loose = build->insert(terminal, -0.7, 3.9, {}, {texts(kVx, {"T\fIEC"})}, QStringLiteral("SEMPAGINA"));

    const QStringList lines = findings(check().output);
    ASSERT_EQ(records.size(), 2u);
    const struct {
        OdDbObjectId id;
        QString location, page;
        double x, y;
    } expected[] = {{onPage, QStringLiteral("Control"), QStringLiteral("12"), 120.7, 45.2},
                    {loose, QString(), QString(), -0.7, 3.9}};
    for (size_t i = 0; i < records.size(); ++i) {
        const host::CheckFinding& record = records[i];
        EXPECT_EQ(record.code, 1001);
        EXPECT_EQ(record.key, QStringLiteral("PBLSTRREGRABRNSEMATTNUM"));
        EXPECT_TRUE(record.error);
        // Record i carries the same text as the i-th printed finding line.
        EXPECT_EQ(record.text, lines.value(int(i)));
        EXPECT_EQ(record.handles, QStringList{hex(expected[i].id)});
        ASSERT_TRUE(record.place.has_value());
        EXPECT_EQ(record.place->location, expected[i].location);
        EXPECT_EQ(record.place->page, expected[i].page);
        EXPECT_DOUBLE_EQ(record.place->x, expected[i].x);
        EXPECT_DOUBLE_EQ(record.place->y, expected[i].y);
    }
}

TEST_F(FindingRecords, RepeatedValuesNameEveryObjectSharingThem)
{
    const OdDbObjectId terminal = build->defineBlock(QStringLiteral("BORNE"), {QStringLiteral("NUMERO")});
    const auto marks = QList<OdDbTypedValues>{texts(kVx, {"T\fIEC"})};
    const OdDbObjectId t1 = build->insert(terminal, 0, 0, {{"NUMERO", "7"}, {"REGUA", "X1"}}, marks);
    const OdDbObjectId t2 = build->insert(terminal, 10, 0, {{"NUMERO", "7"}, {"REGUA", "X1"}}, marks);
    const OdDbObjectId t3 = build->insert(terminal, 20, 0, {{"NUMERO", "7"}, {"REGUA", "X1"}}, marks);
    onlyRule("CCRegraBrnNumDupli");
    check();
    // Each duplicate lists the later terminal first, then the earlier ones sharing its value: t2
    // names t1, and t3 names t1 and t2.
    EXPECT_EQ(handlesOfRecords(), (QList<QStringList>{{hex(t2), hex(t1)}, {hex(t3), hex(t1), hex(t2)}}));

    records.clear();
    const OdDbObjectId component = build->defineBlock(QStringLiteral("K"));
    const OdDbObjectId k1 = build->insert(component, 0, 50, {{"TAG", "K1"}}, {texts(kVx, {"K1\fIEC"})});
    const OdDbObjectId k2 = build->insert(component, 20, 50, {{"TAG", "K1"}}, {texts(kVx, {"K1\fIEC"})});
    // The first onlyRule call set this rule to be ignored. Naming it with a severity here switches
    // it back on.
    onlyRule("CCRegraCompRelDupl", QStringLiteral("ERRO"));   // the rule before left it ignored
    check();
    EXPECT_EQ(handlesOfRecords(), (QList<QStringList>{{hex(k2), hex(k1)}}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].place.has_value()) << "a finding that names a value has no place";
}

TEST_F(FindingRecords, EachOverlapNamesThePair)
{
    onlyRule("CCRegraCompOverlay");
    const OdDbObjectId box = build->defineBlock(QStringLiteral("K"), {}, 10, 10);
    const auto marks = QList<OdDbTypedValues>{texts(kVx, {"K1\fIEC"})};
    const OdDbObjectId a = build->insert(box, 100, 100, {}, marks, QStringLiteral("A"));
    const OdDbObjectId b = build->insert(box, 102, 102, {}, marks, QStringLiteral("A"));
    const OdDbObjectId c = build->insert(box, 101, 101, {}, marks, QStringLiteral("A"));
    check();
    // Each overlapping pair gives one record: b with a, c with a, and c with b. The first handle
    // is always the later-inserted object.
    EXPECT_EQ(handlesOfRecords(), (QList<QStringList>{{hex(b), hex(a)}, {hex(c), hex(a)}, {hex(c), hex(b)}}));
    for (const host::CheckFinding& record : records) {
        ASSERT_TRUE(record.place.has_value());
        // The place is that of the first-named object, so a record whose place has x 102 names b,
        // and any other names c at 101.
        EXPECT_EQ(record.handles.first(), hex(record.place->x == 102 ? b : c));
    }
}

TEST_F(FindingRecords, WiresCablesAndComponentsAreNamedByTheirObject)
{
    // The wire is a polyline, the cable is an entry in the cables dictionary, and the component is
    // a block reference. Each kind is reported by its own object's handle.
    const OdDbObjectId wire = build->polyline({texts(vx::app::kVxWire, {"W9\fIEC", "x", "1\fW-101"})});
    const OdDbObjectId cable =
        build->dictionaryEntry(vx::dictionary::kCables, QStringLiteral("1"), {texts(vx::app::kVxCabo, {"C9\fIEC", "more"})});
    const OdDbObjectId component = build->defineBlock(QStringLiteral("K"));
    const OdDbObjectId missing = build->insert(component, 10, 0, {{"TAG", "-K9"}}, {texts(kVx, {"K9\fIEC"})});
    const struct {
        const char* rule;
        OdDbObjectId about;
    } cases[] = {
        {"CCRegraDBWireNotFound", wire},
        {"CCRegraDBCableNotFound", cable},
        {"CCRegraCompExcluidoBD", missing},
    };
    for (const auto& c : cases) {
        records.clear();
        onlyRule(c.rule, QStringLiteral("ERRO"));
        check();
        ASSERT_EQ(records.size(), 1u) << c.rule;
        EXPECT_EQ(records[0].handles, QStringList{hex(c.about)}) << c.rule;
        // The record's key is the variable key the rule table holds for that rule class.
        EXPECT_EQ(records[0].key, FindRuleDefinition(QString::fromLatin1(c.rule))->key) << c.rule;
        EXPECT_FALSE(records[0].place.has_value()) << c.rule;
    }
}

TEST_F(FindingRecords, FiledAsTheRunFilesTheLinesAndEachRunEndsOnce)
{
    // One terminal without number (1001), one object with an empty relation (1000).
    const OdDbObjectId terminal = build->defineBlock(QStringLiteral("BORNE"));
    build->insert(terminal, 0, 0, {{"REGUA", "X1"}}, {texts(kVx, {"K1\fIEC"})});
    const OdDbObjectId component = build->defineBlock(QStringLiteral("K"));
    build->insert(component, 50, 0, {{"TAG", ""}}, {texts(kVx, {"K1\fIEC"})});
    // Only the relation rule is raised to error; the terminal rule keeps its setting and is filed
    // as a warning.
    host::SetVariable(QStringLiteral("PBLSTRREGRASEMRELACAO"), QStringLiteral("ERRO"));

    const QStringList lines = findings(check().output);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(QStringList({records[0].text, records[1].text}), lines);
    EXPECT_EQ(std::make_pair(records[0].code, records[0].error), std::make_pair(1000, true));
    // Records come in the order of the printed lines, so the relation finding (1000) comes before
    // the terminal finding (1001).
    EXPECT_EQ(std::make_pair(records[1].code, records[1].error), std::make_pair(1001, false));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].cancelled);
    EXPECT_TRUE(outcomes[0].databaseReachable);

    records.clear();
    // With both rules ignored, no finding is filed, but the run still ends, adding a second
    // outcome.
    host::SetVariable(QStringLiteral("PBLSTRREGRASEMRELACAO"), QStringLiteral("IGNORAR"));
    host::SetVariable(QStringLiteral("PBLSTRREGRABRNSEMATTNUM"), QStringLiteral("IGNORAR"));
    check();
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(FindingRecords, AnUnreachableDatabaseIsARecordAndTheRunSaysSo)
{
    const OdDbObjectId terminal = build->defineBlock(QStringLiteral("BORNE"));
    build->insert(terminal, 0, 0, {{"REGUA", "X1"}}, {texts(kVx, {"K1\fIEC"})});
    // The cached connection is dropped and the catalogue file removed, so the run's first lookup
    // fails.
    CDBConnection::DestroyInstance();
    QFile::remove(folder.path() + QStringLiteral("/cat.db"));

    const QStringList printed = check().output.split(u'\n');
    ASSERT_FALSE(records.empty());
    const host::CheckFinding& database = records.front();
    // The database record has code 0, an empty key, no handles and no place. Only its text ties it
    // to the printed output.
    EXPECT_EQ(database.code, 0);
    EXPECT_TRUE(database.key.isEmpty());
    EXPECT_TRUE(database.error);
    EXPECT_TRUE(database.handles.isEmpty());
    EXPECT_FALSE(database.place.has_value());
    EXPECT_TRUE(printed.contains(database.text)) << database.text.toStdString();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].databaseReachable);
    EXPECT_FALSE(outcomes[0].cancelled);
}

}  // namespace
