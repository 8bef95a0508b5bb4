// The dialogs' commands on a song.
#include "dialogs/DialogCommands.h"

#include "dialogs/EventSettingDlg.h"
#include "dialogs/HeaderInfoDlg.h"
#include "document/EventEdits.h"
#include "document/ZelEditDoc.h"
#include "platform/MessageBox.h"
#include "resources/ResourceIds.h"

// Each command fills a dialog's fields, from the song where there is something to show, and runs
// it modally. The fields go back through the song's edit functions only on IDOK, so a cancelled
// dialog leaves nothing to undo.
bool EditEventAtCursor(CZelEditDoc& doc, QWidget* pParent) {
    const std::optional<CZelObj> pObj = EventAtCursor(doc);
    if (!pObj)
        return false;
    CEventSettingDlg dlg(pParent);
    dlg.m_nEventType = pObj->m_nType;
    dlg.m_nEventIndex = pObj->m_nIndex;
    dlg.m_strEventValue = pObj->m_strText;
    if (dlg.DoModal() == IDOK)
        SetEventAtCursor(doc, dlg.m_nEventType, dlg.m_nEventIndex, dlg.m_strEventValue);
    // True even after a cancel: it tells the caller that a dialog was opened, not that the song
    // changed.
    return true;
}

void InsertEvent(CZelEditDoc& doc, QWidget* pParent) {
    CEventSettingDlg dlg(pParent);
    dlg.m_nEventType = TYPE_NULL;
    if (dlg.DoModal() == IDOK)
        InsertEventAtCursor(doc, dlg.m_nEventType, dlg.m_nEventIndex, dlg.m_strEventValue);
}

void EditSongInfo(CZelEditDoc& doc, QWidget* pParent) {
    CHeaderInfoDlg dlg(pParent);
    const CSongInfo info = SongInfoOf(doc);
    dlg.m_strBuilder = info.strBuilder;
    dlg.m_strComment = info.strComment;
    dlg.m_strDevice = info.strDevice;
    dlg.m_nTimeBase = info.nTimeBase;
    dlg.m_strTitle = info.strTitle;
    if (dlg.DoModal() != IDOK)
        return;
    // The braces fill the struct by position, so this order must follow its members.
    ApplySongInfo(doc, {dlg.m_strBuilder, dlg.m_strComment, dlg.m_strDevice, dlg.m_nTimeBase,
                        dlg.m_strTitle});
}
