// Strings of the application shell: command prompts, indicators, registration reports.
#include "app/resources/StringTable.h"

#include <iterator>

namespace zelres {

namespace {

// Sorted by id. A prompt is the status-bar text, a line feed and the tool tip.
const StringEntry kShell[] = {
    {300, u"System registry entries have been removed and the INI file (if any) was deleted."},
    {301, u"Not all of the system registry entries (or INI file) were removed."},
    {302, u"No printer is installed."},
    {303, u"The printer %1 was not found."},
    {304, u"Failed to print %1."},
    {32774, u"曲情報入力ダイアログボックスを開く\n曲情報の編集"},
    {32779, u"イベントを挿入します\nイベントの挿入"},
    {32781, u"1ページ右へ移動\n右へ"},
    {32782, u"1ページ左へ移動\n左へ"},
    {32783, u"終端へ移動\n終端へ"},
    {32784, u"先頭へ移動\n先頭へ"},
    {57600, u"新規にファイルを作成\n新規ファイル"},
    {57601, u"既存のファイルを開く\n開く"},
    {57602, u"作業中のファイルを閉じる\n閉じる"},
    {57603, u"作業中のファイルを上書きして保存\n保存"},
    {57604, u"作業中のファイルを新しい名前で保存\n名前をつけて保存"},
    {57616, u"指定のファイルを開く"},
    {57617, u"指定のファイルを開く"},
    {57618, u"指定のファイルを開く"},
    {57619, u"指定のファイルを開く"},
    {57620, u"指定のファイルを開く"},
    {57621, u"指定のファイルを開く"},
    {57622, u"指定のファイルを開く"},
    {57623, u"指定のファイルを開く"},
    {57624, u"指定のファイルを開く"},
    {57625, u"指定のファイルを開く"},
    {57626, u"指定のファイルを開く"},
    {57627, u"指定のファイルを開く"},
    {57628, u"指定のファイルを開く"},
    {57629, u"指定のファイルを開く"},
    {57630, u"指定のファイルを開く"},
    {57631, u"指定のファイルを開く"},
    {57634, u"選択範囲をコピーしてクリップボードに保存\nコピー"},
    {57635, u"選択範囲を切り取ってクリップボードに保存\n切り取り"},
    {57637, u"クリップボードの内容を貼り付け\n貼り付け"},
    {57642, u"カーソルのあるトラックをすべて選択\nすべて選択"},
    {57643, u"直前に行った動作を元に戻す\n元に戻す"},
    {57648, u"作業中のウィンドウを複写して表示\n新規ウィンドウ"},
    {57649, u"ウィンドウの下部にアイコンを整列\nアイコンの整列"},
    {57650, u"ウィンドウを重ねて表示\n重ねて表示"},
    {57651, u"ウィンドウを並べて表示\n並べて表示"},
    {57664, u"プログラム情報、バージョン、著作権を表示します。\nバージョン情報"},
    {57665, u"アプリケーションを終了し、ファイルの保存を指示\n終了"},
    {57680, u"次のウィンドウに切り替える\n次のペイン"},
    {57681, u"前のウィンドウに切り替える\n前のペイン"},
    {59137, u"CAP"},
    {59138, u"NUM"},
    {59139, u"SCRL"},
    {59392, u"ツール バーの 表示/非表示\nツール バーの表示切り替え"},
    {59393, u"ステータス バーの 表示/非表示\nステータス バーの表示切り替え"},
};

} // namespace

// Gives out a pointer to the table and its length, not a copy. kShell has static storage, so the
// block stays valid for the whole run and the caller has nothing to free. Entries without a line
// feed, such as the reports at 300 to 304 and the sixteen equal prompts at 57616 to 57631, have no
// tool tip part.
StringBlock ShellStrings() {
    // The length is taken from the array itself, so a row added to kShell is counted without a
    // change here. The new row has to go in at its place by id, because nothing sorts the table on
    // the way out.
    return {kShell, std::size(kShell)};
}

} // namespace zelres
