#pragma once
// The font settings dialog that every font button opens: a list of the installed outline
// (TrueType) faces, bold, italic, underline and strike-out, and a sample written in the chosen
// font. The chosen font comes back through GetLogFont after OK.

#include "widgets/ZelDialog.h"
#include "platform/LogFont.h"

#include <QAbstractButton>

#include <string>
#include <vector>

class CFontSettingsDlg;

// The sample: the dialog's sample text in its font, centred, on the window colour.
class CFontSampleButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CFontSampleButton(CFontSettingsDlg* dialog, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(220, 60); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CFontSettingsDlg* m_dialog;
};

class CFontSettingsDlg : public CZelDialog {
    Q_OBJECT
public:
    enum {
        IDD = 10500,
        IDC_SAMPLE_TEXT = 25101,
        IDC_ITALIC = 25102,
        IDC_STRIKEOUT = 25103,
        IDC_BOLD = 25104,
        IDC_UNDERLINE = 25105,
        IDC_SAMPLE = 25106,
        IDC_FACES = 25109,
        IDC_FACE_GROUP = 25110,
        IDC_SAMPLE_GROUP = 25111,
        IDC_EFFECT_GROUP = 25112,
        IDS_SAMPLE = 136,
    };
    static constexpr size_t kMaxFaces = 256;
    static constexpr size_t kMaxSampleChars = 255;

    CFontSettingsDlg(const LOGFONT& font, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

    const LOGFONT& GetLogFont() const { return m_font; }
    LOGFONT& Font() { return m_font; }
    const std::string& GetSampleText() const { return m_sample; }

    // The installed outline faces, one per family, at most kMaxFaces, each cut to 31
    // characters, in alphabetical order.
    static std::vector<std::string> OutlineFaces();

private:
    void SelectCurrentFace();

    LOGFONT m_font;
    std::string m_sample;
};

// Runs the dialog on the font; true (the font changed) on OK.
bool RunFontSettingsDlg(QWidget* owner, LOGFONT& font);
