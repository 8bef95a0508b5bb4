// Face lookup and sizing for font descriptions, kept per description.
#include "platform/qt/draw/FontMatch.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace {

// Fixed-pitch faces with Japanese, most like the Windows faces first (IPAGothic has the same
// metrics as "MS ゴシック").
const QStringList& JapaneseFixedFaces() {
    static const QStringList faces = {
        QStringLiteral("IPAGothic"),
        QStringLiteral("IPAexGothic"),
        QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("VL Gothic"),
        QStringLiteral("TakaoGothic"),
        QStringLiteral("MS Gothic"),
    };
    return faces;
}

// Characters whose ink decides how large a face may be drawn in a cell.
const QString& InkSample() {
    static const QString sample = QStringLiteral(
        "opqrstuvwxyzabcdefghijklABCDEFGHIJKLMNOPQRSTUVWX-/()[]<>=|_gjpqy0123456789漢字音楽あア");
    return sample;
}

QString FindFamily(const LOGFONT& lf) {
    const QString face = FaceName(lf);
    if (!face.isEmpty() && QFontDatabase::hasFamily(face))
        return face;
    for (const QString& candidate : JapaneseFixedFaces())
        if (QFontDatabase::hasFamily(candidate))
            return candidate;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

CMatchedFont Make(const LOGFONT& lf) {
    CMatchedFont m;
    m.strFamily = FindFamily(lf);
    QFont font(m.strFamily);
    font.setStyleHint((lf.lfPitchAndFamily & 0x3) == FIXED_PITCH ||
                              (lf.lfPitchAndFamily & 0xF0) == FF_MODERN
                          ? QFont::TypeWriter
                          : QFont::AnyStyle);
    font.setFixedPitch((lf.lfPitchAndFamily & 0x3) == FIXED_PITCH);
    font.setWeight(lf.lfWeight <= 0 ? QFont::Normal
                                    : static_cast<QFont::Weight>(std::clamp(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // Draft quality is drawn unsmoothed and fully hinted, on whole-pixel advances: at the small
    // sizes it is asked for, the Windows faces show their bitmap strikes, and text keeps its
    // exact colour.
    if (lf.lfQuality == NONANTIALIASED_QUALITY || lf.lfQuality == DRAFT_QUALITY) {
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferFullHinting);
    } else if (lf.lfQuality == ANTIALIASED_QUALITY)
        font.setStyleStrategy(QFont::PreferAntialias);
    // Escapement and orientation are not honoured: text is always drawn horizontally.

    // A positive height is the character cell, a negative one the em. Faces put different
    // room around the em, so for a cell take the largest size whose glyphs (the note alphabet,
    // brackets, Japanese) fit into it, as they do in the Windows face.
    const int nWanted = lf.lfHeight == 0 ? 16 : std::abs(lf.lfHeight);
    int nPixels = nWanted;
    font.setPixelSize(nPixels);
    QRect ink = QFontMetrics(font).tightBoundingRect(InkSample());
    if (lf.lfHeight > 0) {
        while (nPixels > 1 && ink.height() > nWanted) {
            font.setPixelSize(--nPixels);
            ink = QFontMetrics(font).tightBoundingRect(InkSample());
        }
    }
    if (lf.lfWidth > 0) {
        const int nNatural = std::max(QFontMetrics(font).horizontalAdvance(QLatin1Char('x')), 1);
        font.setStretch(std::clamp(lf.lfWidth * 100 / nNatural, 1, 4000));
    }
    const QFontMetrics fm(font);
    m.font = font;
    if (lf.lfHeight > 0) {
        // The baseline where the face puts it, moved only as far as keeps the ink in the cell.
        m.nCellHeight = nWanted;
        m.nAscent =
            std::clamp(fm.ascent(), -ink.top(), std::max(nWanted - 1 - ink.bottom(), -ink.top()));
    } else {
        m.nCellHeight = fm.height();
        m.nAscent = fm.ascent();
    }
    m.nFaceAscent = fm.ascent();
    m.nAveCharWidth = fm.horizontalAdvance(QLatin1Char('x'));
    return m;
}

} // namespace

const QStaticText& CMatchedFont::Layout(const QString& strLine) const {
    auto it = m_layouts.find(strLine);
    if (it != m_layouts.end())
        return it->second;
    // Value texts are free text; keep the cache from growing without bound.
    if (m_layouts.size() >= 4096)
        m_layouts.clear();
    QStaticText text(strLine);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font);
    return m_layouts.emplace(strLine, text).first->second;
}

namespace {

using FontCache = QHash<QByteArray, std::shared_ptr<const CMatchedFont>>;

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

// Fonts must not outlive the application object that made them.
void ClearCache() {
    Cache().clear();
}

} // namespace

// The cache key is the description's bytes, so it must have no padding.
static_assert(std::has_unique_object_representations_v<LOGFONT>);

const CMatchedFont& MatchFont(const LOGFONT& lf) {
    const QByteArray key(reinterpret_cast<const char*>(&lf), sizeof lf);
    FontCache& cache = Cache();
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        if (cache.isEmpty())
            qAddPostRoutine(ClearCache);
        it = cache.insert(key, std::make_shared<const CMatchedFont>(Make(lf)));
    }
    return **it;
}
