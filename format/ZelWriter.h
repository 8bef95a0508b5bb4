// The song file writer: a header and 19 tracks into the bytes of a song file.
#pragma once

#include "model/ZelCode.h"
#include "model/ZelHeader.h"
#include "platform/Archive.h"

#include <QByteArray>

void WriteHeader(const CZelHeader& header, CArchive& ar);
// progress hears of each line written, by its tokens.
void WriteBody(const CZelCode& code, CArchive& ar, const CProgressRange& progress = {});
// The whole file as bytes, for tools and tests.
QByteArray SongBytes(const CZelHeader& header, const CZelCode& code);
