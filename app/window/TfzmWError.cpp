/*
 * Builds the modal error dialog: a sign label and a fixed-size read-only memo side by side, with
 * the Ok button centred below; Ok accepts, so exec() ends with QDialog::Accepted.
 */
#include "app/window/TfzmWError.h"

#include "app/window/DialogLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nd {
namespace TfzmWErrorFile {

    constexpr int kMemoWidth = 360;
    constexpr int kMemoHeight = 120;
    const QColor kErrorColor(220, 0, 0);

} // namespace TfzmWErrorFile

using namespace TfzmWErrorFile;

TfzmWError::TfzmWError(const std::string& text, const std::string& title, QWidget* parent)
    : CentredDialog(parent)
{
    setObjectName(QStringLiteral("fzmWError"));
    setWindowTitle(DialogText(title));
    setModal(true);

    QLabel* sign = MakeDialogSign(QStringLiteral("!"), kErrorColor, this);
    sign->setObjectName(QStringLiteral("lSign"));
    text_ = new QPlainTextEdit(DialogText(text), this);
    text_->setObjectName(QStringLiteral("mText"));
    text_->setReadOnly(true);
    // The memo keeps 360 by 120 pixels whatever the text's length; longer text scrolls inside it.
    text_->setFixedSize(kMemoWidth, kMemoHeight);
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setObjectName(QStringLiteral("bOk"));
    ok_->setDefault(true);
    QObject::connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(sign);
    top->addWidget(text_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok_, 0, Qt::AlignHCenter);
    // The dialog takes its contents' size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Focus on Ok rather than the memo, so Enter or Space closes the dialog at once.
    ok_->setFocus();
}

} // namespace nd
