// What screen readers see of a song view: a text whose name is the song and the cursor's
// track, whose text is the token at the cursor and whose description is the cursor's readout.
#pragma once

#include <QAccessibleWidget>

class CZelEditView;

class CZelViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CZelViewAccessible(CZelEditView* pView);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // The text is the token at the cursor, with the caret at its start; nothing is selected
    // there (the selection is in the description).
    QString text(int nStart, int nEnd) const override;
    int characterCount() const override;
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* pStart, int* pEnd) const override { *pStart = *pEnd = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int nOffset) const override;
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int nOffset, int* pStart, int* pEnd) const override;

private:
    CZelEditView* View() const;
    QString Token() const;
};

// Makes the song views' accessible objects (once per program; later calls do nothing).
void InstallZelViewAccessibility();
// Tells screen readers that the cursor of a focused view moved or its token changed: the
// focus, the caret and the name and description that follow the cursor.
void AnnounceCursorToScreenReaders(CZelEditView* pView);
