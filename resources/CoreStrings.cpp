// Strings of the song core and the framework's document messages.
#include "resources/StringTable.h"

#include <iterator>

namespace zelres {

namespace {

// Sorted by id.
const StringEntry kCore[] = {
    {100,
     u"OLE の初期化に失敗しました。OLE ライブラリのバージョンが正しいことを確認してください。"},
    {128, u"ZelEdit"},
    {129,
     u"\nZelEdit\nZelEdit\nZelnote Data Files (*.zel)\n.zel\nZelEdit.Document\nZelEdit.Document"},
    {256, u"ZELEdit ver1.0.1.4"},
    {257, u"[Program]\r\nVersion=%s\r\n\r\n"},
    {258,
     u"[FileData]\r\nBuilder=%s\r\nTitle=%s\r\nComment=%s\r\nDevice=%s\r\nTimeBase=%d\r\n\r\n"},
    {259, u"[SoundTest]\r\nTrack=%d\r\nOctave=%d\r\nRhythm=%d\r\nProgram=%d\r\n\r\n"},
    {360, u"%1 はほかのプログラムによって変更されました。\nファイルから読み込み直しますか?"},
    {361, u"%1 はほかのプログラムによって変更されました。\nこの曲の変更はまだ保存されていません。"
          u"上書き保存するときは、その前に確認します。"},
    {362, u"%1 は削除されたか、名前が変更されました。\n保存するときに、この名前でファイルを"
          u"作り直すかどうかを確認します。"},
    {363, u"%1 は、最後に開いたか保存した後に、ほかのプログラムによって変更されています。"
          u"\n上書き保存すると、その変更は失われます。"},
    {364, u"%1 は削除されたか、名前が変更されています。\nこの名前でファイルを作り直して"
          u"保存しますか?"},
    {365, u"%1 は読み取り専用のため、上書き保存できません。\n別の名前で保存してください。"},
    {366, u"上書き保存"},
    {367, u"名前を付けて保存"},
    {368, u"キャンセル"},
    {512, u"opqrstuvwxyzabcdefghijklABCDEFGHIJKLMNOPQRSTUVWX-/"},
    {57344, u"ZelEdit"},
    {57345, u"レディ"},
    {61442, u"All Files (*.*)"},
    {61697, u"Failed to open document."},
    {61698, u"Failed to save document."},
    {61699, u"Save changes to %1?"},
    {61700, u"Failed to create empty document."},
    {61712, u"Please enter an integer."},
    {61714, u"Please enter an integer between %1 and %2."},
    {61856, u"An unknown error occurred while accessing %1."},
    {61857, u"An unknown error occurred while accessing %1."},
    {61858, u"%1 was not found."},
    {61859, u"%1 contains an invalid path."},
    {61860, u"%1 could not be opened because there are too many open files."},
    {61861, u"Access to %1 was denied."},
    {61862, u"An invalid file handle was associated with %1."},
    {61863, u"%1 could not be removed because it is the current directory."},
    {61864, u"%1 could not be created because the directory is full."},
    {61865, u"Seek failed on %1"},
    {61866, u"A hardware I/O error was reported while accessing %1."},
    {61867, u"A sharing violation occurred while accessing %1."},
    {61868, u"A locking violation occurred while accessing %1."},
    {61869, u"Disk full while accessing %1."},
    {61870, u"An attempt was made to access %1 past its end."},
    {61871, u"%1 is a folder, not a file."},
    {61872, u"%1 cannot be saved: its folder does not allow new files, although the file itself "
            u"is writable (saving writes the new file beside the old one first). Save As can "
            u"save the song in another folder."},
};

} // namespace

StringBlock CoreStrings() {
    return {kCore, std::size(kCore)};
}

} // namespace zelres
