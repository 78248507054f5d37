#pragma once
// The object information sheet of OINFO: the object's values as read-only text in a frame;
// a left click anywhere in the sheet closes it as OK, a right click as Cancel.

#include "widgets/ZelDialog.h"

class CDrawObject;

class CObjectInfoDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 746, IDC_FRAME = 30, IDC_TEXT = 10000 };

    explicit CObjectInfoDlg(const CDrawObject& object, QWidget* parent = nullptr);
    bool OnInitDialog() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    const CDrawObject& m_object;
};
