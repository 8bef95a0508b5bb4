// The Japanese face of the application: Qt's own Japanese texts (standard buttons, file
// dialogs) and the user-interface font with its fallbacks.
#pragma once

#include <QFont>
#include <QStringList>

class QApplication;

// Loads Qt's Japanese translations ("qtbase_ja" and "qt_ja" from Qt's translations folder)
// into the application; true when the base translation was found.
bool InstallQtJapaneseTranslations(QApplication& app);

// The families tried for dialog and window texts: the face asked for, then the Japanese
// faces of the system.
QStringList UiFontFamilies(const QString& strFaceName);
// A font for dialogs and windows: strFaceName at nPointSize, with the fallbacks above.
QFont MakeUiFont(const QString& strFaceName, int nPointSize);
