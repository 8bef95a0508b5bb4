// The edits of the event dialog and the song info dialog.
#include "dialogs/EventEdits.h"

#include "align/Align.h"
#include "model/document/ZelEditDoc.h"

namespace {

void EndEventEdit(CZelEditDoc& doc) {
    AlignTrack(doc.m_Code, doc.m_Code.m_Cursor.m_nTrackNo);
    doc.UpdateAllViews(nullptr);
}

} // namespace

CZelObj* EventAtCursor(CZelEditDoc& doc) {
    CZelObj* pObj = doc.m_Code.m_Cursor.m_pos;
    return pObj && pObj->IsEvent() ? pObj : nullptr;
}

void SetEventAtCursor(CZelEditDoc& doc, int nEventType, std::int32_t nEventIndex,
                      const QString& strEventValue) {
    CZelObj* pObj = EventAtCursor(doc);
    if (!pObj)
        return;
    // Opened only once an event is found, so a call with the cursor elsewhere starts no step and
    // leaves the song unmodified.
    const CZelEditDoc::CStepScope step(doc);
    doc.m_Code.CursorTrack().SetToken(pObj, static_cast<std::uint8_t>(nEventType), nEventIndex,
                                      strEventValue);
    EndEventEdit(doc);
}

void InsertEventAtCursor(CZelEditDoc& doc, int nEventType, std::int32_t nEventIndex,
                         const QString& strEventValue) {
    const CZelEditDoc::CStepScope step(doc);
    auto* pObj = new CZelObj;
    // The token gets its contents before it is linked into the track.
    pObj->Set(static_cast<std::uint8_t>(nEventType), nEventIndex, strEventValue);
    CZelCode& code = doc.m_Code;
    code.CursorTrack().InsertBefore(code.m_Cursor.m_pos, pObj);
    EndEventEdit(doc);
}

CSongInfo SongInfoOf(const CZelEditDoc& doc) {
    const CZelHeader& h = doc.m_Header;
    // Filled by position, so the order has to follow the members of CSongInfo; two swapped strings
    // would still compile.
    return {h.m_strBuilder, h.m_strComment, h.m_strDevice, h.m_nTimeBase, h.m_strTitle};
}

void ApplySongInfo(CZelEditDoc& doc, const CSongInfo& info) {
    const CZelEditDoc::CStepScope step(doc);
    CZelHeader& h = doc.m_Header;
    h.m_strBuilder = info.strBuilder;
    h.m_strComment = info.strComment;
    h.m_strDevice = info.strDevice;
    h.m_nTimeBase = info.nTimeBase;
    h.m_strTitle = info.strTitle;
    // The step holds the header before and after when a field changed: undo takes it back,
    // and the song is modified; an OK that changed nothing is no step.
}
