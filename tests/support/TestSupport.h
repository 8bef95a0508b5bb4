// Helpers shared by the tests: songs from text, tracks as text, fixture paths.
#pragma once

#include "model/ZelCode.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

// Appends the tokens of each line to tracks 0, 1, ... (other tracks stay empty).
void FillTracks(CZelCode& code, std::initializer_list<const char*> lines);
void FillTracks(CZelCode& code, const QStringList& lines);
// The token texts of one track, concatenated ("[]ab[%1]").
QString TrackText(const CZelCode& code, int nTrackNo);
// The texts of tracks 0 .. n-1.
QStringList TrackTexts(const CZelCode& code, int n = 19);
// A path below the source tree (ZEL_SOURCE_DIR), e.g. "examples/example.zel".
QString SourcePath(const QString& relative);
