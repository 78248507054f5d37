#pragma once
// The swatch of a surface texture: it holds the name of a picture file of the "TEXTURES"
// folder of the program folder and shows that picture scaled into the button, or the name
// alone when the file is not there. Sheets of walls, roofs, columns and library materials
// attach it to a dialog item.

#include <QAbstractButton>
#include <QImage>

#include <string>

class CDlgItemHost;

class CTextureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CTextureButton(QWidget* parent = nullptr);

    bool SubclassDlgItem(int id, CDlgItemHost* dialog);
    // Takes the name and loads the picture when the file is in the folder.
    void SetTexture(const std::string& name);
    // The name held; "" when none.
    void GetTexture(std::string& name) const { name = m_name; }
    bool HasPicture() const { return !m_picture.isNull(); }

    QSize sizeHint() const override { return QSize(64, 48); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_name;
    QImage m_picture;
};
