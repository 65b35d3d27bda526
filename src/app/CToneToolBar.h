#pragma once
// The screen-tone bar "トーンツールバー": the group box (33000), the 16
// pattern buttons of the shown group (32983-32998, each showing its pattern)
// and the buttons of inversion, use with selections, two colours and the
// start position (32999, 33001, 33408, 33409). A tool bar of the program's
// for its prompts and tips, with a plain bar's clicks (a button runs on the
// release, also with "TBLBtnDownExec"); its buttons run through
// the command sink; the group box runs 33000, whose handler sets the group
// and rebuilds the pattern buttons.
#include <string>

#include "app/CRuvo2ToolBar.h"

class CImageTone;
class CToneComboBox;

class CToneToolBar : public CRuvo2ToolBar {
    Q_OBJECT
public:
    static constexpr int kFirstToneCommand = 32983;
    static constexpr int kCommandButtons[] = {32999, 33001, 33408, 33409};

    CToneToolBar(CImageTone& tone, QWidget* parent = nullptr);

    // Reads the tone image (the configured one, else the built-in one) and
    // builds the buttons and the group box. Without any image the patterns
    // stay as they were.
    void Create();
    // The configured image again, the pattern buttons rebuilt and repainted.
    void ReloadToneImage();
    // A document was saved to path: when it is the image the patterns were
    // read from, they are read again and the buttons rebuilt.
    void OnDocumentSaved(const std::string& path);
    // The file the patterns were read from; empty for the built-in image.
    const std::string& GetLoadedImagePath() const { return m_loadedPath; }
    // The pattern buttons show the patterns of the tone's current group.
    void RebuildToneButtons();

    CToneComboBox* GetComboBox() const { return m_combo; }
    QAction* GetAction(int command) const;

private:
    void AddButton(int command, const QIcon& icon);
    QIcon MakePatternIcon(int pattern) const;

    CImageTone& m_tone;
    CToneComboBox* m_combo = nullptr;
    std::string m_loadedPath;
};
