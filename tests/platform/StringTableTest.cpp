// The string table speaks Japanese: the framework's texts the editor shows, the file errors,
// printing and registration; only data (formats, the note alphabet, the vocabulary, names)
// stays as it is. zeltool's English texts go in front of the table only while it asks.
#include "platform/StringTable.h"
#include "resources/ResourceIds.h"
#include "resources/StringTable.h"

#include <QString>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace {

QString Text(const zelres::StringEntry& entry) {
    return QString::fromUtf16(entry.text);
}

bool HasJapanese(const QString& text) {
    for (const QChar ch : text)
        if (ch.unicode() >= 0x3000) // kana, ideographs, full-width forms
            return true;
    return false;
}

} // namespace

TEST(StringTableTest, TheFrameworkMessagesHaveTheirJapaneseTexts) {
    const struct {
        unsigned nID;
        const char16_t* text;
    } cases[] = {
        {AFX_IDP_ASK_TO_SAVE, u"%1 への変更を保存しますか?"},
        {AFX_IDP_PARSE_INT, u"整数を入力してください。"},
        {AFX_IDP_PARSE_INT_RANGE, u"%1 から %2 までの整数を入力してください。"},
        {AFX_IDP_FAILED_TO_OPEN_DOC, u"ドキュメントを開けませんでした。"},
        {AFX_IDP_FAILED_TO_SAVE_DOC, u"ドキュメントを保存できませんでした。"},
        {AFX_IDP_FAILED_TO_CREATE_DOC, u"空のドキュメントを作成できませんでした。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadString(c.nID), QString::fromUtf16(c.text)) << c.nID;
}

// Every message names its file where the English one did: "%1" survives the translation.
TEST(StringTableTest, EveryFileAndPrintingMessageIsJapaneseAndNamesItsFile) {
    std::set<unsigned> ids{IDP_PRINTER_NOT_FOUND, IDP_FAILED_TO_PRINT};
    for (unsigned nID = AFX_IDP_FILE_NONE; nID <= IDP_FILE_IS_FOLDER; ++nID)
        ids.insert(nID);
    for (const unsigned nID : ids) {
        const QString text = LoadString(nID);
        EXPECT_TRUE(HasJapanese(text)) << nID << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("%1"))) << nID;
    }
    for (const unsigned nID : {IDS_UNREGISTER_DONE, IDS_UNREGISTER_PARTIAL, IDP_NO_PRINTER})
        EXPECT_TRUE(HasJapanese(LoadString(nID))) << nID;
}

// The table's shell and core blocks hold no English text: each entry has Japanese, or is one
// of the data entries below, which files, names and indicators depend on.
TEST(StringTableTest, NoEnglishTextIsLeftButData) {
    const std::set<unsigned> data{
        128, // the application's name "ZelEdit" (main window title)
        129, // the document template: names, the ".zel" filter, the registry type
        256, // the version written into every song file
        257, // header templates of the song file
        258,   259,
        341,   // a printed page's number "n / m": figures only
        512,   // the note alphabet
        57344, // the application's name, the caption of every box
        59137, // the lock-key indicators CAP, NUM, SCRL
        59138, 59139,
    };
    for (const zelres::StringBlock block : {zelres::CoreStrings(), zelres::ShellStrings()}) {
        for (std::size_t i = 0; i < block.count; ++i) {
            const zelres::StringEntry& entry = block.entries[i];
            if (data.count(entry.id) != 0)
                continue;
            EXPECT_TRUE(HasJapanese(Text(entry))) << entry.id << ": " << Text(entry).toStdString();
        }
    }
    // The vocabulary (instrument and event names, 1000-4127) is data of the songs: its long
    // names are the file's words; its descriptions are Japanese already.
    const zelres::StringBlock vocab = zelres::VocabStrings();
    for (std::size_t i = 0; i < vocab.count; ++i) {
        EXPECT_GE(vocab.entries[i].id, IDS_PROGRAM_BASE);
        EXPECT_LT(vocab.entries[i].id, IDS_SYSTEM_BASE + 128);
    }
}

TEST(StringTableTest, OverridesComeFirstOnlyWhileTheyLive) {
    const StringOverride english[] = {{AFX_IDP_FILE_NOT_FOUND, u"%1 was not found."}};
    const QString japanese = LoadString(AFX_IDP_FILE_NOT_FOUND);
    {
        const ScopedStringOverrides scoped(english, std::size(english));
        EXPECT_EQ(LoadString(AFX_IDP_FILE_NOT_FOUND), QStringLiteral("%1 was not found."));
        EXPECT_EQ(LoadString(AFX_IDP_FILE_ACCESS_DENIED),
                  QStringLiteral("%1 へのアクセスが拒否されました。"));
    }
    EXPECT_EQ(LoadString(AFX_IDP_FILE_NOT_FOUND), japanese);
}
