/*
 * Decides through a file lock which process is the first instance and carries file lists to it
 * over a local socket. Each start calls Acquire; the one that gets the lock calls Listen, and one
 * that is refused calls HandOver. On the receiving side OnNewConnection checks the peer,
 * OnReadyRead collects one message, confirms it and passes the files to the handler. When the lock
 * cannot be tried at all, Acquire still returns true, but Listen then refuses.
 */
#include "app/CSingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/HandOverMessage.h"

namespace {

// A folder only this user can enter: owned by the user, no access for group
// or others, not a symbolic link.
bool IsPrivateFolder(const QString& folder) {
    struct stat info {};
    // lstat looks at a link itself rather than its target, so a link fails the directory test.
    // Mode 0700 passes the mask and 0750 leaves 050, which fails.
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

bool IsPeerSameUser(int socketDescriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // The kernel supplies these credentials, so they do not depend on anything the peer sends.
    if (::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return length == sizeof credentials && credentials.uid == ::getuid();
}

CSingleInstance::CSingleInstance(Options options) : m_options(std::move(options)) {
    if (m_options.folder.isEmpty()) m_options.folder = DefaultFolder();
}

CSingleInstance::~CSingleInstance() {
    if (m_server) m_server->close();
    // Closing the descriptor releases the lock. The file stays behind, which is harmless to later
    // starts: the lock belongs to the open file, not to its existence.
    if (m_lockFd >= 0) ::close(m_lockFd);
}

QString CSingleInstance::DefaultFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime)) return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/ruvo2-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    // The result of mkdir is not needed, since the folder usually exists already; this check
    // decides in either case.
    return IsPrivateFolder(own) ? own : QString();
}

QString CSingleInstance::SocketPath() const { return m_options.folder + '/' + QString::fromLatin1(kIdentity); }

QString CSingleInstance::LockPath() const { return SocketPath() + QStringLiteral(".lock"); }

bool CSingleInstance::Acquire() {
    // Without a private folder there is nothing to coordinate through: this
    // process starts on its own.
    if (m_options.folder.isEmpty()) return true;
    // Opening the file again would give a separate lock owner, and flock would then refuse this
    // process because of its own first lock.
    if (m_lockFd >= 0) return true;
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock after this process has ended.
    const int fd = ::open(QFile::encodeName(LockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it. Only a lock held elsewhere makes
        // this a later start; other errors let the program run alone.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    m_lockFd = fd;
    return true;
}

bool CSingleInstance::Listen(FilesHandler handler) {
    // Needed for the removal below: without the lock it could delete the socket of a running first
    // instance.
    if (m_lockFd < 0) return false;
    m_handler = std::move(handler);
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    }
    if (m_server->isListening()) return true;
    // Whoever made a socket here before us has gone: we hold the lock.
    QLocalServer::removeServer(SocketPath());
    return m_server->listen(SocketPath());
}

bool CSingleInstance::IsListening() const { return m_server && m_server->isListening(); }

void CSingleInstance::OnNewConnection() {
    // One signal may stand for several waiting connections, so all are taken.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!IsPeerSameUser(int(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The socket is the timer's context, so the timer does nothing once the socket is gone.
        QTimer::singleShot(m_options.timeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    }
}

void CSingleInstance::OnReadyRead(QLocalSocket* socket) {
    if (socket->bytesAvailable() < qint64(HandOver::kHeaderSize)) return;
    // Only peeked, because the data may arrive in pieces and the next call must find the header
    // again. Bytes beyond the announced length end the connection.
    const QByteArray header = socket->peek(HandOver::kHeaderSize);
    const auto length = HandOver::PayloadLength(reinterpret_cast<const uint8_t*>(header.constData()));
    if (!length || socket->bytesAvailable() > qint64(HandOver::kHeaderSize + *length)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(HandOver::kHeaderSize + *length)) return;
    socket->read(HandOver::kHeaderSize);
    const QByteArray payload = socket->read(*length);
    const auto files =
        HandOver::DecodePayload(reinterpret_cast<const uint8_t*>(payload.constData()), size_t(payload.size()));
    if (!files) {
        socket->abort();
        return;
    }
    // Later signals must not start a second reading while the handler is at work.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // Confirmed before the files are opened: opening may ask the user
    // something, and the other start need not wait for that.
    const char acknowledge = char(HandOver::kAcknowledge);
    socket->write(&acknowledge, 1);
    socket->flush();
    socket->disconnectFromServer();
    if (m_handler) m_handler(*files);
}

bool CSingleInstance::HandOver(const std::vector<std::string>& files) {
    if (m_options.folder.isEmpty()) return false;
    const auto message = HandOver::Encode(files);
    if (!message) return false;
    for (int attempt = 0; attempt < m_options.retries; ++attempt) {
        // Pauses come between attempts only: the default 10 tries at 500 ms add up to 4.5 seconds,
        // time for a first instance that holds the lock but does not listen yet.
        if (attempt > 0 && m_options.retryIntervalMs > 0) QThread::msleep(unsigned(m_options.retryIntervalMs));
        if (TryHandOver(*message)) return true;
    }
    return false;
}

bool CSingleInstance::TryHandOver(const std::vector<uint8_t>& message) {
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(m_options.timeoutMs)) return false;
    if (!IsPeerSameUser(int(socket.socketDescriptor()))) {
        socket.abort();
        return false;
    }
    socket.write(reinterpret_cast<const char*>(message.data()), qint64(message.size()));
    // A write that stalls fails the attempt, and the next one sends the whole message again on a
    // new connection.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(m_options.timeoutMs)) return false;
    // The first instance has the files now; its confirmation only says it has
    // read them, so a missing one does not start a second editor.
    if (socket.bytesAvailable() == 0 && m_options.replyTimeoutMs > 0) socket.waitForReadyRead(m_options.replyTimeoutMs);
    return true;
}
