/*
 * Puts resource pictures on dialog controls found by id, choosing the way to show them by the
 * control's class.
 */
#include "widgets/DialogPictures.h"

#include "widgets/DlgItemHost.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>

void ShowDialogPictures(CDlgItemHost& host, std::initializer_list<std::pair<int, int>> pictures)
{
    for (const auto& [id, picture] : pictures) {
        const QPixmap pixmap(QStringLiteral(":/dimension/%1.png").arg(picture));
        if (pixmap.isNull())
            continue;
        if (auto* label = host.Item<QLabel>(id)) {
            // The text is saved first, because setting a pixmap clears a QLabel's text.
            label->setToolTip(label->text());
            label->setPixmap(pixmap);
        } else if (auto* button = host.Item<QAbstractButton>(id)) {
            button->setIcon(QIcon(pixmap));
            // Without this the style's default icon size would shrink a larger picture.
            button->setIconSize(pixmap.size());
        }
    }
}
