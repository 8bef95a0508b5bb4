// Who the program runs as, and the checks of files and connections that rest on it: the
// running editor's endpoint trusts only its own user's folders, socket files and peers.
#pragma once

#include <QString>
#include <QtGlobal>

// This process's user id (the effective one); with the portable fallbacks, the owner of the
// home folder (0 where the system reports no owners).
unsigned CurrentUserId();
// True when the file exists and belongs to another user (a link is not followed).
bool IsOtherUsersFile(const QString& strPath);
// True when strPath is a folder of this user that nobody else may enter.
bool IsPrivateFolder(const QString& strPath);
// True when the peer of a connected local socket runs as this user. Where the system does not
// tell, true: the socket's own permissions then stand alone.
bool PeerIsThisUser(qintptr nSocketDescriptor);
// False where the answers above come from the portable fallbacks (Qt's file information).
bool HasSystemUsers();
