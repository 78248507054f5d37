#pragma once
// The sky picture's preview on the render settings sheet: a sunken button that holds a file
// path and shows the picture read from it, scaled to fit, or nothing when there is none.

#include "platform/Dib.h"

#include <QAbstractButton>

#include <memory>
#include <string>

class CDlgItemHost;

class CBitmapButton3D : public QAbstractButton {
    Q_OBJECT
public:
    explicit CBitmapButton3D(QWidget* parent = nullptr);
    ~CBitmapButton3D() override;

    bool SubclassDlgItem(int id, CDlgItemHost* dialog);
    // Frees the old picture, keeps the path and reads the picture when the path names a
    // regular file; repaints.
    void SetFile(const std::string& path);
    const std::string& GetFile() const { return m_path; }
    bool HasPicture() const { return m_dib != nullptr; }

    QSize sizeHint() const override { return QSize(96, 48); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_path;
    std::unique_ptr<CDib> m_dib;
};
