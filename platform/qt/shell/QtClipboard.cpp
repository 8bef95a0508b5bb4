// The system clipboard's text and blocks.
#include "platform/qt/shell/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// Passes text between the editor and the system clipboard. A block goes out in two formats at
// once: plain text that other programs can paste, and UTF-8 bytes under BLOCK_MIME_TYPE, by which
// GetBlock tells a block from ordinary text. GetText therefore reads a block as well, as its plain
// text.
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
    if (data == nullptr || !data->hasText())
        return std::nullopt;
    return data->text();
}

bool CQtClipboard::PutBlock(const QString& strText) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    auto* data = new QMimeData;
    data->setText(strText);
    data->setData(QString::fromLatin1(BLOCK_MIME_TYPE), strText.toUtf8());
    // The clipboard takes ownership of data, so it is not deleted here. Both formats go in with
    // one call, since a second would replace the first.
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return true;
}

std::optional<QString> CQtClipboard::GetBlock() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    const QString type = QString::fromLatin1(BLOCK_MIME_TYPE);
    if (data == nullptr || !data->hasFormat(type))
        return std::nullopt;
    return QString::fromUtf8(data->data(type));
}
