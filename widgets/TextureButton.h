#pragma once
// The swatch of a surface texture: it holds the name of a picture file of the "TEXTURES"
// folder of the program folder and shows that picture tiled over the button in a pressed
// frame, or the name alone when the file is not there. Sheets of walls, roofs, columns and
// library materials attach it to a dialog item; a click opens the surface textures dialog
// (when one is installed) to choose another.
//
// The name is kept whole, also when its file is missing here: a project's texture names
// survive a sheet's OK on a machine that lacks their pictures.

#include <QAbstractButton>
#include <QImage>

#include <string>

class CDlgItemHost;

// Chooses a texture starting from the name; true on OK, the name then the chosen one.
using TextureChooser = bool (*)(QWidget* owner, std::string& name);
// Returns the chooser it replaces.
TextureChooser SetTextureChooser(TextureChooser chooser);

class CTextureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CTextureButton(QWidget* parent = nullptr);

    // Attaches to the dialog's item; the dialog becomes the owner of the chooser it opens.
    bool SubclassDlgItem(int id, CDlgItemHost* dialog);
    // Takes the name and loads the picture when the file is in the folder.
    void SetTexture(const std::string& name);
    // The name held; "" when none.
    void GetTexture(std::string& name) const { name = m_name; }
    const std::string& GetName() const { return m_name; }
    void ClearTexture();
    bool HasPicture() const { return !m_picture.isNull(); }
    QSize PictureSize() const { return m_picture.size(); }
    // A click opens the chooser (on by default).
    void SetClickable(bool clickable) { m_clickable = clickable; }
    bool IsClickable() const { return m_clickable; }

    QSize sizeHint() const override { return QSize(64, 48); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Choose();

    std::string m_name;
    QImage m_picture;
    QWidget* m_owner = nullptr;
    bool m_clickable = true;
};
