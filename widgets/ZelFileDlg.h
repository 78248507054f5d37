#pragma once
// The program's open and save file dialog, half as large again as the standard one. A save
// dialog accepts a new file name and asks before replacing an existing file; an open dialog
// with OFN_FILEMUSTEXIST takes only existing files. It runs through the modal driver; the
// file-name field carries the id 1152, so a script can type a name into it.

#include <QFileDialog>

#include <string>

// Flags of the file dialog (their meaning as in the system's common dialog).
enum : unsigned {
    OFN_OVERWRITEPROMPT = 0x0002,
    OFN_HIDEREADONLY = 0x0004,
    OFN_NOCHANGEDIR = 0x0008,
    OFN_PATHMUSTEXIST = 0x0800,
    OFN_FILEMUSTEXIST = 0x1000,
};

class CZelFileDlg : public QFileDialog {
    Q_OBJECT
public:
    enum { IDC_FILE_NAME = 1152, IDC_FILE_TYPE = 1136 };

    // filter: pairs "description|pattern|" as the string table holds them, e.g.
    // "DXF Dosyaları (*.dxf)|*.dxf|".
    CZelFileDlg(bool open, const std::string& defaultExt, const std::string& fileName,
                unsigned flags, const std::string& filter, QWidget* parent);

    void SetTitle(const std::string& title);
    void SetInitialDir(const std::string& folder);

    // Runs the dialog; IDOK with a chosen path, or IDCANCEL. Unless OFN_NOCHANGEDIR is
    // given, OK makes the chosen file's folder the current folder.
    int DoModal();

    // The chosen file after OK: full path, name with extension, extension.
    std::string GetPathName() const { return m_path; }
    std::string GetFileName() const;
    std::string GetFileExt() const;

    bool IsOpenDialog() const { return m_open; }

    // Where a dialog opens: the folder of the last file chosen in this run, else the working
    // folder, else (when that is the program's folder) the user's documents.
    static QString StartFolder();
    static void ForgetLastFolder();

    // The standard size enlarged by half of it in each direction (halves truncated).
    static QSize EnlargedSize(const QSize& standard);
    // Qt's name filters of a "description|pattern|" filter text.
    static QStringList NameFilters(const std::string& filter);

    void accept() override;

private:
    // The file that the name field names, with the default extension added as needed.
    QString ChosenPath() const;

    bool m_open;
    unsigned m_flags;
    std::string m_defaultExt;
    std::string m_path;
    bool m_enlarged = false;

protected:
    void showEvent(QShowEvent* event) override;
};
