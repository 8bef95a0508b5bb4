// The clipboard in use.
#include "platform/Clipboard.h"

namespace {

// Holds the process-wide clipboard pointer, which is not owned; while it is null, an in-memory
// clipboard answers.
CClipboard*& Installed() {
    static CClipboard* pClipboard = nullptr;
    return pClipboard;
}

} // namespace

CClipboard& AfxGetClipboard() {
    static CMemoryClipboard local;
    return Installed() ? *Installed() : local;
}

void AfxSetClipboard(CClipboard* pClipboard) {
    Installed() = pClipboard;
}
