// Resource numbers: strings, menus, the accelerator table, the tool bar, icons, dialogs.
#pragma once

// Strings and resources of the application.
inline constexpr unsigned IDD_ABOUTBOX = 100;
// A dialog and a string may both carry 100, as IDD_ABOUTBOX and this id do: the kinds are numbered
// apart, so a value has to be unique only within its own kind.
inline constexpr unsigned IDP_OLE_INIT_FAILED = 100;
inline constexpr unsigned IDR_MAINFRAME = 128;
inline constexpr unsigned IDR_ZELEDITTYPE = 129;
inline constexpr unsigned IDS_VERSION = 256;
inline constexpr unsigned IDS_FMT_PROGRAM = 257;
inline constexpr unsigned IDS_FMT_FILEDATA = 258;
inline constexpr unsigned IDS_FMT_SOUNDTEST = 259;
inline constexpr unsigned IDS_NOTE_ALPHABET = 512;

// Event vocabulary entry bases (entry id = base + number).
inline constexpr unsigned IDS_PROGRAM_BASE = 1000;
// Control event 7, for example, has string 2007. The bases lie 1000 apart, so an event number of
// 1000 or more would run into the next group's ids.
inline constexpr unsigned IDS_CONTROL_BASE = 2000;
inline constexpr unsigned IDS_KERNEL_BASE = 3000;
inline constexpr unsigned IDS_SYSTEM_BASE = 4000;

// Framework strings.
inline constexpr unsigned AFX_IDS_APP_TITLE = 57344;
inline constexpr unsigned AFX_IDS_IDLEMESSAGE = 57345;
inline constexpr unsigned AFX_IDS_ALLFILTER = 61442;
inline constexpr unsigned AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
inline constexpr unsigned AFX_IDP_FAILED_TO_SAVE_DOC = 61698;
inline constexpr unsigned AFX_IDP_ASK_TO_SAVE = 61699;
inline constexpr unsigned AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
// The fifteen ids from here to AFX_IDP_FILE_EOF follow the order of the causes in MFC's
// CFileException, so a message id is this one plus the cause: disk full is cause 13 and gives
// 61869. An id inserted or moved within the run would break that sum.
inline constexpr unsigned AFX_IDP_FILE_NONE = 61856;
inline constexpr unsigned AFX_IDP_FILE_GENERIC = 61857;
inline constexpr unsigned AFX_IDP_FILE_NOT_FOUND = 61858;
inline constexpr unsigned AFX_IDP_FILE_BAD_PATH = 61859;
inline constexpr unsigned AFX_IDP_FILE_TOO_MANY_OPEN = 61860;
inline constexpr unsigned AFX_IDP_FILE_ACCESS_DENIED = 61861;
inline constexpr unsigned AFX_IDP_FILE_INVALID_FILE = 61862;
inline constexpr unsigned AFX_IDP_FILE_REMOVE_CURRENT = 61863;
inline constexpr unsigned AFX_IDP_FILE_DIR_FULL = 61864;
inline constexpr unsigned AFX_IDP_FILE_BAD_SEEK = 61865;
inline constexpr unsigned AFX_IDP_FILE_HARD_IO = 61866;
inline constexpr unsigned AFX_IDP_FILE_SHARING = 61867;
inline constexpr unsigned AFX_IDP_FILE_LOCKING = 61868;
inline constexpr unsigned AFX_IDP_FILE_DISKFULL = 61869;
inline constexpr unsigned AFX_IDP_FILE_EOF = 61870;
