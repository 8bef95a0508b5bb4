// Finding a face for a font description. The description asks for a Windows face ("MS
// ゴシック"); where the system lacks it we take a fixed-pitch face that shows the note
// alphabet and Japanese (IPAGothic), else the system's monospace face, and size it so that
// its character cell fits the height asked for.
#pragma once

#include "platform/draw/DrawTypes.h"
#include "platform/qt/draw/CellImages.h"

#include <QFont>
#include <QStaticText>
#include <QString>
#include <unordered_map>

struct CMatchedFont {
    QFont font;
    QString strFamily; // the face found
    int nCellHeight;   // pitch of text lines: the height asked for when it is a cell height
    int nAscent;       // from a line's top down to its baseline
    int nFaceAscent;   // the face's own ascent, where QStaticText puts the baseline
    int nAveCharWidth; // advance of "x"

    // A line of text laid out in this font. Views draw the same few texts (note characters,
    // event names, values) on every paint; shaping them once keeps a paint fast.
    const QStaticText& Layout(const QString& strLine) const;
    // Pictures of boxes filled and written in this font (see CellImages.h).
    CCellImages& Cells() const { return m_cells; }

private:
    mutable std::unordered_map<QString, QStaticText> m_layouts;
    mutable CCellImages m_cells;
};

// The face for a description; results are kept for the life of the application object.
// Needs a QGuiApplication.
const CMatchedFont& MatchFont(const LOGFONT& lf);
