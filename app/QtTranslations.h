// Qt's own texts (file dialogs, standard buttons, the print preview) in Turkish, from the
// translations the system installs with Qt, so that every dialog speaks the program's language.
#pragma once

class QCoreApplication;
class QTranslator;

// Loads Qt's Turkish catalogue and installs it into the application, which owns it. Returns
// null when the catalogue is not installed: Qt's texts then stay in English.
QTranslator* InstallQtTurkishTranslations(QCoreApplication& application);
