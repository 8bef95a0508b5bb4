// Tests of the running editor's endpoint: its name per user and display, the request format
// and what the running editor does with requests, including what a crashed editor left.
#include "tests/app/AppTestSupport.h"

#include "app/MainFrm.h"
#include "platform/DocManager.h"
#include "platform/qt/shell/InstanceChannel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <algorithm>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Checks the server name and the request format as pure functions first, with no editor running,
// then starts an editor in this process and sends it requests over a real local socket. Client and
// server share one thread, so a reply can arrive only while the client's wait lets events run.
// Malformed requests are mostly built by hand, byte by byte, so that they do not depend on the
// encoder being tested. What a request did is read back from window titles, messages and the state
// of the channel.
TEST(InstanceServerNameTest, OneEndpointPerUserAndDisplay) {
    const InstanceEnvironment base{QStringLiteral("/run/user/1000"), QStringLiteral("xcb"),
                                   QStringLiteral(":0"), 1000};
    const QString name = InstanceServerName(base);
    EXPECT_TRUE(name.startsWith(QStringLiteral("/run/user/1000/zeledit-"))) << name.toStdString();

    // Changes one field in a copy of base and leaves base as it is, so a different name can only
    // come from that field.
    const auto with = [&base](auto change) {
        InstanceEnvironment env = base;
        change(env);
        return InstanceServerName(env);
    };
    // The screens of one display share the editor.
    EXPECT_EQ(with([](InstanceEnvironment& e) { e.m_strDisplay = QStringLiteral(":0.1"); }), name);
    const struct {
        const char* what;
        QString name;
    } others[] = {
        {"another display",
         with([](InstanceEnvironment& e) { e.m_strDisplay = QStringLiteral(":1"); })},
        {"another platform",
         with([](InstanceEnvironment& e) { e.m_strPlatform = QStringLiteral("wayland"); })},
        {"another user's runtime folder", with([](InstanceEnvironment& e) {
             e.m_strRuntimeDir = QStringLiteral("/run/user/1001");
         })},
    };
    for (const auto& other : others)
        EXPECT_NE(other.name, name) << other.what;

    // Without a runtime folder the name carries the user's id.
    InstanceEnvironment noRuntime = base;
    noRuntime.m_strRuntimeDir.clear();
    const QString shared = InstanceServerName(noRuntime);
    EXPECT_TRUE(shared.startsWith(QStringLiteral("zeledit-1000-"))) << shared.toStdString();
    // Only the id changes here, so two users without a runtime folder still get different names.
    noRuntime.m_nUserId = 1001;
    EXPECT_TRUE(InstanceServerName(noRuntime).startsWith(QStringLiteral("zeledit-1001-")));
}

