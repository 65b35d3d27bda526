#pragma once
// The layer commands of the view, and the page menu's and page tool bar's
// commands the view hands on to the page panel, which runs them for the view
// it shows.
#include "layers/LayerCommands.h"

class CViewPanelCommands : public CViewLayerCommands {
public:
    static bool IsPagePanelCommand(int id);

    bool IsLayerCommand(int id) const override;
    void RunLayerCommand(CRuvo2View& view, int id) override;
    void UpdateLayerCommand(CRuvo2View& view, CCmdUI& ui) override;
};
