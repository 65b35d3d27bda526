/*
 * Checks how a later start of the program passes its file arguments to the one already running.
 * The message format is tested first on plain bytes, then CSingleInstance with several instances
 * inside this process, and last the built program as two real processes. An instance has to win
 * the lock with Acquire before Listen can succeed; one that loses it calls HandOver instead. Lock
 * and socket live in the fixture's instance folder, which is what lets the instances of one test
 * find each other.
 */
#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "AppFixture.h"
#include "app/CSingleInstance.h"
#include "app/HandOverMessage.h"

namespace {

using apptest::AppTest;

// Reads the message as a receiver would: the length comes from the header, must account for every
// byte after it, and only then is the payload decoded. A failure at any step gives nullopt, so a
// wrong length cannot pass as a good round trip.
std::optional<std::vector<std::string>> RoundTrip(const std::vector<std::string>& arguments) {
    const auto message = HandOver::Encode(arguments);
    if (!message) return std::nullopt;
    const auto length = HandOver::PayloadLength(message->data());
    if (!length || *length + HandOver::kHeaderSize != message->size()) return std::nullopt;
    return HandOver::DecodePayload(message->data() + HandOver::kHeaderSize, *length);
}

TEST(HandOverMessage, ArgumentsArriveAsTheyWereSplit) {
    const std::vector<std::string> arguments{"/home/ユーザー/a b.ruv", "\"quoted\"", "", "x"};
    EXPECT_EQ(RoundTrip(arguments), arguments);
    // No arguments is a valid message, decoded to an empty list and not to nullopt; a start
    // without files depends on it.
    EXPECT_EQ(RoundTrip({}), std::vector<std::string>{});
}

TEST(HandOverMessage, LimitsAreKeptOnBothSides) {
    EXPECT_FALSE(HandOver::Encode(std::vector<std::string>(HandOver::kMaxArguments + 1, "a")));
    // The text alone fills the whole payload limit, leaving no room for the argument count that is
    // sent with it.
    EXPECT_FALSE(HandOver::Encode({std::string(HandOver::kMaxPayload, 'a')}));
    EXPECT_TRUE(HandOver::Encode(std::vector<std::string>(HandOver::kMaxArguments, "a")));

    auto message = *HandOver::Encode({"abc", "de"});
    std::vector<uint8_t> payload(message.begin() + HandOver::kHeaderSize, message.end());
    EXPECT_TRUE(HandOver::DecodePayload(payload.data(), payload.size()));
    EXPECT_FALSE(HandOver::DecodePayload(payload.data(), payload.size() - 1)) << "cut short";
    // Each damage is made on the same buffer, so the extra byte is taken off again before the next
    // case; otherwise that case would fail for its length alone.
    payload.push_back(0);
    EXPECT_FALSE(HandOver::DecodePayload(payload.data(), payload.size())) << "bytes left over";
    payload.pop_back();
    payload[payload.size() - 1] = 0;
    EXPECT_FALSE(HandOver::DecodePayload(payload.data(), payload.size())) << "a zero byte in a path";
    payload[0] = 0xFF;
    payload[1] = 0xFF;
    EXPECT_FALSE(HandOver::DecodePayload(payload.data(), payload.size())) << "absurd count";

    message[0] = 'X';
    EXPECT_FALSE(HandOver::PayloadLength(message.data()));
    message[0] = 'R';
    // Bytes 8 to 11 follow the eight-byte mark and hold the length. With these two set, the number
    // is above two billion in either byte order.
    message[8] = 0xFF;
    message[11] = 0x7F;
    EXPECT_FALSE(HandOver::PayloadLength(message.data())) << "announced length above the limit";
}

TEST(HandOverMessage, PeerUserIsChecked) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of a socket pair belong to this process, so the peer's user is our own. A pipe has
    // no peer to ask about, and that must count as a no.
    EXPECT_TRUE(IsPeerSameUser(pair[0]));
    ::close(pair[0]);
    ::close(pair[1]);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_FALSE(IsPeerSameUser(pipeEnds[0]));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

class SingleInstance : public AppTest {
protected:
    // The retry interval of 0 keeps failing attempts from slowing the tests, while the timeout
    // still leaves two seconds for a real answer.
    CSingleInstance::Options Options(int retries = 1) const {
        CSingleInstance::Options options;
        options.folder = QString::fromStdString(InstanceFolder());
        options.retries = retries;
        options.retryIntervalMs = 0;
        options.timeoutMs = 2000;
        return options;
    }
    // The later start runs on a thread of its own: it waits for the first
    // one, which answers from this thread's event loop.
    bool HandOverFromThread(CSingleInstance& later, const std::vector<std::string>& files) {
        // -1 means still running, 0 refused and 1 handed over. It is atomic because the thread
        // writes it while this one polls it.
        std::atomic<int> result{-1};
        std::thread thread([&] { result = later.HandOver(files) ? 1 : 0; });
        // Waiting here runs the event loop in which the first instance answers. Calling HandOver
        // directly on this thread would block that loop.
        const bool finished = QTest::qWaitFor([&] { return result != -1; }, 10000);
        // Joined even after a timeout: destroying a joinable std::thread ends the program, and the
        // thread still refers to the locals here.
        thread.join();
        return finished && result == 1;
    }
};

TEST_F(SingleInstance, OnlyTheFirstHoldsTheLock) {
    // Held by pointer so that it can be destroyed in the middle of the test, while the second
    // instance lives on and tries again.
    auto first = std::make_unique<CSingleInstance>(Options());
    CSingleInstance second(Options());
    EXPECT_TRUE(first->Acquire());
    EXPECT_TRUE(first->IsFirst());
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.IsFirst());
    EXPECT_FALSE(second.Listen({}));
    first.reset();
    EXPECT_TRUE(second.Acquire()) << "the lock goes with the first instance";
}

