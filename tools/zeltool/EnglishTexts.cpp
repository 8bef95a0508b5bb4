// The English texts zeltool puts in front of the editor's string table.
#include "tools/zeltool/EnglishTexts.h"

#include "resources/ResourceIds.h"

#include <iterator>

namespace {

// Sorted by id.
const StringOverride kEnglish[] = {
    {AFX_IDP_FAILED_TO_OPEN_DOC, u"Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, u"Failed to save document."},
    {AFX_IDP_FAILED_TO_CREATE_DOC, u"Failed to create empty document."},
    {AFX_IDP_FILE_NONE, u"An unknown error occurred while accessing %1."},
    {AFX_IDP_FILE_GENERIC, u"An unknown error occurred while accessing %1."},
    {AFX_IDP_FILE_NOT_FOUND, u"%1 was not found."},
    {AFX_IDP_FILE_BAD_PATH, u"%1 contains an invalid path."},
    {AFX_IDP_FILE_TOO_MANY_OPEN, u"%1 could not be opened because there are too many open files."},
    {AFX_IDP_FILE_ACCESS_DENIED, u"Access to %1 was denied."},
    {AFX_IDP_FILE_INVALID_FILE, u"An invalid file handle was associated with %1."},
    {AFX_IDP_FILE_REMOVE_CURRENT, u"%1 could not be removed because it is the current directory."},
    {AFX_IDP_FILE_DIR_FULL, u"%1 could not be created because the directory is full."},
    {AFX_IDP_FILE_BAD_SEEK, u"Seek failed on %1"},
    {AFX_IDP_FILE_HARD_IO, u"A hardware I/O error was reported while accessing %1."},
    {AFX_IDP_FILE_SHARING, u"A sharing violation occurred while accessing %1."},
    {AFX_IDP_FILE_LOCKING, u"A locking violation occurred while accessing %1."},
    {AFX_IDP_FILE_DISKFULL, u"Disk full while accessing %1."},
    {AFX_IDP_FILE_EOF, u"An attempt was made to access %1 past its end."},
    {IDP_FILE_IS_FOLDER, u"%1 is a folder, not a file."},
};

} // namespace

// Replaces the editor's file messages with the English table for as long as the object lives.
// OpenSong in SongFile.cpp makes one on its stack next to the message log, so a message the
// document raises while opening a file can reach the log in English. The table has static storage
// and outlives every such object. Its length comes from std::size, so a new row needs no count
// changed, but it must go in at its place by id, and its text must keep %1 where the file name
// belongs.
ScopedEnglishTexts::ScopedEnglishTexts() : m_overrides(kEnglish, std::size(kEnglish)) {}
