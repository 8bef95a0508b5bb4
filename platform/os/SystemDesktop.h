// Whether the desktop follows the freedesktop.org conventions (desktop entries and
// shared-mime-info types below $XDG_DATA_HOME), which the file-type registration writes.
#pragma once

// True on Linux; false on other systems and with the portable fallbacks, where the
// registration writes nothing and reports that it could not register.
bool HasXdgDesktop();
