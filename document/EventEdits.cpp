// The edits of the event dialog and the song info dialog.
#include "document/EventEdits.h"

#include "document/ZelEditDoc.h"

std::optional<CZelObj> EventAtCursor(const CZelEditDoc& doc) {
    if (doc.m_Code.CursorAtEnd())
        return std::nullopt;
    CZelObj obj = doc.m_Code.TokenAt(doc.m_Code.m_Cursor);
    if (!obj.IsEvent())
        return std::nullopt;
    return obj;
}

void SetEventAtCursor(CZelEditDoc& doc, int nEventType, std::int32_t nEventIndex,
                      const QString& strEventValue) {
    if (!EventAtCursor(doc))
        return;
    doc.EditCursorTrack(
        [&](CZelCode& code) {
            code.SetTokenAtCursor(
                CZelObj{static_cast<std::uint8_t>(nEventType), nEventIndex, strEventValue});
            return true;
        },
        CZelEditDoc::Anchor::KEEP);
}

void InsertEventAtCursor(CZelEditDoc& doc, int nEventType, std::int32_t nEventIndex,
                         const QString& strEventValue) {
    doc.EditCursorTrack(
        [&](CZelCode& code) {
            code.InsertAtCursor(
                CZelObj{static_cast<std::uint8_t>(nEventType), nEventIndex, strEventValue});
            return true;
        },
        CZelEditDoc::Anchor::KEEP);
}

CSongInfo SongInfoOf(const CZelEditDoc& doc) {
    const CZelHeader& h = doc.m_Header;
    return {h.m_strBuilder, h.m_strComment, h.m_strDevice, h.m_nTimeBase, h.m_strTitle};
}

void ApplySongInfo(CZelEditDoc& doc, const CSongInfo& info) {
    // The step holds the header before and after when a field changed: undo takes it back,
    // and the song is modified; an OK that changed nothing is no step.
    doc.EditHeader([&info](CZelHeader& h) {
        h.m_strBuilder = info.strBuilder;
        h.m_strComment = info.strComment;
        h.m_strDevice = info.strDevice;
        h.m_nTimeBase = info.nTimeBase;
        h.m_strTitle = info.strTitle;
    });
}
