#pragma once
// The open dialog of projects and pictures: the program's file dialog with a preview pane
// beside the file list. Selecting a file shows a BMP picture as it is, a project as a drawing
// of its current window (and its name below), a block file as a drawing of its objects.
// "&Önizleme" switches the preview on and off (a general option, kept in the settings file).

#include "widgets/ZelFileDlg.h"

class CPreviewStatic;
class QCheckBox;
class QLabel;

class CPreviewFileDlg : public CZelFileDlg {
    Q_OBJECT
public:
    enum : int {
        IDD = 13770,
        IDC_PREVIEW_CHECK = 10000,
        IDC_PREVIEW = 10010,
        IDC_PROJECT_NAME = 1006,
    };

    CPreviewFileDlg(bool open, const std::string& defaultExt, const std::string& fileName, unsigned flags,
                    const std::string& filter, QWidget* parent);

    // The selection changed: the preview of the selected file, when the option is on.
    void OnFileNameChange(const QString& path);
    // Another folder: the pane and the name are cleared.
    void OnFolderChange();
    // The check box: inverts the option and shows or clears the preview.
    void OnPreviewToggle();

    CPreviewStatic* Preview() const { return m_preview; }
    std::string ProjectName() const;

private:
    void ClearPreview();

    CPreviewStatic* m_preview = nullptr;
    QCheckBox* m_check = nullptr;
    QLabel* m_name = nullptr;
    QString m_selected;
};
