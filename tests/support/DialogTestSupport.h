#pragma once
// Input for widget tests without a screen: key presses and mouse clicks sent straight to a
// widget, as the window system would deliver them; a dialog's button clicked by id, and a
// settings record's bytes.

#include "model/Settings.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdint>
#include <vector>

inline void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Types a character as the keyboard would (its key code and its text).
inline void TypeChar(QWidget* w, QChar c, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const int key = c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
    SendKey(w, key, mods, QString(c));
}

inline void SendMouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  buttons, mods);
    QApplication::sendEvent(w, &e);
}

inline void Click(QWidget* w, const QPoint& at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    SendMouse(w, QEvent::MouseButtonPress, at, mods);
    SendMouse(w, QEvent::MouseButtonRelease, at, mods);
}

// Clicks the dialog's button with the item id; a missing button fails the test.
inline void ClickItem(QDialog& d, int id)
{
    if (auto* b = d.findChild<QAbstractButton*>(QString::number(id)))
        b->click();
    else
        ADD_FAILURE() << "no button " << id;
}

// The bytes of a record of the settings block, to compare before and after.
inline std::vector<uint8_t> RecordBytes(SettingsRecord record)
{
    const CRawRecord r = TheSettings().Record(record);
    return {r.Data(), r.Data() + r.Size()};
}
