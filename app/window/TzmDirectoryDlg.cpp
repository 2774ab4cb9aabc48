/*
 * Implements the folder list editor: the constructor splits the ';'-list into one row per folder,
 * Add and Delete edit the rows, and Paths joins the rows in their current order;
 * TzmDirectoryDlg::Execute builds one such window on its stored title and paths and copies the
 * result back only on OK.
 */
#include "app/window/TzmDirectoryDlg.h"

#include "app/FolderList.h"
#include "app/window/QtTranslatableNode.h"
#include "support/LanguageTables.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace nd {

std::optional<std::string> ChooseFolderInBrowser(const std::string& title, QWidget* parent)
{
    const QString folder = QFileDialog::getExistingDirectory(parent, QString::fromStdString(title));
    // getExistingDirectory returns an empty string on cancel, which becomes none here.
    if (folder.isEmpty())
        return std::nullopt;
    return folder.toStdString();
}

TfzmWDirectory::TfzmWDirectory(const std::string& title, const std::string& paths, QWidget* parent)
    : QDialog(parent)
    , title_(title)
{
    setObjectName("fzmWDirectory");
    setWindowTitle("Directories");
    // The default chooser opens the browser with this dialog as parent; callers may replace
    // ChooseFolder before exec().
    ChooseFolder = [this](const std::string& t) { return ChooseFolderInBrowser(t, this); };

    auto* group = new QGroupBox("List of directories: ", this);
    group->setObjectName("gbDirectories");
    list_ = new QListWidget(group);
    list_->setObjectName("lbDirectories");
    // InternalMove lets rows be dragged within this list only, which changes the order Paths()
    // joins.
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setToolTip("Drag a folder to change the order of the search");
    for (const std::string& folder : SplitFolderList(paths))
        list_->addItem(QString::fromStdString(folder));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(list_);

    auto* add = new QPushButton("Add ...", this);
    add->setObjectName("bAdd");
    auto* remove = new QPushButton("Delete", this);
    remove->setObjectName("bDelete");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("bOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("bCancel");
    QObject::connect(add, &QPushButton::clicked, this, [this] { AddFolder(); });
    QObject::connect(remove, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);
    resize(480, 300);
    TranslateWindow(*this, EngineLanguageIndex());
}

std::string TfzmWDirectory::Paths() const
{
    std::vector<std::string> folders;
    // Row 0 comes first, so dragging a folder to the top puts it first in the joined list.
    for (int row = 0; row < list_->count(); ++row)
        folders.push_back(list_->item(row)->text().toStdString());
    return JoinFolderList(folders);
}

void TfzmWDirectory::AddFolder()
{
    // A cleared ChooseFolder turns Add into a no-op.
    if (!ChooseFolder)
        return;
    // Both a cancel (none) and an empty answer add nothing.
    if (const auto folder = ChooseFolder(title_); folder && !folder->empty())
        list_->addItem(QString::fromStdString(*folder));
}

void TfzmWDirectory::DeleteSelected()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // The selection is copied first, because taking items changes the rows; takeItem detaches the
    // item and hands it to the caller, hence the delete.
    for (QListWidgetItem* item : selected)
        delete list_->takeItem(list_->row(item));
}

bool TzmDirectoryDlg::Execute(QWidget* parent)
{
    TfzmWDirectory window(titel_, paths_, parent);
    // On Cancel paths_ stays as it was.
    if (window.exec() != QDialog::Accepted)
        return false;
    paths_ = window.Paths();
    return true;
}

} // namespace nd
