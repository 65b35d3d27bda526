#pragma once
// Keeps the program to one instance per user and hands a later start's
// command line to the first one.
//
// A lock file held with flock stands for the named mutex: the process that
// holds it is the first instance. Once started, the first instance listens
// on a local socket (what the window property marks on the original
// platform); a later start connects, sends its arguments and waits for the
// first instance to confirm that it has taken them. Both files live in a
// folder only the user can enter ($XDG_RUNTIME_DIR, else a folder of its own
// below the temporary folder made with mode 0700); the socket is owner-only
// and each side checks the other's user id.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kIdentity = "Morvik Soft RUVO2";

    struct Options {
        QString folder;    // empty: DefaultFolder()
        int retries = 10;  // attempts to reach the first instance
        int retryIntervalMs = 500;
        int timeoutMs = 5000;       // to connect and send; the first instance's limit per connection
        int replyTimeoutMs = 5000;  // for the first instance's confirmation
    };
    using FilesHandler = std::function<void(const std::vector<std::string>& files)>;

    explicit CSingleInstance(Options options);
    CSingleInstance() : CSingleInstance(Options{}) {}
    ~CSingleInstance() override;

    // The per-user folder; empty when no safe folder can be had.
    static QString DefaultFolder();

    // Takes the lock; true when this process is the first instance. Held
    // until this object goes.
    bool Acquire();
    bool IsFirst() const { return m_lockFd >= 0; }
    // The first instance starts taking hand-overs; false when it cannot.
    bool Listen(FilesHandler handler);
    bool IsListening() const;
    // A later start: hands the files to the first instance, trying up to the
    // retry count; true once the first instance confirmed them.
    bool HandOver(const std::vector<std::string>& files);

    QString SocketPath() const;
    QString LockPath() const;

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    bool TryHandOver(const std::vector<uint8_t>& message);

    Options m_options;
    int m_lockFd = -1;
    QLocalServer* m_server = nullptr;
    FilesHandler m_handler;
};

// True when the peer of a connected local socket runs as this user.
bool IsPeerSameUser(int socketDescriptor);
