// Qt's Turkish catalogue, installed at start-up.

#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstallQtTurkishTranslations(QCoreApplication& application)
{
    // "qt_tr" is the catalogue that pulls in the base module's and the other modules' texts.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), "qt", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
