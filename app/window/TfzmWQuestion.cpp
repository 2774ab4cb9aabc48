/*
 * Builds the question dialog; each of its three buttons ends it through done() with its own answer
 * code, so exec() returns kAnswerYes, kAnswerNo or kAnswerCancel directly for the caller to
 * compare.
 */
#include "app/window/TfzmWQuestion.h"

#include "app/window/DialogLook.h"
#include "support/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nd {
namespace TfzmWQuestionFile {

    constexpr int kTextWidth = 320;
    const QColor kQuestionColor(0, 0, 128);

} // namespace TfzmWQuestionFile

using namespace TfzmWQuestionFile;

TfzmWQuestion::TfzmWQuestion(const std::string& text, const std::string& title, QWidget* parent)
    : CentredDialog(parent)
{
    setObjectName(QStringLiteral("fzmWQuestion"));
    setWindowTitle(DialogText(title));
    setModal(true);

    QLabel* sign = MakeDialogSign(QStringLiteral("?"), kQuestionColor, this);
    sign->setObjectName(QStringLiteral("lSign"));
    // The question names files and components from outside: shown as plain text, never markup.
    text_ = new QLabel(DialogText(text), this);
    text_->setObjectName(QStringLiteral("lText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignCenter);
    text_->setMinimumWidth(kTextWidth);

    const auto makeButton = [this](const char* name, const char* caption, int answer) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromUtf8(name));
        // Auto-default is off on all three, so only Yes, made default below, answers Enter; a
        // focused No or Cancel would otherwise take it.
        button->setAutoDefault(false);
        // answer is captured by value because the lambda runs long after makeButton has returned.
        QObject::connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
        return button;
    };
    yes_ = makeButton("bYes", "&Yes", kAnswerYes);
    no_ = makeButton("bNo", "&No", kAnswerNo);
    cancel_ = makeButton("bCancel", "&Cancel", kAnswerCancel);
    yes_->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(sign);
    top->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : { yes_, no_, cancel_ })
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// QDialog::reject would end with QDialog::Rejected; sending Escape and the close box through
// done(kAnswerCancel) keeps every ending one of the three answers.
void TfzmWQuestion::reject() { done(kAnswerCancel); }

} // namespace nd
