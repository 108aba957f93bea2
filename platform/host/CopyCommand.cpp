/*
 * Implements the COPY@ command and the prompts that ask the user for objects and points.
 * promptLine shows a dialog with one text field; when run headless, win::ExecDialog fills that
 * field from a given answer. PromptSelection reads the text as handles and PromptPoint reads it as
 * a point. CopyAtCommand takes the pick-first selection and gets the base and second points, from
 * its inputs or by prompting. It turns them into a displacement, and copyEntity clones and moves
 * each entity into the block that owns the original. An OdError thrown while copying ends the
 * command with RTERROR.
 */
#include "platform/host/CopyCommand.h"

#include "platform/host/CommandLine.h"
#include "platform/host/FxDocument.h"
#include "platform/host/HostCommands.h"
#include "platform/host/Selection.h"
#include "platform/host/resbuf.h"
#include "platform/oda/OdDbAttribute.h"
#include "platform/oda/OdDbBlockReference.h"
#include "platform/oda/OdDbBlockTableRecord.h"
#include "platform/oda/OdDbDatabase.h"
#include "platform/oda/OdDbEntity.h"
#include "platform/oda/OdError.h"
#include "platform/win/Dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace host {
namespace {

// Asks for one line of text; nothing when cancelled.
std::optional<QString> promptLine(const QString& prompt, const QString& fieldName)
{
    // The prompt is echoed to the command line before the dialog opens; the newline written after
    // the dialog closes ends that echoed line.
    WriteCommandLine(prompt);
    QDialog dialog;
    dialog.setWindowTitle(prompt.trimmed());
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(prompt.trimmed(), &dialog));
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(fieldName);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Headless, a bare answer is the text typed; "name=value" works as for any dialog.
    const QString prefix = fieldName + QLatin1Char('=');
    // With fieldName "point", the answer "point=1,2" and the bare answer "1,2" both put "1,2" into
    // the field.
    const int result = win::ExecDialog(dialog, [field, prefix](QDialog&, const QString& answer) {
        field->setText(answer.startsWith(prefix) ? answer.mid(prefix.size()) : answer);
        return true;
    });
    WriteCommandLine(QStringLiteral("\n"));
    // A rejected or cancelled dialog gives no text at all, which is not the same as an accepted
    // empty field.
    if (result != QDialog::Accepted)
        return std::nullopt;
    return field->text();
}

// Splits the text on commas and accepts two or three numbers; a missing z stays 0. So "3, 4" gives
// (3,4,0), while "1,2,3,4" or an empty text gives nothing.
std::optional<OdGePoint3d> parsePoint(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    double values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return OdGePoint3d{values[0], values[1], values[2]};
}

