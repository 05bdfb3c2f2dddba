// The open and save dialogs on the toolkit, over the host's files seen through the drive table.

#include <QFileDialog>

#include "forms/filedialogs.h"
#include "forms/qt/factory.h"
#include "win/drives.h"

namespace forms::qt {

namespace {

// "Text files|*.txt;*.pas|All|*.*" as the toolkit's name filters.
QStringList NameFilters(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ').replace("*.*", "*");
        filters << parts[i] + " (" + patterns + ")";
    }
    return filters;
}

}  // namespace

std::optional<std::string> RunFileDialog(const TFileDialogInfo& info) {
    EnsureApplication();
    QFileDialog dialog(nullptr, QString::fromStdString(info.Title));
    dialog.setObjectName(info.Save ? "SaveDialog" : "OpenDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(info.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode((info.Options & ofFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
    if ((info.Options & ofOverwritePrompt) == 0)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (const auto folder = win::ToHostPath(info.Folder))
        dialog.setDirectory(QString::fromStdString(*folder));
    const QStringList filters = NameFilters(info.Filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // An open dialog's name gets the default extension only when no file has it as typed:
    // ResolveDialogName decides that.
    if (info.Save && !info.DefaultExt.empty())
        dialog.setDefaultSuffix(QString::fromStdString(info.DefaultExt));
    // A pattern in the name box only narrows the list.
    if (info.FileName.find_first_of("*?") == std::string::npos)
        dialog.selectFile(QString::fromStdString(info.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return win::ToWindowsPath(dialog.selectedFiles().first().toStdString());
}

}  // namespace forms::qt
