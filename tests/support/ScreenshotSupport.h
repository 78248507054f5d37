#pragma once
// Pictures of dialogs for looking at them by eye: with TESSARO_SCREENSHOTS set to a folder the
// tests save what they show there; without it nothing is written.

#include <QDialog>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include <cstdlib>
#include <string>

// The widget at its natural size, as "<folder>/<name>".
inline void SaveScreenshot(QWidget& widget, const std::string& name)
{
    if (const char* folder = std::getenv("TESSARO_SCREENSHOTS")) {
        widget.adjustSize();
        widget.grab().save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name));
    }
}

// Every page of a tabbed sheet, as "<folder>/<name>-<page>.png"; the first page is shown again
// afterwards.
inline void SaveSheetPages(QDialog& sheet, const std::string& name)
{
    const char* folder = std::getenv("TESSARO_SCREENSHOTS");
    auto* tabs = sheet.findChild<QTabWidget*>();
    if (!folder || !tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        sheet.adjustSize();
        sheet.grab().save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + "-" +
                          QString::number(i) + ".png");
    }
    tabs->setCurrentIndex(0);
}
