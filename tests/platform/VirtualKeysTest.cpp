// The control characters of Ctrl with a key, shared by the view and zeltool's key strokes.
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(VirtualKeys, CtrlTypesTheControlCharacterOfALetterOrABracketOnly) {
    const struct {
        char16_t key;
        char16_t typed;
    } cases[] = {
        {u'A', 0x01}, {u'a', 0x01}, {u'M', 0x0D}, {u'z', 0x1A}, {u'[', 0x1B}, {u'\\', 0x1C},
        {u']', 0x1D}, {u'@', 0},    {u'^', 0},    {u'_', 0},    {u'`', 0},    {u'{', 0},
        {u'5', 0},    {u' ', 0},    {u'-', 0},    {u'\x7f', 0}, {u'あ', 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CtrlCharacter(c.key), c.typed) << "key " << static_cast<int>(c.key);
}

} // namespace
