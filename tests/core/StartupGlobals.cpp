/*
 * Checks that start-up registers the clipboard formats under consecutive ids and resets the
 * remembered frame delay.
 */
#include <gtest/gtest.h>

#include "core/CFrame.h"
#include "core/ClipboardFormats.h"
#include "core/StartupGlobals.h"
#include "platform/Clipboard.h"

namespace {

TEST(StartupGlobals, RegistersTheFormatsInOrderAndResetsTheRememberedDelay) {
    // Holds only if nothing earlier in the same process has called InitializeStartupGlobals.
    EXPECT_EQ(GetClipboardFormat(kCfImageLayer), 0u);  // nothing before start-up
    // Sets a delay other than 500, so the last check shows a reset.
    CFrame().SetDelayRaw(1234, true);
    InitializeStartupGlobals();

    const unsigned first = GetClipboardFormat(kCfImageLayer);
    EXPECT_NE(first, 0u);
    for (int i = 0; i < kClipboardFormatCount; ++i) {
        EXPECT_EQ(GetClipboardFormat(ClipboardFormatId(i)), first + unsigned(i));
        EXPECT_EQ(GetClipboardFormatName(first + unsigned(i)), GetClipboardFormatRegisteredName(ClipboardFormatId(i)));
    }
    EXPECT_EQ(CFrame().GetDelayRaw(), 500);
}

}  // namespace
