// Opening a song file the way the editor does, with the reason when it cannot be opened.
#pragma once

#include "document/ZelEditDoc.h"

#include <QJsonObject>
#include <QString>
#include <memory>

struct OpenedSong {
    std::unique_ptr<CZelEditDoc> doc;
    bool readable = false; // the file could be read at all
    bool accepted = false; // it begins with the magic
    QString error;         // why it could not be read
    CReadLosses losses;    // what a song lost or had replaced on reading
};

// Reads the file into a new document; aligns it unless bAlign is false (then the tracks are
// as the reader filled them, cursor on the first token of track 0).
OpenedSong OpenSong(const QString& path, bool bAlign = true);

// The song as zeltool dump shows it: "accepted", "header", "cursor" and "tracks".
QJsonObject SongJson(const CZelEditDoc& doc, bool bAccepted);

// Writes bytes to path as the editor's Save does (the old file stays as it was on failure, and
// keeps its identity) or to stdout when path is empty or "-". Returns an error text with the
// system's reason, empty on success.
QString WriteOutput(const QString& path, const QByteArray& bytes);

// stdout / stderr as UTF-8 text.
void Out(const QString& text);
void Err(const QString& text);
