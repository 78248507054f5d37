#pragma once
// The About box: the program's name and version.

#include "widgets/ZelDialog.h"

class CAboutDlg : public CZelDialog {
    Q_OBJECT
public:
    enum { IDD = 10510, IDC_VERSION = 10000, IDC_NAME = 10001, IDC_RIGHTS = 10002 };
    static constexpr const char* kVersion = "3.00B4";

    explicit CAboutDlg(QWidget* parent);
    bool OnInitDialog() override;
};
