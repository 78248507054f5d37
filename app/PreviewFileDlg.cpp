/*
 * Adds a side pane to the file dialog that draws the chosen file. A changed selection, or a typed
 * name that matches an existing file, goes to OnFileNameChange, which picks the drawing routine by
 * extension; entering a folder empties the pane. m_selected keeps the path even while the preview
 * is off, so that the check box can draw it later. The stored option, not the box, decides whether
 * anything is drawn.
 */
#include "app/PreviewFileDlg.h"

#include "app/FileThumbnails.h"
#include "widgets/PreviewStatic.h"
#include "model/Settings.h"
#include "utilities/FileRoutines.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CPreviewFileDlg::CPreviewFileDlg(bool open, const std::string& defaultExt, const std::string& fileName,
                                 unsigned flags, const std::string& filter, QWidget* parent)
    : CZelFileDlg(open, defaultExt, fileName, flags, filter, parent)
{
    auto* side = new QWidget(this);
    side->setObjectName(QString::number(IDD));
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(4, 4, 4, 4);
    m_preview = new CPreviewStatic(side);
    m_preview->setObjectName(QString::number(IDC_PREVIEW));
    m_preview->setFixedSize(270, 200);
    column->addWidget(m_preview);
    m_check = new QCheckBox(QStringLiteral("&Önizleme"), side);
    m_check->setObjectName(QString::number(IDC_PREVIEW_CHECK));
    m_check->setChecked(TheGeneralOptions().GetByte(GENERAL_OPTIONS::OpenPreview) != 0);
    column->addWidget(m_check);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Proje Adı :"), side));
    m_name = new QLabel(side);
    m_name->setObjectName(QString::number(IDC_PROJECT_NAME));
    // The name is read from a project file; plain text keeps characters that look like markup from
    // being formatted.
    m_name->setTextFormat(Qt::PlainText);
    nameRow->addWidget(m_name, 1);
    column->addLayout(nameRow);
    column->addStretch(1);
    // columnCount() is read before the pane is added, so the pane lands in a new column right of
    // the existing ones and spans their rows.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(side, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this, &CPreviewFileDlg::OnFileNameChange);
    connect(this, &QFileDialog::directoryEntered, this, &CPreviewFileDlg::OnFolderChange);
    connect(m_check, &QCheckBox::clicked, this, &CPreviewFileDlg::OnPreviewToggle);
    // A name typed into the field selects its file as well.
    if (auto* name = findChild<QLineEdit*>(QString::number(IDC_FILE_NAME)))
        connect(name, &QLineEdit::textChanged, this, [this](const QString& text) {
            // A relative name is resolved against the folder shown, an absolute one stays as it
            // is. The comparison with m_selected avoids a second drawing when the selection itself
            // filled the field.
            const QString path = directory().absoluteFilePath(text);
            if (!text.isEmpty() && QFileInfo(path).isFile() && path != m_selected)
                OnFileNameChange(path);
        });
    InstallFileThumbnails();
}

std::string CPreviewFileDlg::ProjectName() const
{
    return m_name->text().toStdString();
}

void CPreviewFileDlg::ClearPreview()
{
    m_name->clear();
    m_preview->Clear();
}

void CPreviewFileDlg::OnFileNameChange(const QString& path)
{
    m_selected = path;
    // Clearing first means that an early return below, or a project that cannot be drawn, leaves
    // an empty pane instead of the previous file's picture.
    ClearPreview();
    if (!TheGeneralOptions().GetByte(GENERAL_OPTIONS::OpenPreview))
        return;
    const std::string file = path.toStdString();
    if (file.empty() || !FileExists(file))
        return;
    // The extension exactly as written: "HOUSE.PRJ" shows nothing.
    const size_t slash = file.find_last_of("/\\");
    // In "/a.b/house" the dot at 2 lies before the last slash at 4, so it belongs to the folder
    // and the file has no extension.
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return;
    const std::string extension = file.substr(dot + 1);
    if (extension == "bmp") {
        m_preview->ShowBitmapFile(file);
    } else if (extension == "prj") {
        std::vector<uint8_t> packed;
        std::string name;
        if (RenderProjectThumbnail(file, packed, m_preview->width() - 4, m_preview->height() - 4, &name)) {
            m_preview->ShowPacked(std::move(packed));
            m_name->setText(QString::fromStdString(name));
        }
    } else if (extension == "blk") {
        m_preview->ShowBlockFile(file);
    }
}

void CPreviewFileDlg::OnFolderChange()
{
    m_selected.clear();
    ClearPreview();
}

void CPreviewFileDlg::OnPreviewToggle()
{
    GENERAL_OPTIONS& options = TheGeneralOptions();
    const bool on = options.GetByte(GENERAL_OPTIONS::OpenPreview) == 0;
    options.SetByte(GENERAL_OPTIONS::OpenPreview, on ? 1 : 0);
    // setChecked does not emit clicked, so this cannot call the slot again.
    m_check->setChecked(on);
    if (on)
        OnFileNameChange(m_selected);
    else
        ClearPreview();
}
