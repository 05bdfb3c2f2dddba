// The open and save dialogs on the toolkit, over the host's files.

#include <dirent.h>
#include <sys/stat.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "forms/filedialogs.h"
#include "forms/qt/factory.h"
#include "forms/qt/text.h"
#include "win/drives.h"

namespace forms::qt {

namespace {

// "Text files|*.txt;*.pas|All|*.*" as the toolkit's name filters.
QStringList NameFilters(const std::string& filter) {
    QStringList parts = ToQt(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ').replace("*.*", "*");
        filters << parts[i] + " (" + patterns + ")";
    }
    return filters;
}

bool Exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

// The entry of a folder whose name the toolkit shows as shown, when exactly one does.
std::optional<std::string> EntryShownAs(const std::string& folder, const QString& shown) {
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> found;
    int count = 0;
    while (const dirent* entry = readdir(dir)) {
        if (QFile::decodeName(entry->d_name) != shown) continue;
        found = entry->d_name;
        ++count;
    }
    closedir(dir);
    if (count != 1) return std::nullopt;
    return found;
}

// The host path of a path the dialog gives. The toolkit decodes file names as UTF-8 and puts a
// replacement mark for each byte that is not; such a name is looked up in its folder to find
// the bytes it stands for. A name that no entry, or more than one, gives stays as encoded.
std::string HostBytes(const QString& path) {
    const QStringList parts = path.split('/');
    std::string host;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i == 0 && parts[i].isEmpty()) continue;  // the root
        const std::string encoded = QFile::encodeName(parts[i]).toStdString();
        std::string name = encoded;
        if (parts[i].contains(QChar::ReplacementCharacter) && !Exists(host + "/" + encoded)) {
            if (const auto entry = EntryShownAs(host, parts[i])) name = *entry;
        }
        host += (i == 0 ? "" : "/") + name;
    }
    return host;
}

// A file dialog that keeps the bytes of a chosen name the toolkit cannot decode. Its own checks
// (the file must exist, may be overwritten) look at the decoded name, which names no file, so
// such a name is checked here.
class FileDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    std::optional<std::string> Chosen() const {
        if (chosen_) return chosen_;
        if (selectedFiles().isEmpty()) return std::nullopt;
        return HostBytes(selectedFiles().first());
    }

  protected:
    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() == 1) {
            const std::string bytes = HostBytes(files.first());
            struct stat status {};
            if (bytes != QFile::encodeName(files.first()).toStdString() &&
                stat(bytes.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
                if (acceptMode() == AcceptSave && !testOption(DontConfirmOverwrite) &&
                    QMessageBox::warning(this, windowTitle(),
                                         tr("%1 already exists.\nDo you want to replace it?")
                                             .arg(QFileInfo(files.first()).fileName()),
                                         QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No) == QMessageBox::No)
                    return;
                chosen_ = bytes;
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

  private:
    std::optional<std::string> chosen_;
};

}  // namespace

std::optional<std::string> RunFileDialog(const TFileDialogInfo& info) {
    EnsureApplication();
    FileDialog dialog(nullptr, ToQt(info.Title));
    dialog.setObjectName(info.Save ? "SaveDialog" : "OpenDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(info.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode((info.Options & ofFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
    if ((info.Options & ofOverwritePrompt) == 0)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (const auto folder = win::ToHostPath(info.Folder))
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(*folder)));
    const QStringList filters = NameFilters(info.Filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // An open dialog's name gets the default extension only when no file has it as typed:
    // ResolveDialogName decides that.
    if (info.Save && !info.DefaultExt.empty()) dialog.setDefaultSuffix(ToQt(info.DefaultExt));
    // A pattern in the name box only narrows the list.
    if (info.FileName.find_first_of("*?") == std::string::npos)
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(info.FileName)));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Chosen();
}

}  // namespace forms::qt
