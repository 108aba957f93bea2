/*
 * Builds the update question from message texts: two labels, the remember box and Yes and No
 * buttons, with Yes as the default. A button click records the choice and accepts the dialog; a
 * headless answer goes through ApplyAnswer instead. EndCode then folds the choice and the box into
 * one number.
 */
#include "src/maintenance/MasterBlockDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "src/settings/Messages.h"

CDlgAtualizaMestre::CDlgAtualizaMestre(QWidget* parent)
    : QDialog(parent), yesText_(UtilMessage(158)), noText_(UtilMessage(159))
{
    setWindowTitle(UtilMessage(157));
    auto* layout = new QVBoxLayout(this);
    auto* changed = new QLabel(UtilMessage(160), this);    // control 244
    changed->setObjectName(QStringLiteral("changed"));
    auto* question = new QLabel(UtilMessage(161), this);   // control 245
    question->setObjectName(QStringLiteral("question"));
    remember_ = new QCheckBox(UtilMessage(162), this);
    // This object name is also the only key ApplyAnswer accepts before "=".
    remember_->setObjectName(QStringLiteral("remember"));

    auto* yes = new QPushButton(yesText_, this);           // control 6
    yes->setObjectName(QStringLiteral("yes"));
    yes->setDefault(true);
    auto* no = new QPushButton(noText_, this);             // control 7
    no->setObjectName(QStringLiteral("no"));
    connect(yes, &QPushButton::clicked, this, [this] { choose(true); });
    connect(no, &QPushButton::clicked, this, [this] { choose(false); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addWidget(changed);
    layout->addWidget(question);
    layout->addWidget(remember_);
    layout->addLayout(buttons);
}

void CDlgAtualizaMestre::choose(bool yes)
{
    yes_ = yes;
    accept();
}

int CDlgAtualizaMestre::EndCode() const
{
    if (result() != QDialog::Accepted)
        return -1;
    // Box clear and No gives 2 + 1 = 3; box ticked and Yes gives 0 + 0 = 0.
    return (remember_->isChecked() ? 0 : 2) + (yes_ ? 0 : 1);
}

bool CDlgAtualizaMestre::ApplyAnswer(const QString& answer)
{
    auto is = [](const QString& word, const QString& text) { return word.compare(text, Qt::CaseInsensitive) == 0; };
    // Starts as Yes, so an answer that only sets the box means Yes.
    bool yes = true;
    const QStringList pieces = answer.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // An empty answer, or one made only of ";", has no pieces and is refused.
    if (pieces.isEmpty())
        return false;
    // Pieces apply in order, so "yes;no" ends as No. A piece that fits nothing refuses the answer,
    // though box settings made by earlier pieces stay: "remember=yes;maybe" ticks the box and
    // returns false.
    for (const QString& raw : pieces) {
        const QString piece = raw.trimmed();
        const int equals = piece.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            if (!is(piece.left(equals).trimmed(), remember_->objectName()))
                return false;
            const QString value = piece.mid(equals + 1).trimmed();
            if (is(value, QStringLiteral("yes")) || is(value, QStringLiteral("1")))
                remember_->setChecked(true);
            else if (is(value, QStringLiteral("no")) || is(value, QStringLiteral("0")))
                remember_->setChecked(false);
            else
                return false;
        } else if (is(piece, QStringLiteral("yes")) || is(piece, yesText_)) {
            yes = true;
        } else if (is(piece, QStringLiteral("no")) || is(piece, noText_)) {
            yes = false;
        } else {
            return false;
        }
    }
    // The choice is stored only once every piece has fitted.
    yes_ = yes;
    return true;   // the seam then accepts, ending the dialog with the choice made
}
