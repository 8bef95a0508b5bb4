// The freedesktop.org desktop: present on Linux builds without the portable fallbacks.
#include "platform/os/SystemDesktop.h"

bool HasXdgDesktop() {
#if ZEL_OS_LINUX
    return true;
#else
    return false;
#endif
}
