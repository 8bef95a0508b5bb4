// Helpers of the recovery tests: files in a folder, songs as another editor left them, the
// lock of an editor that is gone, waiting for the worker.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);
// The names of the files in a folder, sorted.
QStringList FileNames(const QString& folder);
// Song nId of owner as an editor writes it: copy 1 and a record naming it.
void PutSong(const QString& folder, const QString& owner, int nId, const QByteArray& bytes,
             const QString& strPathName);
// A lock file as QLockFile writes it, of a process of this machine and boot that has ended.
void WriteDeadLock(const QString& path);
// Handles events until the condition holds or five seconds have passed; whether it holds.
bool WaitUntil(const std::function<bool()>& condition, int nTimeoutMs = 5000);
