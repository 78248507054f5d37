/*
 * Small helpers that work directly on the Qt widgets handed to them and keep no state of their
 * own. Text enters and leaves as UTF-8 std::string and is converted to QString at the widget.
 */
#include "view/WindowRoutines.h"

#include "platform/Cp1254.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

void ClipDCToClient(const QWidget* window, QPainter* painter)
{
    if (!window || !painter)
        return;
    painter->setClipRect(window->rect());
}

void LoadEmptyPopupMenu(QMenu& menu)
{
    menu.clear();
}

void AppendMenuString(QMenu& menu, int commandId, int stringId)
{
    QAction* action = menu.addAction(QString::fromStdString(Utf8Truncate(ResText(stringId), 255)));
    action->setData(commandId);
}

int GetListBoxText(const QListWidget* list, std::string& text)
{
    text.clear();
    const QListWidgetItem* item = list ? list->currentItem() : nullptr;
    // An item can be current without being selected, so both are needed to count as a selection.
    if (!item || !item->isSelected())
        return 0;
    text = item->text().toStdString();
    // The length counts UTF-16 units, not the bytes of text: one "ş" counts 1 here but takes two
    // bytes.
    return int(item->text().size());
}

void AppendLineToWindowText(QWidget* window, const std::string& text)
{
    auto append = [&text](QString old) {
        // The result replaces the whole text, so what lay beyond 1023 units is gone from the
        // control afterwards.
        old.truncate(1023);
        if (!old.isEmpty())
            old += QLatin1Char('\n');
        return old + QString::fromStdString(text);
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(window))
        plain->setPlainText(append(plain->toPlainText()));
    else if (auto* rich = qobject_cast<QTextEdit*>(window))
        rich->setPlainText(append(rich->toPlainText()));
    else if (auto* line = qobject_cast<QLineEdit*>(window))
        line->setText(append(line->text()));
    else if (window)
        window->setWindowTitle(append(window->windowTitle()));
}
