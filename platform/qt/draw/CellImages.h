// CCellImages: pictures of filled boxes with their text, kept per font. A view paints the same
// few boxes again and again (a note character in its cell, an event's name over its value in
// its box): putting down a picture of the box costs one copy of pixels, where the fill and the
// text cost a fill, a layout lookup and a glyph run for each. A picture is kept only for what
// decides every one of its pixels (the key below); it is made by the same drawing code as the
// box drawn directly, on a device of the same format and scale, so the two are the same pixels.
#pragma once

#include "platform/draw/DrawTypes.h"

#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

// What decides the pixels of a box, besides its font (each font keeps its own pictures).
struct CCellKey {
    QString strText;
    unsigned nFormat = 0; // DrawText's format
    int nWidth = 0;
    int nHeight = 0;
    COLORREF crFill = 0;
    COLORREF crText = 0;
    int nScale = 1;      // device pixels per pixel
    unsigned nHints = 0; // the painter's render hints
    QImage::Format format = QImage::Format_Invalid;

    bool operator==(const CCellKey&) const = default;
};

struct CCellKeyHash {
    std::size_t operator()(const CCellKey& key) const noexcept;
};

struct CCellImage {
    // Null when the text reaches out of its box: that box is drawn directly each time.
    QImage image;
    int nTextHeight = 0; // what DrawText returned
};

class CCellImages {
public:
    const CCellImage* Find(const CCellKey& key) const;
    // Keeps a picture; forgets every other one first when they hold too many pixels.
    const CCellImage& Add(const CCellKey& key, CCellImage cell);

    std::size_t Count() const { return m_cells.size(); }
    // Pictures made since the start, over all fonts: tests see from it whether a paint drew
    // from what was kept.
    static std::uint64_t MadeCount();

private:
    std::unordered_map<CCellKey, CCellImage, CCellKeyHash> m_cells;
    std::size_t m_nBytes = 0;
};