TEST_F(SingleInstance, LaterStartHandsItsFilesToTheFirst) {
    CSingleInstance first(Options());
    ASSERT_TRUE(first.Acquire());
    std::vector<std::vector<std::string>> received;
    ASSERT_TRUE(first.Listen([&](const std::vector<std::string>& files) { received.push_back(files); }));
    EXPECT_TRUE(QFileInfo(first.SocketPath()).permissions() & QFile::WriteOwner);
    // Connecting to a Unix socket on Linux needs write permission, so without these bits other
    // users cannot send files to this instance.
    EXPECT_FALSE(QFileInfo(first.SocketPath()).permissions() & (QFile::WriteGroup | QFile::WriteOther));

    CSingleInstance later(Options());
    ASSERT_FALSE(later.Acquire());
    EXPECT_TRUE(HandOverFromThread(later, {"/tmp/a b.ruv", "/tmp/c.png"}));
    EXPECT_TRUE(HandOverFromThread(later, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], (std::vector<std::string>{"/tmp/a b.ruv", "/tmp/c.png"}));
    EXPECT_TRUE(received[1].empty());
}

TEST_F(SingleInstance, DamagedMessageIsDroppedAndTheServerGoesOn) {
    CSingleInstance first(Options());
    ASSERT_TRUE(first.Acquire());
    int calls = 0;
    ASSERT_TRUE(first.Listen([&](const std::vector<std::string>&) { ++calls; }));
    // The first text has the wrong mark; the second has the right mark but announces a length far
    // above the limit.
    for (const QByteArray& garbage :
         {QByteArray("not a hand-over message"), QByteArray("RUVO2ARG\xff\xff\xff\x7f", 12)}) {
        QLocalSocket socket;
        socket.connectToServer(first.SocketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(garbage);
        socket.flush();
        // The client never hangs up itself, so reaching the unconnected state shows that the
        // server closed the connection.
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    }
    EXPECT_EQ(calls, 0);
    CSingleInstance later(Options());
    EXPECT_TRUE(HandOverFromThread(later, {"/x"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }));
}

TEST_F(SingleInstance, StaleSocketFileIsReplaced) {
    CSingleInstance first(Options());
    ASSERT_TRUE(first.Acquire());
    // An ordinary file at the socket's path would make binding fail. Holding the lock comes first,
    // since it tells that no other instance is serving there.
    WriteAllBytes(first.SocketPath().toStdString(), {1, 2, 3});
    EXPECT_TRUE(first.Listen({}));
    EXPECT_TRUE(first.IsListening());
}

TEST_F(SingleInstance, NoListeningFirstInstanceMeansNoHandOver) {
    CSingleInstance first(Options());
    ASSERT_TRUE(first.Acquire());
    CSingleInstance later(Options(3));
    EXPECT_FALSE(later.Acquire());
    // The lock is taken but nobody listens, so all attempts must end in false. No answer is needed
    // from this thread, hence the direct call.
    EXPECT_FALSE(later.HandOver({"/x"}));
}

// The program itself started twice: the second start hands its file to the
// first and ends with 0 while the first goes on.
TEST_F(SingleInstance, RealProgramStartedTwice) {
    const std::filesystem::path built =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "../bin/ruvo2";
    if (!std::filesystem::exists(built)) GTEST_SKIP() << "the program is not built";
    // A copy of its own, so that its settings tree is this test's.
    const std::string program = ProgramFolder() + "ruvo2";
    std::filesystem::copy_file(built, program);
    const std::string document = Document("sample.ruv");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points both processes at the test's folder, so they meet each other there and not an
    // instance running in the user's session.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(InstanceFolder()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first, second;
    for (QProcess* process : {&first, &second}) {
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    first.start(QString::fromStdString(program), {});
    ASSERT_TRUE(first.waitForStarted());
    // Its first start may take a while (font caches); the second start looks
    // for it only five seconds.
    const std::string socket = InstanceFolder() + "/" + CSingleInstance::kIdentity;
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(socket); }, 30000));
    second.start(QString::fromStdString(program), {QString::fromStdString(document)});
    ASSERT_TRUE(second.waitForStarted());
    // Blocking is fine here, unlike in the tests above: the first instance answers from its own
    // process.
    const bool ended = second.waitForFinished(15000);
    EXPECT_TRUE(ended);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(std::filesystem::is_directory(ProgramFolder() + "IniFiles"));
    if (!ended) second.kill();
    first.terminate();
    // A process that ignores the polite request is killed. The waits below then collect both
    // before their QProcess objects are destroyed.
    if (!first.waitForFinished(5000)) first.kill();
    second.waitForFinished();
    first.waitForFinished();
}

}  // namespace
