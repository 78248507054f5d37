#include "widgets/TextureButton.h"

#include "widgets/DlgItemHost.h"
#include "utilities/FileRoutines.h"

#include <QPainter>

CTextureButton::CTextureButton(QWidget* parent) : QAbstractButton(parent) {}

bool CTextureButton::SubclassDlgItem(int id, CDlgItemHost* dialog)
{
    return SubclassDlgItemHelper(this, dialog, id);
}

void CTextureButton::SetTexture(const std::string& name)
{
    m_name = name;
    m_picture = QImage();
    // Only a plain file name of the folder: a name from a project file never reaches elsewhere.
    if (!name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..") {
        const std::string path = ResolvePathNoCase(GetProgramFolder() + "/TEXTURES/" + name);
        if (FileExists(path))
            m_picture.load(QString::fromStdString(path));
    }
    update();
}

void CTextureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, Qt::white);
    if (!m_picture.isNull())
        p.drawImage(r.adjusted(2, 2, -1, -1), m_picture);
    else if (!m_name.empty())
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(m_name));
    p.setPen(hasFocus() ? Qt::blue : Qt::black);
    p.drawRect(r);
}
