// The status pane's text, drawn from words laid out once.
#include "platform/qt/shell/StatusPane.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringView>

namespace {

// Words kept at most: the places' numbers change with every key.
constexpr qsizetype MAX_WORDS = 512;

} // namespace

const QStaticText& CStatusPane::Word(const QString& strWord) {
    auto it = m_words.find(strWord);
    if (it == m_words.end()) {
        if (m_words.size() >= MAX_WORDS)
            m_words.clear();
        QStaticText text(strWord);
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), font());
        it = m_words.insert(strWord, text);
    }
    return *it;
}

void CStatusPane::paintEvent(QPaintEvent* /*pEvent*/) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect rc = contentsRect();
    painter.setClipRect(rc);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QFontMetricsF metrics(font());
    const qreal nSpace = metrics.horizontalAdvance(QLatin1Char(' '));
    const qreal y = rc.top() + (rc.height() - metrics.height()) / 2;
    qreal x = rc.left();
    const QString strText = text();
    for (const QStringView word : QStringView(strText).split(u' ')) {
        if (!word.isEmpty()) {
            const QStaticText& words = Word(word.toString());
            painter.drawStaticText(QPointF(x, y), words);
            x += words.size().width();
        }
        x += nSpace;
    }
}

void CStatusPane::changeEvent(QEvent* pEvent) {
    // Words laid out in another font would be drawn at the wrong width.
    if (pEvent->type() == QEvent::FontChange)
        m_words.clear();
    QLabel::changeEvent(pEvent);
}
