// The song view's accessible object and the events that keep screen readers up to date.
#include "widgets/ZelViewAccessible.h"

#include "document/ZelEditDoc.h"
#include "view/StatusReadout.h"
#include "view/ViewGeometry.h"
#include "widgets/ZelEditView.h"

// Answers a screen reader's questions about a CZelEditView from the view's current document and
// cursor, holding no copy of either. Token() feeds both the value and the text interface, so the
// two agree. InstallZelViewAccessibility must run before Qt first builds an interface for a view,
// and AnnounceCursorToScreenReaders then sends the events that prompt readers to ask again.
CZelViewAccessible::CZelViewAccessible(CZelEditView* pView)
    : QAccessibleWidget(pView, QAccessible::EditableText) {}

CZelEditView* CZelViewAccessible::View() const {
    // The constructor accepts only a CZelEditView, so the cast needs no runtime check.
    return static_cast<CZelEditView*>(widget());
}

QString CZelViewAccessible::Token() const {
    const CZelEditDoc* pDoc = View()->GetDocument();
    return pDoc ? CursorSpokenToken(*pDoc) : QString();
}

void* CZelViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast to the text base must come before the conversion to void*: with two bases, a plain
    // this could point at the wrong subobject.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString CZelViewAccessible::text(QAccessible::Text t) const {
    const CZelEditDoc* pDoc = View()->GetDocument();
    if (!pDoc)
        return QAccessibleWidget::text(t);
    switch (t) {
    case QAccessible::Name: {
        // The song as the user knows it: its title, or its file's name without one.
        const QString strSong =
            pDoc->m_Header.m_strTitle.isEmpty() ? pDoc->GetTitle() : pDoc->m_Header.m_strTitle;
        return strSong + QLatin1Char(' ') + TrackLabel(pDoc->m_Code.m_Cursor.m_nTrackNo);
    }
    case QAccessible::Description:
        return CursorReadout(*pDoc);
    case QAccessible::Value:
        return Token();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State CZelViewAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.focusable = true;
    s.selectableText = true;
    return s;
}

QString CZelViewAccessible::text(int nStart, int nEnd) const {
    const QString strToken = Token();
    nStart = std::clamp(nStart, 0, static_cast<int>(strToken.size()));
    // A negative nEnd means the end of the token. Using nStart as the lower bound keeps the length
    // from going negative: for a three-character token, (2, -1) yields the last character and (5,
    // 1) becomes (3, 3), an empty string.
    nEnd = std::clamp(nEnd < 0 ? static_cast<int>(strToken.size()) : nEnd, nStart,
                      static_cast<int>(strToken.size()));
    return strToken.mid(nStart, nEnd - nStart);
}

int CZelViewAccessible::characterCount() const {
    return static_cast<int>(Token().size());
}

// The offset is ignored, so each character reports the same cell.
QRect CZelViewAccessible::characterRect(int) const {
    // The caret's cell, on the screen.
    CZelEditView* pView = View();
    const CZelEditDoc* pDoc = pView->GetDocument();
    if (!pDoc)
        return {};
    const CViewGeometry g = pView->Core().Geometry();
    const int t = pDoc->m_Code.m_Cursor.m_nTrackNo;
    const QRect cell(g.ColumnX(pDoc->m_Code.ColumnOf()), g.RowTop(t), g.nColWidth, g.RowHeight());
    return QRect(pView->mapToGlobal(cell.topLeft()), cell.size());
}

QString CZelViewAccessible::attributes(int nOffset, int* pStart, int* pEnd) const {
    *pStart = 0;
    *pEnd = characterCount();
    // The whole token is one run without attributes, whatever the offset.
    static_cast<void>(nOffset);
    return {};
}

namespace {

QAccessibleInterface* MakeViewAccessible(const QString&, QObject* pObject) {
    if (auto* view = qobject_cast<CZelEditView*>(pObject))
        return new CZelViewAccessible(view);
    // Null lets Qt go on to its other factories for objects that are not song views.
    return nullptr;
}

} // namespace

void InstallZelViewAccessibility() {
    static const bool bInstalled = [] {
        QAccessible::installFactory(MakeViewAccessible);
        return true;
    }();
    static_cast<void>(bInstalled);
}

void AnnounceCursorToScreenReaders(CZelEditView* pView) {
    // An unfocused view stays silent, or its Focus event would pull the reader away from where the
    // user is.
    if (!QAccessible::isActive() || !pView->hasFocus())
        return;
    QAccessibleEvent name(pView, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleEvent description(pView, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
    QAccessibleEvent focus(pView, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    // Offset 0 must match cursorPosition().
    QAccessibleTextCursorEvent caret(pView, 0);
    QAccessible::updateAccessibility(&caret);
}
