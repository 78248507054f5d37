#pragma once
// The surface textures dialog: the textures "textures.ini" defines, six at a time, and the
// width in metres of the active one. A width typed in is written to the file as soon as
// another texture becomes active (and at OK), so Cancel keeps what was written; OK after a
// change empties the texture cache so that OpenGL views read the new sizes. Texture swatches
// open it on a click.

#include "model/PrivateProfileFile.h"
#include "render/TextureDefinitions.h"
#include "widgets/ZelDialog.h"

#include <string>
#include <vector>

class CSurfaceTexturesDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10520,
        IDC_NOTE = 37,
        IDC_X_PIXELS = 100,
        IDC_Y_PIXELS = 101,
        IDC_DESCRIPTION = 102,
        IDC_FILE_NAME = 103,
        IDC_WIDTH = 104,
        IDC_SCROLL = 105,
        IDC_ACTIVE = 106,
        IDC_SWATCH_LAST = 107,    // the six swatches in reading order: 112 down to 107
        IDC_SWATCH_FIRST = 112,
        IDC_GROUP = 113,
    };
    enum : int { IDS_NOT_WRITTEN = 143 };
    static constexpr int kSwatches = 6;

    CSurfaceTexturesDlg(QWidget* parent, const std::string& current);

    // The chosen texture's name after OK ("" for none).
    void GetSelected(std::string& name) const { name = m_current; }

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

    const std::vector<TEXTURE_DEFINITION>& Entries() const { return m_entries; }
    int GetFirstShown() const { return m_first; }

private:
    void LaySwatchesInTwoRows();
    void FillSwatches();
    void SelectActive();
    // Stores the width edit's value in the active entry and writes it; false (after the
    // message) when the file could not be written.
    void StoreActiveWidth();
    void ShowActive();

    std::string m_current;
    std::vector<TEXTURE_DEFINITION> m_entries;
    CPrivateProfileFile m_file;
    int m_first = 0;
    int m_active = -1;
    bool m_modified = false;
    bool m_filling = false;
};

// Runs the dialog from the name; true on OK, the name then the chosen one.
bool ChooseSurfaceTexture(QWidget* owner, std::string& name);
