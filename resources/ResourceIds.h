// Resource numbers: strings, menus, the accelerator table, the tool bar, icons, dialogs.
#pragma once

// Strings and resources of the application.
inline constexpr unsigned IDD_ABOUTBOX = 100;
// The same number as IDD_ABOUTBOX: dialogs and strings are numbered apart, so a number is unique
// within its kind alone.
inline constexpr unsigned IDP_OLE_INIT_FAILED = 100;
inline constexpr unsigned IDR_MAINFRAME = 128;
// Its string holds seven fields divided by line feeds, the first one empty. The position gives a
// field its meaning, so an empty field must keep its line feed.
inline constexpr unsigned IDR_ZELEDITTYPE = 129;
inline constexpr unsigned IDS_VERSION = 256;
inline constexpr unsigned IDS_FMT_PROGRAM = 257;
// The format takes four strings and then one integer, in this order: Builder, Title, Comment,
// Device, TimeBase.
inline constexpr unsigned IDS_FMT_FILEDATA = 258;
// The format takes four integers: Track, Octave, Rhythm, Program.
inline constexpr unsigned IDS_FMT_SOUNDTEST = 259;
inline constexpr unsigned IDS_NOTE_ALPHABET = 512;

// Event vocabulary entry bases (entry id = base + number).
inline constexpr unsigned IDS_PROGRAM_BASE = 1000;
// The bases are 1000 apart, so numbers in the first three groups must stay below 1000: program 999
// is entry 1999, but program 1000 would be 2000, the first control entry.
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
inline constexpr unsigned AFX_IDP_PARSE_INT = 61712;
inline constexpr unsigned AFX_IDP_PARSE_INT_RANGE = 61714;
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
inline constexpr unsigned IDP_FILE_IS_FOLDER = 61871;

// Messages of the application shell (printing, removal of the desktop registration).
inline constexpr unsigned IDS_UNREGISTER_DONE = 300;
inline constexpr unsigned IDS_UNREGISTER_PARTIAL = 301;
inline constexpr unsigned IDP_NO_PRINTER = 302;
inline constexpr unsigned IDP_PRINTER_NOT_FOUND = 303;
inline constexpr unsigned IDP_FAILED_TO_PRINT = 304;

// Printing: the header of a printed page, the preview's title and the progress text.
inline constexpr unsigned IDS_PRINT_SONG_INFO = 340;
inline constexpr unsigned IDS_PRINT_PAGE_NUMBER = 341;
inline constexpr unsigned IDS_PRINT_PREVIEW_TITLE = 342;
inline constexpr unsigned IDS_PRINT_PROGRESS = 343;
inline constexpr unsigned IDS_PRINT_PDF_FILTER = 344;
inline constexpr unsigned IDP_FAILED_TO_WRITE_PDF = 345;
// Messages about the song's file when another program changed it, and why Save cannot write.
inline constexpr unsigned IDP_FILE_CHANGED_RELOAD = 360;
inline constexpr unsigned IDP_FILE_CHANGED_MODIFIED = 361;
inline constexpr unsigned IDP_FILE_GONE = 362;
inline constexpr unsigned IDP_SAVE_OVER_CHANGED = 363;
inline constexpr unsigned IDP_SAVE_GONE = 364;
inline constexpr unsigned IDP_SAVE_READ_ONLY = 365;
inline constexpr unsigned IDS_BUTTON_OVERWRITE = 366;
inline constexpr unsigned IDS_BUTTON_SAVE_AS = 367;
inline constexpr unsigned IDS_BUTTON_CANCEL = 368;
// The status bar after a block's paste whose lines fell below the last track.
inline constexpr unsigned IDS_PASTE_ROWS_LEFT_OUT = 369;

// Messages of the dialogs.
inline constexpr unsigned IDP_EVENT_VALUE_BRACKET = 320;
inline constexpr unsigned IDP_UNENCODABLE_CHAR = 321;
inline constexpr unsigned IDP_EVENT_NO_NUMBER = 324;
inline constexpr unsigned IDP_COMMENT_ESCAPE = 325;

// Commands of the application; the menu item, key and tool-bar button of a command share its
// id, and its string-table entry is its prompt ("status-bar text\ntool tip").
inline constexpr unsigned ID_SONG_INFO = 32774;
inline constexpr unsigned ID_INSERT_EVENT = 32779;
inline constexpr unsigned ID_MOVE_PAGE_RIGHT = 32781;
inline constexpr unsigned ID_MOVE_PAGE_LEFT = 32782;
inline constexpr unsigned ID_MOVE_END = 32783;
inline constexpr unsigned ID_MOVE_HOME = 32784;
inline constexpr unsigned ID_SELECT_PAGE = 32796;
inline constexpr unsigned ID_FILE_EXPORT_PDF = 32800;
inline constexpr unsigned ID_EDIT_PASTE_ROWS = 32801;
inline constexpr unsigned ID_VIEW_ZOOM_IN = 32810;
inline constexpr unsigned ID_VIEW_ZOOM_OUT = 32811;
inline constexpr unsigned ID_VIEW_ZOOM_RESET = 32812;
inline constexpr unsigned ID_VIEW_PIN_LABELS = 32813;

// Commands of the framework.
inline constexpr unsigned ID_FILE_NEW = 57600;
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_FILE_CLOSE = 57602;
inline constexpr unsigned ID_FILE_SAVE = 57603;
inline constexpr unsigned ID_FILE_SAVE_AS = 57604;
inline constexpr unsigned ID_FILE_PRINT = 57607;
inline constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr unsigned ID_FILE_MRU_FILE1 = 57616;
inline constexpr unsigned ID_FILE_MRU_LAST = 57631;
inline constexpr unsigned ID_EDIT_COPY = 57634;
inline constexpr unsigned ID_EDIT_CUT = 57635;
inline constexpr unsigned ID_EDIT_PASTE = 57637;
inline constexpr unsigned ID_EDIT_SELECT_ALL = 57642;
inline constexpr unsigned ID_EDIT_UNDO = 57643;
inline constexpr unsigned ID_EDIT_REDO = 57644;
inline constexpr unsigned ID_WINDOW_NEW = 57648;
inline constexpr unsigned ID_WINDOW_ARRANGE = 57649;
inline constexpr unsigned ID_WINDOW_CASCADE = 57650;
inline constexpr unsigned ID_WINDOW_TILE_HORZ = 57651;
inline constexpr unsigned ID_WINDOW_SPLIT = 57653;
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_APP_EXIT = 57665;
inline constexpr unsigned ID_NEXT_PANE = 57680;
inline constexpr unsigned ID_PREV_PANE = 57681;
inline constexpr unsigned ID_INDICATOR_CAPS = 59137;
inline constexpr unsigned ID_INDICATOR_NUM = 59138;
inline constexpr unsigned ID_INDICATOR_SCRL = 59139;
inline constexpr unsigned ID_VIEW_TOOLBAR = 59392;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 59393;
