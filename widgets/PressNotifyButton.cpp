#include "widgets/PressNotifyButton.h"

#include "widgets/DlgItemHost.h"

CPressNotifyButton::CPressNotifyButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    // The id is the object name the dialog kit gives its controls.
    const auto notify = [this](int code) {
        bool ok = false;
        const int id = objectName().toInt(&ok);
        if (CDlgItemHost* host = CDlgItemHost::HostOf(this); host && ok)
            host->OnCommand(id, code);
    };
    connect(this, &QAbstractButton::pressed, this, [notify] { notify(BN_PRESSED_DOWN); });
    connect(this, &QAbstractButton::released, this, [notify] { notify(BN_RELEASED_UP); });
}
