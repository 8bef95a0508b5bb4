// The endpoint of the running editor: its name, the request format, the start that hands
// files over or takes the endpoint, and the server that reads requests. A lock file keeps
// two starts from deciding at the same moment; a socket file whose editor is gone refuses
// connections and is replaced.
#include "platform/qt/shell/InstanceChannel.h"

#include "platform/os/SystemUser.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>

namespace {

constexpr char kMagic[4] = {'Z', 'E', 'L', '1'};
constexpr qsizetype kHeaderSize = 8;
const QByteArray kReply = QByteArrayLiteral("OK");

constexpr int kConnectTimeoutMs = 1000;
// A running editor answers at once; one that does not is treated as not running.
constexpr int kReplyTimeoutMs = 5000;
// How long a start waits for another start to decide.
constexpr int kLockTimeoutMs = 5000;
// A connection that sends no whole request in this time is dropped.
constexpr int kRequestTimeoutMs = 5000;
constexpr int kMaxConnections = 8;

quint32 ReadBigEndian32(const char* bytes) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The path of the socket a server name stands for, as Qt makes it.
QString SocketPath(const QString& strServerName) {
    if (strServerName.startsWith(u'/'))
        return strServerName;
    return QDir::cleanPath(QDir::tempPath()) + u'/' + strServerName;
}

} // namespace

InstanceEnvironment InstanceEnvironment::Current() {
    InstanceEnvironment env;
    env.m_nUserId = CurrentUserId();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime))
        env.m_strRuntimeDir = QDir::cleanPath(runtime);
    env.m_strPlatform = QGuiApplication::platformName();
    env.m_strDisplay = env.m_strPlatform.startsWith(QStringLiteral("wayland"))
                           ? qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"))
                           : qEnvironmentVariable("DISPLAY");
    return env;
}

QString InstanceServerName(const InstanceEnvironment& env) {
    QString display = env.m_strDisplay;
    // ":0.1" is screen 1 of display ":0".
    const qsizetype colon = display.lastIndexOf(u':');
    const qsizetype dot = display.lastIndexOf(u'.');
    if (colon >= 0 && dot > colon)
        display.truncate(dot);
    const QByteArray key = QCryptographicHash::hash((env.m_strPlatform + u'\n' + display).toUtf8(),
                                                    QCryptographicHash::Sha1);
    const QString tag = QString::fromLatin1(key.toHex().left(16));
    if (!env.m_strRuntimeDir.isEmpty())
        return env.m_strRuntimeDir + QStringLiteral("/zeledit-") + tag;
    return QStringLiteral("zeledit-%1-%2").arg(env.m_nUserId).arg(tag);
}

