#pragma once
// The preview of the bitmap settings dialog: a button that shows the picture of its file
// fitted into it with its proportions kept, inside a black frame. A click lets the dialog
// choose another file.

#include "platform/Dib.h"

#include <QAbstractButton>

#include <string>

class CBitmapPreviewButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CBitmapPreviewButton(QWidget* parent = nullptr);

    // Takes the path and loads its picture when the file exists (none otherwise); repaints.
    void LoadPicture(const std::string& path);
    const std::string& GetFileName() const { return m_fileName; }
    const CDib& GetPicture() const { return m_picture; }
    bool HasPicture() const { return !m_picture.IsEmpty(); }

    QSize sizeHint() const override { return QSize(160, 120); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_fileName;
    CDib m_picture;
};
