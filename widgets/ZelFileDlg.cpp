/*
 * Runs a file open or save dialog on Qt's own widgets, driven by Windows-style flags and filter
 * strings. The constructor sets up filters, folder and control names; DoModal runs the dialog,
 * during which accept takes the path from ChosenPath, checks it against the flags and stores it in
 * m_path. After an accepted run DoModal remembers the folder for later dialogs, and GetFileName
 * and GetFileExt read m_path. The remembered folder is shared by all these dialogs through
 * LastFolder.
 */
#include "widgets/ZelFileDlg.h"

#include "utilities/FileRoutines.h"
#include "utilities/MessageBoxes.h"
#include "platform/ModalDriver.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QStandardPaths>

namespace {

// The system's own texts of the file dialog.
const char* const kOpenTitle = "Aç";
const char* const kSaveTitle = "Farklı Kaydet";
const char* const kReplaceQuestion = "%1 zaten var.\nDeğiştirmek istiyor musunuz?";
const char* const kNotFound = "%1\nDosya bulunamadı.\nDosya adını doğrulayıp yeniden deneyin.";

const char* const kFolderType = "Klasör";
const char* const kFileType = "Dosya";
const char* const kSuffixFileType = "%1 Dosyası";
const char* const kBytes = "%1 bayt";

// The folder the last file was chosen in, for the next dialog of this run.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

bool IsInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // canonicalPath resolves links and gives an empty string for a path that does not exist, which
    // counts as not inside. The added slash keeps /opt/app2 from matching /opt/app.
    const QString p = QDir(path).canonicalPath();
    const QString f = QDir(folder).canonicalPath();
    return !p.isEmpty() && !f.isEmpty() && (p == f || p.startsWith(f + '/'));
}

// The list's size, type and date columns in the program's language: Qt's catalogue has no
// word for a folder, and the file model writes sizes and dates by the system's locale.
class CFileListTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Columns 1 to 3 of the file model are size, type and date; the name column and other
        // roles pass through unchanged.
        if (!files || role != Qt::DisplayRole || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        // The file model understands only its own indexes, so the proxy's index is mapped before
        // use.
        const QModelIndex source = mapToSource(index);
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        if (index.column() == 3)
            return turkish.toString(files->lastModified(source), QLocale::ShortFormat);
        const QFileInfo info = files->fileInfo(source);
        if (index.column() == 1) {
            if (info.isDir())
                return QString();
            const qint64 bytes = files->size(source);
            // 500 becomes "500 bayt", while 1536 is divided by 1024 and written with a Turkish
            // decimal comma as 1,5 and its unit.
            return bytes < 1024 ? QString::fromUtf8(kBytes).arg(bytes)
                                : turkish.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
        }
        if (info.isDir())
            return QString::fromUtf8(kFolderType);
        if (info.suffix().isEmpty())
            return QString::fromUtf8(kFileType);
        return QString::fromUtf8(kSuffixFileType).arg(info.suffix());
    }
};

} // namespace

QString CZelFileDlg::StartFolder()
{
    // The remembered folder may have been removed since, so it is used only while it still exists.
    if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir())
        return LastFolder();
    // The working folder, unless it is the program's own: the user's files are not there.
    const QString current = QDir::currentPath();
    if (!IsInside(current, QString::fromStdString(GetProgramFolder())))
        return current;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void CZelFileDlg::ForgetLastFolder()
{
    LastFolder().clear();
}

CZelFileDlg::CZelFileDlg(bool open, const std::string& defaultExt, const std::string& fileName,
                         unsigned flags, const std::string& filter, QWidget* parent)
    : QFileDialog(parent), m_open(open), m_flags(flags), m_defaultExt(defaultExt)
{
    // Qt's own dialog, so that it looks alike everywhere and the modal driver can run it.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // accept asks the overwrite question itself, and only when OFN_OVERWRITEPROMPT is set.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open && (flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setWindowTitle(QString::fromUtf8(open ? kOpenTitle : kSaveTitle));
    const QStringList filters = NameFilters(filter);
    if (!filters.isEmpty())
        setNameFilters(filters);
    // A name typed without an extension gets it in lower case: the program knows its own
    // project, picture and block files by their exact lower-case extension (the open
    // dialog's preview, dropped files), and this file system tells cases apart.
    if (!defaultExt.empty())
        setDefaultSuffix(QString::fromStdString(defaultExt).toLower());
    setProxyModel(new CFileListTexts(this));
    setDirectory(StartFolder());
    if (!fileName.empty())
        selectFile(QString::fromStdString(fileName));
    // ChosenPath finds the name field by this numeric name; if Qt's field is not found here, it
    // falls back on the selected files.
    if (auto* name = findChild<QLineEdit*>("fileNameEdit"))
        name->setObjectName(QString::number(IDC_FILE_NAME));
    if (auto* type = findChild<QComboBox*>("fileTypeCombo"))
        type->setObjectName(QString::number(IDC_FILE_TYPE));
}

