// Qt translations and fonts for a Japanese user interface.
#include "platform/qt/shell/Localization.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Gives the application Qt's Japanese texts and builds its fonts from an ordered list of families.
// Translators that load become children of the application and stay installed; MakeUiFont gets its
// list from UiFontFamilies.
bool InstallQtJapaneseTranslations(QApplication& app) {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The user interface is Japanese on every system, whatever the locale says.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    bool bBase = false;
    // Qt searches the translator installed last first, so "qt" is asked before "qtbase". Only
    // "qtbase" decides the result.
    for (const char16_t* name : {u"qtbase", u"qt"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(japanese, QString::fromUtf16(name), QStringLiteral("_"), dir)) {
            QApplication::installTranslator(translator);
            bBase = bBase || name == std::u16string_view(u"qtbase");
        } else {
            delete translator;
        }
    }
    return bBase;
}

QStringList UiFontFamilies(const QString& strFaceName) {
    // The requested face stays first and is not repeated: "IPAGothic" gives four families, an
    // unlisted face five.
    QStringList families{strFaceName};
    for (const char* name : {"MS UI Gothic", "MS Shell Dlg", "IPAGothic", "IPAPGothic"})
        if (!families.contains(QLatin1String(name)))
            families.append(QLatin1String(name));
    return families;
}

QFont MakeUiFont(const QString& strFaceName, int nPointSize) {
    QFont font;
    font.setFamilies(UiFontFamilies(strFaceName));
    font.setPointSize(nPointSize);
    return font;
}