namespace {

constexpr char kTokenPrefix[] = "@token=";

bool IsTokenText(QByteArrayView token) {
    if (token.isEmpty() || token.size() > InstanceRequest::kMaxTokenLength)
        return false;
    for (const char c : token)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

} // namespace

QByteArray InstanceRequest::Encode(const QStringList& files, const QString& strToken) {
    QByteArray payload;
    if (!strToken.isEmpty())
        payload += kTokenPrefix + strToken.toUtf8() + '\0';
    for (const QString& file : files) {
        payload += file.toUtf8();
        payload += '\0';
    }
    QByteArray bytes(kMagic, sizeof(kMagic));
    const auto size = static_cast<quint32>(payload.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((size >> shift) & 0xFF);
    return bytes + payload;
}

bool InstanceRequest::MayBeIncomplete(const QByteArray& bytes) {
    const qsizetype prefix = std::min<qsizetype>(bytes.size(), sizeof(kMagic));
    if (bytes.left(prefix) != QByteArray(kMagic, prefix))
        return false;
    if (bytes.size() < kHeaderSize)
        return true;
    const quint32 size = ReadBigEndian32(bytes.constData() + 4);
    return size <= static_cast<quint32>(kMaxPayload) &&
           bytes.size() < kHeaderSize + static_cast<qsizetype>(size);
}

std::optional<QStringList> InstanceRequest::Decode(const QByteArray& bytes) {
    std::optional<Decoded> request = DecodeRequest(bytes);
    if (!request)
        return std::nullopt;
    return request->m_files;
}

std::optional<InstanceRequest::Decoded> InstanceRequest::DecodeRequest(const QByteArray& bytes) {
    if (bytes.size() < kHeaderSize || !bytes.startsWith(QByteArrayView(kMagic, sizeof(kMagic))))
        return std::nullopt;
    const quint32 size = ReadBigEndian32(bytes.constData() + 4);
    if (size == 0 || size > static_cast<quint32>(kMaxPayload) ||
        bytes.size() != kHeaderSize + static_cast<qsizetype>(size) || !bytes.endsWith('\0'))
        return std::nullopt;
    QByteArray payload = bytes.mid(kHeaderSize, static_cast<qsizetype>(size) - 1);
    Decoded request;
    if (payload.startsWith(kTokenPrefix)) {
        const qsizetype end = payload.indexOf('\0');
        const QByteArray token = payload.mid(sizeof(kTokenPrefix) - 1,
                                             (end < 0 ? payload.size() : end) -
                                                 static_cast<qsizetype>(sizeof(kTokenPrefix) - 1));
        if (end < 0 || !IsTokenText(token))
            return std::nullopt;
        request.m_strToken = QString::fromLatin1(token);
        payload.remove(0, end + 1);
    }
    QStringList& files = request.m_files;
    for (const QByteArray& part : payload.split('\0')) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString file = decoder.decode(part);
        if (decoder.hasError() || part.isEmpty() || !file.startsWith(u'/') ||
            files.size() == kMaxFiles)
            return std::nullopt;
        files.append(file);
    }
    return request;
}

CInstanceChannel::CInstanceChannel(QString strServerName, QObject* pParent)
    : QObject(pParent), m_strServerName(std::move(strServerName)) {}

CInstanceChannel::~CInstanceChannel() {
    // Closing removes the socket file, so the next start finds no editor.
    if (m_pServer)
        m_pServer->close();
}

bool CInstanceChannel::IsListening() const {
    return m_pServer && m_pServer->isListening();
}

CInstanceChannel::StartResult CInstanceChannel::Start(const QStringList& files,
                                                      const QString& strToken) {
    const QString socketPath = SocketPath(m_strServerName);
    if (IsOtherUsersFile(socketPath))
        return Standalone;
    // Two starts at once: the first decides, the second then finds its endpoint. A lock
    // left by a crashed start is taken over (QLockFile knows its process is gone).
    QLockFile lock(socketPath + QStringLiteral(".lock"));
    lock.tryLock(kLockTimeoutMs);

    {
        QLocalSocket socket;
        socket.connectToServer(m_strServerName);
        if (socket.waitForConnected(kConnectTimeoutMs)) {
            if (!files.isEmpty() && SendFiles(socket, files, strToken))
                return HandedOver;
            // An editor runs (or holds the endpoint without answering): keep away from it.
            return Standalone;
        }
    }
    // Nobody answers on the socket file: what is left of a crashed editor.
    QLocalServer::removeServer(m_strServerName);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    m_pServer->setMaxPendingConnections(kMaxConnections);
    if (!m_pServer->listen(m_strServerName)) {
        delete m_pServer;
        m_pServer = nullptr;
        return Standalone;
    }
    connect(m_pServer, &QLocalServer::newConnection, this, &CInstanceChannel::OnNewConnection);
    return Listening;
}

bool CInstanceChannel::SendFiles(QLocalSocket& socket, const QStringList& files,
                                 const QString& strToken) {
    // A token that could not travel is left out: the files matter more than the window.
    const bool bToken =
        IsTokenText(strToken.toLatin1()) && strToken.toLatin1() == strToken.toUtf8();
    const QByteArray request = InstanceRequest::Encode(files, bToken ? strToken : QString());
    if (socket.write(request) != request.size())
        return false;
    QByteArray reply;
    while (reply.size() < kReply.size()) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(kReplyTimeoutMs);
        if (!socket.waitForReadyRead(kReplyTimeoutMs))
            return false;
        reply += socket.readAll();
    }
    return reply == kReply;
}

void CInstanceChannel::SetReady() {
    m_bReady = true;
    // Only the connections taken from the server (and checked): those still waiting in it
    // come through OnNewConnection.
    for (QLocalSocket* socket : findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly))
        ReadRequest(socket);
}

void CInstanceChannel::OnNewConnection() {
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size() > kMaxConnections ||
            !PeerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { ReadRequest(socket); });
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket]() { socket->abort(); });
        socket->setReadBufferSize(InstanceRequest::kMaxPayload + kHeaderSize + 1);
        ReadRequest(socket);
    }
}

void CInstanceChannel::ReadRequest(QLocalSocket* pSocket) {
    if (!m_bReady || pSocket->state() != QLocalSocket::ConnectedState)
        return;
    // The request stays in the socket's buffer until it is whole.
    const QByteArray bytes = pSocket->peek(pSocket->bytesAvailable());
    if (InstanceRequest::MayBeIncomplete(bytes))
        return;
    const std::optional<InstanceRequest::Decoded> request = InstanceRequest::DecodeRequest(bytes);
    if (!request) {
        pSocket->abort();
        return;
    }
    pSocket->readAll();
    pSocket->write(kReply);
    pSocket->flush();
    pSocket->disconnectFromServer();
    Q_EMIT filesReceived(request->m_files, request->m_strToken);
}