void CZelFileDlg::SetTitle(const std::string& title)
{
    setWindowTitle(QString::fromStdString(title));
}

void CZelFileDlg::SetInitialDir(const std::string& folder)
{
    setDirectory(QString::fromStdString(folder));
}

int CZelFileDlg::DoModal()
{
    // Cleared first, so that after a cancelled run GetFileName does not return the name from an
    // earlier one.
    m_path.clear();
    setResult(QDialog::Rejected);
    const int result = ModalDriver().RunModal(*this);
    if (result != IDOK)
        return IDCANCEL;
    // Remembered even with OFN_NOCHANGEDIR, which only keeps the process's working folder as it
    // was.
    LastFolder() = QFileInfo(QString::fromStdString(m_path)).absolutePath();
    if (!(m_flags & OFN_NOCHANGEDIR))
        QDir::setCurrent(QFileInfo(QString::fromStdString(m_path)).absolutePath());
    return IDOK;
}

std::string CZelFileDlg::GetFileName() const
{
    return QFileInfo(QString::fromStdString(m_path)).fileName().toStdString();
}

std::string CZelFileDlg::GetFileExt() const
{
    const std::string name = GetFileName();
    // The text after the last dot, case kept: "plan.v2.BMP" gives "BMP"; a name with no dot gives
    // an empty string.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

QSize CZelFileDlg::EnlargedSize(const QSize& standard)
{
    // Half as large again, in whole pixels: 641 x 400 becomes 961 x 600.
    return QSize(standard.width() + standard.width() / 2, standard.height() + standard.height() / 2);
}

QStringList CZelFileDlg::NameFilters(const std::string& filter)
{
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // Entries come in pairs of description and patterns. "Pictures|*.bmp;*.jpg||" gives "Pictures
    // (*.bmp *.jpg)"; the closing bars yield an empty pair, which ends the loop, and a last
    // description without patterns is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i];
        QString patterns = parts[i + 1].trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            break;
        patterns.replace(';', ' ');
        // Qt takes the patterns from the parentheses of the filter's text.
        if (description.contains('(' + patterns + ')'))
            filters << description;
        else
            filters << description + " (" + patterns + ')';
    }
    return filters;
}

QString CZelFileDlg::ChosenPath() const
{
    QString name;
    if (auto* edit = findChild<QLineEdit*>(QString::number(IDC_FILE_NAME)))
        name = edit->text().trimmed();
    if (name.isEmpty()) {
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : files.front();
    }
    QFileInfo info(name);
    QString path = info.isAbsolute() ? name : directory().absoluteFilePath(name);
    // With the default suffix bmp, "plan" becomes "plan.bmp", but "plan.v2" already has a suffix,
    // and a folder or existing file called plan is taken as typed.
    if (!QFileInfo(path).isDir() && QFileInfo(path).suffix().isEmpty() && !defaultSuffix().isEmpty() &&
        !QFileInfo::exists(path))
        path += '.' + defaultSuffix();
    return QDir::cleanPath(path);
}

void CZelFileDlg::accept()
{
    const QString path = ChosenPath();
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        // A folder: the dialog goes into it.
        QFileDialog::accept();
        return;
    }
    QWidget* owner = this;
    if (m_open && (m_flags & OFN_FILEMUSTEXIST) && !QFileInfo::exists(path)) {
        MessageBoxTextFor(owner, QString::fromUtf8(kNotFound).arg(path).toStdString(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_open && (m_flags & OFN_OVERWRITEPROMPT) && QFileInfo::exists(path)) {
        if (MessageBoxTextFor(owner, QString::fromUtf8(kReplaceQuestion).arg(path).toStdString(),
                              MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
    }
    // Stored before the dialog closes, because DoModal reads it as soon as the run returns.
    // QDialog::accept is called directly to pass over QFileDialog's own handling of the selection.
    m_path = path.toStdString();
    QDialog::accept();
}

void CZelFileDlg::showEvent(QShowEvent* event)
{
    // Only the first show enlarges the dialog; later shows keep the size the user gave it.
    if (!m_enlarged) {
        m_enlarged = true;
        adjustSize();
        resize(EnlargedSize(size()));
    }
    QFileDialog::showEvent(event);
}
