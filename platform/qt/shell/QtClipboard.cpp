// The system clipboard's text.
#include "platform/qt/shell/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// Writes and reads plain text on the system clipboard through QGuiApplication, reporting a missing
// clipboard as false or as no value.
bool CQtClipboard::PutText(const QString& strText) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    clipboard->setText(strText, QClipboard::Clipboard);
    return true;
}

std::optional<QString> CQtClipboard::GetText() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    // A missing clipboard also leaves data null, so this test covers both cases.
    if (data == nullptr || !data->hasText())
        return std::nullopt;
    return data->text();
}
