// One editor per user and display: a start that names files hands them to the editor that
// already runs, through a local socket, instead of opening a second main window. The socket
// lives in the user's runtime folder ($XDG_RUNTIME_DIR, private to the user) and is named for
// the display, so two users or two displays never share an editor; what arrives on it is
// outside input, read only as a short list of absolute file paths.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QLocalServer;
class QLocalSocket;

// What names the endpoint: the user's runtime folder (empty when there is none fit for it),
// the window-system platform, its display and the user's id.
struct InstanceEnvironment {
    QString m_strRuntimeDir;
    QString m_strPlatform;
    QString m_strDisplay;
    unsigned m_nUserId = 0;

    // This process's: $XDG_RUNTIME_DIR when it is a folder of this user that nobody else may
    // enter, the Qt platform, $WAYLAND_DISPLAY or $DISPLAY, the effective user id.
    static InstanceEnvironment Current();
};

// The server name of the endpoint: a socket path in the runtime folder, or else a name that
// Qt places in the temporary folder, which carries the user's id. A display's screen number
// (":0.1") does not count: the screens of one display share an editor.
QString InstanceServerName(const InstanceEnvironment& env);

// The request a start sends: a magic word, the payload's length and the paths, each ended by
// a zero byte; first, where the start has one, the desktop's activation token (Wayland's
// XDG_ACTIVATION_TOKEN, which lets the running editor's window come to the front), as
// "@token=" and printable ASCII. The reply to a request taken is "OK".
namespace InstanceRequest {
inline constexpr int kMaxFiles = 64;
inline constexpr int kMaxPayload = 64 * 1024;
inline constexpr int kMaxTokenLength = 512;
QByteArray Encode(const QStringList& files, const QString& strToken = QString());
struct Decoded {
    QStringList m_files;
    QString m_strToken; // empty without one
};
// The paths (and token) of a whole, well-formed request; nothing for anything else (a wrong
// magic word, too long, trailing bytes, an empty or relative path, invalid UTF-8, too many
// paths, a token that is too long, not printable ASCII or not first).
std::optional<Decoded> DecodeRequest(const QByteArray& bytes);
std::optional<QStringList> Decode(const QByteArray& bytes);
// True while bytes may still grow into a request (the header says so or is not complete).
bool MayBeIncomplete(const QByteArray& bytes);
} // namespace InstanceRequest

class CInstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit CInstanceChannel(QString strServerName, QObject* pParent = nullptr);
    ~CInstanceChannel() override;

    enum StartResult {
        HandedOver, // a running editor took the files: this start ends
        Listening,  // no editor ran: this one takes further starts' files
        Standalone, // this one runs without the endpoint (it is taken, or cannot be made)
    };
    // With files (absolute paths): hands them to the editor that listens, when there is one.
    // Without (or when no editor answers): takes the endpoint if nobody holds it, removing
    // what a crashed editor left.
    // strToken goes with the files (see InstanceRequest).
    StartResult Start(const QStringList& files, const QString& strToken = QString());

    // Requests wait until the editor is ready for them (its start-up done); a start that
    // fails before drops them unanswered, and their senders start editors of their own.
    void SetReady();

    bool IsListening() const;
    const QString& ServerName() const { return m_strServerName; }

Q_SIGNALS:
    // Paths another start handed over, after it was told "OK", with its activation token.
    void filesReceived(const QStringList& files, const QString& strToken);

private:
    bool SendFiles(QLocalSocket& socket, const QStringList& files, const QString& strToken);
    void OnNewConnection();
    void ReadRequest(QLocalSocket* pSocket);

    QString m_strServerName;
    QLocalServer* m_pServer = nullptr;
    bool m_bReady = false;
};
