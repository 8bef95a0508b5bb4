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
    {512, u"opqrstuvwxyzabcdefghijklABCDEFGHIJKLMNOPQRSTUVWX-/"},
    {57344, u"ZelEdit"},
    {57345, u"レディ"},
    {61442, u"すべてのファイル (*.*)"},
    {61697, u"ドキュメントを開けませんでした。"},
    {61698, u"ドキュメントを保存できませんでした。"},
    {61699, u"%1 への変更を保存しますか?"},
    {61700, u"空のドキュメントを作成できませんでした。"},
    {61712, u"整数を入力してください。"},
    {61714, u"%1 から %2 までの整数を入力してください。"},
    {61856, u"%1 へのアクセス中に原因不明のエラーが発生しました。"},
    {61857, u"%1 へのアクセス中に原因不明のエラーが発生しました。"},
    {61858, u"%1 が見つかりません。"},
    {61859, u"%1 のパスが正しくありません。"},
    {61860, u"開いているファイルが多すぎるため、%1 を開けませんでした。"},
    {61861, u"%1 へのアクセスが拒否されました。"},
    {61862, u"%1 に無効なファイル ハンドルが結び付けられています。"},
    {61863, u"%1 は現在のフォルダーのため、削除できませんでした。"},
    {61864, u"フォルダーがいっぱいのため、%1 を作成できませんでした。"},
    {61865, u"%1 の読み書きの位置を移動できませんでした。"},
    {61866, u"%1 へのアクセス中に、ハードウェアの入出力エラーが発生しました。"},
    {61867, u"%1 へのアクセス中に共有違反が発生しました。"},
    {61868, u"%1 へのアクセス中にロック違反が発生しました。"},
    {61869, u"%1 へのアクセス中にディスクがいっぱいになりました。"},
    {61870, u"%1 の終わりを越えて読み書きしようとしました。"},
    {61871, u"%1 はフォルダーです。ファイルではありません。"},
    {61872, u"%1 を保存できません。ファイル自体には書き込めますが、そのフォルダーには新しい"
            u"ファイルを作れません（保存では、新しいファイルを古いファイルの隣に書いてから置き換え"
            u"ます）。「名前を付けて保存」で別のフォルダーに保存できます。"},
};

} // namespace

// Gives other source files their way to the table, which has internal linkage and cannot be named
// outside this one. The texts carry two kinds of placeholder, and an edit must keep each text's
// own kind: 257 to 259 use %s and %d, so 258 takes four strings and then an integer, while
// messages such as 61699 and 61714 use %1 and %2.
StringBlock CoreStrings() {
    // The count comes from the array itself, so a new row needs no change here and the table needs
    // no end marker. It counts rows, not literals: the adjacent pieces of 61872 join into one text
    // and count once. The array has static storage, so it outlives this call.
    return {kCore, std::size(kCore)};
}

} // namespace zelres
