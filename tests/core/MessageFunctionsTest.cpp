/*
 * Tests the message helpers against RecordingHost, which stores each message box in a list so that
 * text and type can be checked without a window.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "RecordingHost.h"
#include "core/MessageFunctions.h"
#include "platform/CFileException.h"
#include "platform/CodePage.h"

namespace {

TEST(MessageFunctions, ReportMessageWithOutputShowsNothing) {
    RecordingHost host;
    std::string out = "old";
    // The old content of the output string is replaced, not appended to.
    ReportMessage("失敗しました。", &out);
    EXPECT_EQ(out, "失敗しました。");
    EXPECT_TRUE(host.boxes.empty());

    ReportMessage("失敗しました。");
    // Exactly one box also proves that the earlier call with an output string added none.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "失敗しました。");
    EXPECT_EQ(host.boxes[0].type, unsigned(MB_OK));
}

TEST(MessageFunctions, ShowErrorWithPath) {
    RecordingHost host;
    ShowErrorWithPath("読み込めません。", "/tmp/a.rv2");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "読み込めません。\n\n/tmp/a.rv2");
    EXPECT_EQ(host.boxes[0].type, unsigned(MB_ICONERROR));
}

TEST(MessageFunctions, ShowLastErrorShowsTheSystemText) {
    RecordingHost host;
    // errno is set directly before the call, since other library calls in between could overwrite
    // it.
    errno = ENOENT;
    ShowLastError();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, SystemErrorText(ENOENT));
    EXPECT_FALSE(host.boxes[0].text.empty());
    EXPECT_EQ(host.boxes[0].type, unsigned(MB_ICONINFORMATION));
}

TEST(MessageFunctions, ExceptionMessage) {
    const CFileException file(CFileException::fileNotFound, ENOENT, "/x/y.png");
    EXPECT_EQ(GetExceptionMessage(file), file.what());
    EXPECT_FALSE(GetExceptionMessage(file).empty());

    // Cut to 1023 bytes without splitting the double-byte character at 1022.
    std::string longText(1022, 'a');
    // 1022 + 2 would be 1024 bytes, one over the limit, so the whole character goes.
    longText += "漢字";
    const std::string cut = GetExceptionMessage(std::runtime_error(longText));
    EXPECT_EQ(cut, std::string(1022, 'a'));
}

}  // namespace
