#pragma once
// The panels the program makes when they are first shown.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/CMainFrame.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capturegroup/ui/CCaptureGroupFrameDestDlg.h"
#include "layers/ui/CPageDestDlg.h"
#include "palette/ui/CPaletteFrameDlg.h"

namespace apptest {

// Makes them now, with their menus and bars; with the navigator and the key
// map, every panel the frame builds on demand is made.
inline void BuildLatePanels(CMainFrame& frame) {
    ASSERT_NE(CAnimationPlayerDlg::GetInstance(), nullptr);
    ASSERT_NE(CPaletteFrameDlg::GetInstance(), nullptr);
    ASSERT_NE(CCaptureFrameDestDlg::GetInstance(), nullptr);
    ASSERT_NE(CCaptureGroupFrameDestDlg::GetInstance(), nullptr);
    ASSERT_TRUE(frame.SendCommand(33750));  // the page destination window
    QApplication::processEvents();
    ASSERT_NE(CPageDestDlg::GetInstance(), nullptr);
    ASSERT_NE(frame.GetPositionDlg(), nullptr);
    ASSERT_NE(frame.GetKeyboardMapDlg(), nullptr);
}

}  // namespace apptest