namespace {

// Four magic bytes, then the size as 32 bits with the highest byte first: a size of 10 becomes 00
// 00 00 0A. The size is written as given and never compared with a payload, so a caller can
// announce more than it sends.
QByteArray Header(const char* magic, quint32 size) {
    QByteArray bytes(magic, 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((size >> shift) & 0xFF);
    return bytes;
}

// The announced size matches the payload, so a bad case built with this has to be refused for its
// content and not for its length.
QByteArray Request(const QByteArray& payload) {
    return Header("ZEL1", static_cast<quint32>(payload.size())) + payload;
}

} // namespace

TEST(InstanceRequestTest, OnlyWellFormedRequestsGiveFiles) {
    // A space and a character outside ASCII: paths must come back unchanged, neither split at
    // spaces nor limited to one-byte characters.
    const QStringList two{QStringLiteral("/home/u/a song.zel"), QStringLiteral("/tmp/曲.zel")};
    EXPECT_EQ(InstanceRequest::Decode(InstanceRequest::Encode(two)), two);
    // The desktop's activation token travels first, apart from the paths.
    const std::optional<InstanceRequest::Decoded> withToken = InstanceRequest::DecodeRequest(
        InstanceRequest::Encode(two, QStringLiteral("kwin-123_TIME4567")));
    ASSERT_TRUE(withToken.has_value());
    EXPECT_EQ(withToken->m_files, two);
    EXPECT_EQ(withToken->m_strToken, QStringLiteral("kwin-123_TIME4567"));
    EXPECT_TRUE(InstanceRequest::DecodeRequest(InstanceRequest::Encode(two))->m_strToken.isEmpty());

    QByteArray many;
    // The <= makes kMaxFiles + 1 paths, one more than allowed. Each is absolute and ends in its
    // own zero, so each would be acceptable alone.
    for (int i = 0; i <= InstanceRequest::kMaxFiles; ++i)
        many += "/f" + QByteArray::number(i) + '\0';
    // Payloads holding a zero byte are given with an explicit length, because a QByteArray made
    // from a plain literal ends at the first zero. "/a", zero, zero with length 4 is thus the path
    // /a followed by an empty path.
    const struct {
        const char* what;
        QByteArray bytes;
    } bad[] = {
        {"empty", QByteArray()},
        {"header only", Header("ZEL1", 0)},
        {"wrong magic", Header("ZEL2", 3) + QByteArray("/a\0", 3)},
        {"relative path", Request(QByteArray("a.zel\0", 6))},
        {"empty path", Request(QByteArray("/a\0\0", 4))},
        {"no final zero", Request("/a")},
        {"invalid UTF-8", Request(QByteArray("/a\xff\0", 4))},
        {"bytes after the request", Request(QByteArray("/a\0", 3)) + "x"},
        {"too long", Header("ZEL1", InstanceRequest::kMaxPayload + 1) +
                         QByteArray(InstanceRequest::kMaxPayload + 1, '/')},
        {"too many files", Request(many)},
        {"empty token", Request(QByteArray("@token=\0/a\0", 11))},
        {"token with a space", Request(QByteArray("@token=a b\0/a\0", 14))},
        {"token after a path", Request(QByteArray("/a\0@token=t\0", 13))},
        {"token too long",
         Request("@token=" + QByteArray(InstanceRequest::kMaxTokenLength + 1, 't') +
                 QByteArray("\0/a\0", 4))},
        {"token without files", Request(QByteArray("@token=t\0", 9))},
    };
    for (const auto& c : bad)
        EXPECT_FALSE(InstanceRequest::Decode(c.bytes).has_value()) << c.what;

    // While a request may still grow, the server waits for the rest; never past the limit.
    EXPECT_TRUE(InstanceRequest::MayBeIncomplete("ZE"));
    // Ten bytes are announced and four have come, so six may still follow.
    EXPECT_TRUE(InstanceRequest::MayBeIncomplete(Header("ZEL1", 10) + "/abc"));
    // The first byte already differs from the magic, so nothing that follows could make this a
    // request.
    EXPECT_FALSE(InstanceRequest::MayBeIncomplete("XE"));
    // Four bytes are announced and four are there, the final zero included: the request is
    // complete.
    EXPECT_FALSE(InstanceRequest::MayBeIncomplete(Header("ZEL1", 4) + "/ab" + '\0'));
    // The announced size alone settles this, before any payload has come.
    EXPECT_FALSE(InstanceRequest::MayBeIncomplete(Header("ZEL1", 1u << 30)));
}

namespace {

// Sends bytes to the endpoint as another start would and returns what came back before the
// editor closed the connection (it runs on this thread: events are handled meanwhile).
QByteArray SendRaw(const QString& strServerName, const QByteArray& bytes) {
    QLocalSocket socket;
    socket.connectToServer(strServerName);
    // This text differs from both "OK" and an empty reply, so a failed connection cannot pass for
    // a request that was dropped without an answer.
    if (!socket.waitForConnected(2000))
        return QByteArrayLiteral("(no connection)");
    socket.write(bytes);
    QByteArray reply;
    // The reply may come in pieces, so each check adds what has arrived. The wait ends when the
    // editor closes the connection; if it times out instead, what came so far is returned.
    WaitUntil([&socket, &reply] {
        reply += socket.readAll();
        return socket.state() == QLocalSocket::UnconnectedState;
    });
    // Bytes that arrived together with the disconnection can still be read from the socket's
    // buffer.
    return reply + socket.readAll();
}

// Sorted, so that comparisons do not depend on the order in which the frame keeps its children.
QStringList Titles(CMainFrame* frame) {
    QStringList titles;
    for (CMDIChildWnd* child : frame->GetChildren())
        titles << ShownTitle(child);
    titles.sort();
    return titles;
}

} // namespace

TEST_F(AppTest, FilesHandedOverOpenInTheRunningEditorWithItsMessages) {
    const QString first = CopySong(QStringLiteral("first.zel"));
    const QString second = CopySong(QStringLiteral("second.zel"));
    ASSERT_TRUE(Start({first}));
    CInstanceChannel* channel = m_app->GetInstanceChannel();
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(channel->IsListening());
    // The endpoint is this test's own, in its runtime folder.
    EXPECT_TRUE(channel->ServerName().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/'));

    const QString missing = WorkPath(QStringLiteral("missing.zel"));
    // "OK" acknowledges the request, not the opening of each file: it comes although one of the
    // two does not exist.
    EXPECT_EQ(SendRaw(channel->ServerName(), InstanceRequest::Encode({second, missing})),
              QByteArrayLiteral("OK"));
    EXPECT_TRUE(WaitUntil([this] { return Frame()->GetChildren().size() == 2; }));
    FlushEvents();
    EXPECT_EQ(Titles(Frame()),
              (QStringList{QStringLiteral("first.zel"), QStringLiteral("second.zel")}));
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - second.zel"));
    // The missing file gives one message and does not keep the other from opening.
    EXPECT_EQ(Messages(), QStringList{missing + QStringLiteral(" が見つかりません。")});
    EXPECT_EQ(m_app->GetRecentFileList()[0], second);

    // A file that is open already is brought forward, not opened twice; the start's
    // activation token comes with it (for the window on Wayland).
    QString token;
    QObject::connect(channel, &CInstanceChannel::filesReceived, channel,
                     [&token](const QStringList&, const QString& strToken) { token = strToken; });
    EXPECT_EQ(
        SendRaw(channel->ServerName(), InstanceRequest::Encode({first}, QStringLiteral("tok-1"))),
        QByteArrayLiteral("OK"));
    // The wait is on the title, since the number of windows is two before and after.
    EXPECT_TRUE(
        WaitUntil([this] { return ShownTitle(Frame()) == QStringLiteral("ZelEdit - first.zel"); }));
    EXPECT_EQ(Frame()->GetChildren().size(), 2u);
    EXPECT_EQ(token, QStringLiteral("tok-1"));
}

TEST_F(AppTest, FilesHandedOverWhileADialogIsOpenOpenWhenItCloses) {
    const QString first = CopySong(QStringLiteral("first.zel"));
    const QString second = CopySong(QStringLiteral("second.zel"));
    ASSERT_TRUE(Start({first}));
    // A dialog the user is answering, as Save As or a prompt would be.
    QDialog dialog(Frame());
    // Modal through show() and not exec(), which would not return until the dialog closed and so
    // would hold up the test.
    dialog.setModal(true);
    dialog.show();
    FlushEvents();
    // Without an active modal widget the wait below would say nothing about dialogs.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    EXPECT_EQ(SendRaw(m_app->GetInstanceChannel()->ServerName(), InstanceRequest::Encode({second})),
              QByteArrayLiteral("OK"));
    // Answered, but nothing opens behind the dialog.
    EXPECT_FALSE(WaitUntil([this] { return Frame()->GetChildren().size() == 2; }, 500));
    // The request is not sent again: the file handed over earlier opens once the dialog is gone.
    dialog.close();
    EXPECT_TRUE(WaitUntil([this] { return Frame()->GetChildren().size() == 2; }));
    FlushEvents();
    EXPECT_EQ(ShownTitle(Frame()), QStringLiteral("ZelEdit - second.zel"));
}

TEST_F(AppTest, RequestsThatAreNotWellFormedAreDroppedUnanswered) {
    CopyTemplate();
    const QString song = CopySong(QStringLiteral("song.zel"));
    ASSERT_TRUE(Start());
    ASSERT_NE(m_app->GetInstanceChannel(), nullptr);
    const QString server = m_app->GetInstanceChannel()->ServerName();
    // The oversized case announces 1048576 bytes but sends only 4096, so it has to be refused by
    // its header. The last case names a song that exists, so accepting it would show as a second
    // title.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"wrong magic", "GET / HTTP/1.0\r\n\r\n"},
        {"relative path", Request("song.zel" + QByteArray(1, '\0'))},
        {"too long", Header("ZEL1", 1u << 20) + QByteArray(4096, '/')},
        {"bytes after the request", InstanceRequest::Encode({song}) + "more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SendRaw(server, c.bytes), QByteArray());
        FlushEvents();
        // Still only the untitled document of the start.
        EXPECT_EQ(Titles(Frame()), QStringList{QStringLiteral("ZelEdit1")});
        EXPECT_TRUE(Messages().isEmpty());
    }
    // The endpoint still serves well-formed requests.
    EXPECT_EQ(SendRaw(server, InstanceRequest::Encode({song})), QByteArrayLiteral("OK"));
    EXPECT_TRUE(WaitUntil([this] { return Frame()->GetChildren().size() == 2; }));
}

TEST_F(AppTest, OnlyStartsThatRunAnEditorTakeTheEndpoint) {
    CopyTemplate();
    const QString song = CopySong(QStringLiteral("song.zel"));
    const struct {
        const char* what;
        QStringList args;
        bool bListens;
    } cases[] = {
        {"no file", {}, true},
        {"a file", {song}, true},
        {"dde", {QStringLiteral("/dde")}, true},
        {"register", {QStringLiteral("/Register")}, false},
        {"print", {QStringLiteral("/pt"), song, WorkPath(QStringLiteral("out.pdf"))}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The result is not asserted, as only the channel matters here; it must be looked at
        // before Stop().
        Start(c.args);
        EXPECT_EQ(m_app->GetInstanceChannel() != nullptr, c.bListens);
        // Each round has to free the endpoint, or the next start would find it taken.
        Stop();
    }

    // While an editor listens, a start without a file opens its own window and leaves the
    // endpoint to the first.
    ASSERT_TRUE(Start());
    // Being in the same process, this second application sees the same environment and so arrives
    // at the same endpoint name.
    CZelEditApp second;
    second.SetExecutablePath(QStringLiteral("/usr/bin/zeledit"));
    ASSERT_TRUE(second.InitInstance({}));
    EXPECT_EQ(second.GetInstanceChannel(), nullptr);
    EXPECT_TRUE(m_app->GetInstanceChannel()->IsListening());
    // The second application is a local object, destroyed before the fixture is torn down, so its
    // documents are closed and pending events handled while it still exists.
    second.GetDocManager()->CloseAllDocuments();
    FlushEvents();
}

TEST_F(AppTest, WhatACrashedEditorLeftDoesNotBlockAStart) {
    // A socket file nobody listens on, as an editor killed outright leaves it.
    const QString name = InstanceServerName(InstanceEnvironment::Current());
    // An absolute path is needed, because the name is bound below as a file.
    ASSERT_TRUE(name.startsWith(u'/'));
    const QByteArray path = QFile::encodeName(name);
    // A plain socket is used because QLocalServer removes its socket file when it closes.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly less leaves room for the ending zero, which is already there because addr starts
    // zeroed.
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(addr.sun_path));
    std::copy(path.begin(), path.end(), addr.sun_path);
    // bind() creates the file. Without listen() no connection to it can succeed, and close() does
    // not delete it, so the file stays behind.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(name));

    const QString song = CopySong(QStringLiteral("song.zel"));
    ASSERT_TRUE(Start({song}));
    EXPECT_EQ(Titles(Frame()), QStringList{QStringLiteral("song.zel")});
    ASSERT_NE(m_app->GetInstanceChannel(), nullptr);
    EXPECT_TRUE(m_app->GetInstanceChannel()->IsListening());
    CopyTemplate();
    // Listening is not enough: a request sent to the same path must also be answered and its file
    // opened.
    EXPECT_EQ(SendRaw(name, InstanceRequest::Encode({WorkPath(QStringLiteral("default.zel"))})),
              QByteArrayLiteral("OK"));
    EXPECT_TRUE(WaitUntil([this] { return Frame()->GetChildren().size() == 2; }));
    // An editor that ends takes its endpoint with it.
    Stop();
    EXPECT_FALSE(QFile::exists(name));
}
