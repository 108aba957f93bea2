#pragma once
// The question asked on loading when the master block's values have changed:
// update the pages' blocks now? Yes or No, and a box to remember the answer.
//
// Headless answers: "yes" or "no" (or the buttons' texts), "ok" for Yes,
// "cancel" to close it, and "remember=yes" / "remember=no" to set the box,
// joined by ";" ("remember=yes;no"). An answer that only sets the box means Yes.
#include <QDialog>
#include <QString>

class QCheckBox;

class CDlgAtualizaMestre : public QDialog {
public:
    explicit CDlgAtualizaMestre(QWidget* parent = nullptr);

    // How the dialog ended: 0 Yes with the box ticked, 1 No with the box ticked,
    // 2 Yes with the box clear, 3 No with the box clear; -1 closed otherwise.
    int EndCode() const;

    // Applies one headless answer; false when it fits nothing here.
    bool ApplyAnswer(const QString& answer);

private:
    void choose(bool yes);

    QCheckBox* remember_;     // control 236
    QString yesText_, noText_;
    bool yes_ = true;
};