// A point input of a command: a list of two or three numbers.
std::optional<OdGePoint3d> pointInput(const QVariant& input)
{
    // Only a QVariantList counts as a point here; a string such as "1,2" is not parsed, so the
    // caller prompts instead.
    if (input.userType() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList items = input.toList();
    if (items.size() < 2 || items.size() > 3)
        return std::nullopt;
    double values[3] = {0, 0, 0};
    for (int i = 0; i < items.size(); ++i) {
        bool ok = false;
        values[i] = items[i].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return OdGePoint3d{values[0], values[1], values[2]};
}

// Copies the entity (and a reference's attributes) moved by the placement into
// the block that holds it; false when it cannot be moved.
bool copyEntity(const OdDbObjectId& id, const OdGePlacement& move)
{
    // An id that does not open as an entity is counted as not copied, not as an error.
    const auto entity = id.tryOpenObjectAs<OdDbEntity>();
    if (!entity)
        return false;
    OdDbEntityPtr copy = entity->clone();
    // The transform is checked before the copy is appended, so a copy that cannot be moved never
    // enters the block.
    if (!copy->transformBy(move))
        return false;
    // The copy goes into the same block table record that owns the original.
    auto owner = entity->ownerId().openObjectAs<OdDbBlockTableRecord>(OdDb::kForWrite);
    owner->appendOdDbEntity(copy);
    // For a block reference, each attribute is cloned, moved by the same placement and attached to
    // the copied reference; the transform result for attributes is not checked.
    if (const auto reference = entity.cast<OdDbBlockReference>()) {
        auto referenceCopy = copy.cast<OdDbBlockReference>();
        for (const OdDbObjectId& attributeId : reference->attributeIds()) {
            const auto attribute = attributeId.openObjectAs<OdDbAttribute>();
            OdDbEntityPtr attributeCopy = attribute->clone();
            attributeCopy->transformBy(move);
            referenceCopy->appendAttribute(attributeCopy.cast<OdDbAttribute>());
        }
    }
    return true;
}

}  // namespace

int CopyAtCommand(CFxDocument& document, const QVariantList& inputs)
{
    OdDbDatabase* database = document.database();
    if (!database) {
        WriteCommandLineError(QStringLiteral("COPY needs a drawing.\n"));
        return RTERROR;
    }
    OdDbObjectIdArray selection;
    // Invalid and erased ids from the pick-first set are dropped before any prompt is shown.
    for (const OdDbObjectId& id : PickFirstSelection(*database))
        if (id.isValid() && !id.isErased())
            selection.push_back(id);
    // An empty selection ends the command normally, without asking for any point.
    if (selection.empty()) {
        WriteCommandLine(QStringLiteral("Nothing selected.\n"));
        return RTNORM;
    }
    OdGePoint3d base, second;
    // inputs.value(0) gives an invalid QVariant when the input is missing, so pointInput returns
    // nothing and the user is prompted.
    if (const auto given = pointInput(inputs.value(0)))
        base = *given;
    else if (!PromptPoint(QStringLiteral("Specify base point: "), base))
        return RTCAN;
    if (const auto given = pointInput(inputs.value(1)))
        second = *given;
    else if (!PromptPoint(QStringLiteral("Specify second point: "), second))
        return RTCAN;

    OdGePlacement move;
    // Only a translation is built: base (1,1,0) and second point (4,5,0) give a move of (3,4,0).
    move.position = {second.x - base.x, second.y - base.y, second.z - base.z};
    int copied = 0;
    try {
        for (const OdDbObjectId& id : selection)
            copied += copyEntity(id, move);
    } catch (const OdError& error) {
        WriteCommandLineError(error.description() + QStringLiteral("\n"));
        return RTERROR;
    }
    // For example, "2 of 3 objects copied." when one entity could not be opened or moved.
    WriteCommandLine(QStringLiteral("%1 of %2 objects copied.\n").arg(copied).arg(selection.size()));
    return RTNORM;
}

// Handles may be separated by any run of blanks or commas. Each handle is kept once, in the order
// first named, so "2A, 2B 2A" gives two ids.
OdDbObjectIdArray PromptSelection(const OdDbDatabase& database, const QString& prompt)
{
    OdDbObjectIdArray selection;
    const std::optional<QString> answer = promptLine(prompt, QStringLiteral("handles"));
    if (!answer)
        return selection;
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    for (const QString& handle : answer->split(separators, Qt::SkipEmptyParts)) {
        const OdDbObjectId id = database.getOdDbObjectId(OdDbHandle(handle));
        if (id.isValid() && !id.isErased() && id.tryOpenObjectAs<OdDbEntity>() && std::find(selection.begin(), selection.end(), id) == selection.end())
            selection.push_back(id);
    }
    return selection;
}

// point is written only when the answer parses; on cancel or bad text it keeps its old value.
bool PromptPoint(const QString& prompt, OdGePoint3d& point)
{
    const std::optional<QString> answer = promptLine(prompt, QStringLiteral("point"));
    const std::optional<OdGePoint3d> parsed = answer ? parsePoint(*answer) : std::nullopt;
    if (parsed)
        point = *parsed;
    return parsed.has_value();
}

}  // namespace host
