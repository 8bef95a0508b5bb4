// CStatusPane: a status bar pane of plain text that changes with every key (where the cursor
// stands). Laying out and shaping the whole text for each paint costs more than the key: the
// pane draws its text word by word, each word laid out once and kept.
#pragma once

#include <QHash>
#include <QLabel>
#include <QStaticText>
#include <QString>

class CStatusPane : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    const QStaticText& Word(const QString& strWord);

    QHash<QString, QStaticText> m_words;
};
