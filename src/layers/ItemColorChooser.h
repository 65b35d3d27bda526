#pragma once
// "その他" of the layer and page row colours: the application asks the user
// for the colour in its modal chooser.
#include <cstdint>

class IItemColorChooser {
public:
    virtual ~IItemColorChooser() = default;
    // color: in, the current row colour (-1 is the default); out, the chosen
    // one as a GDI colour value (red in the low byte). False when cancelled.
    virtual bool ChooseItemColor(int32_t& color) = 0;
};

// Returns the previous chooser; without one the "その他" items are disabled.
IItemColorChooser* SetItemColorChooser(IItemColorChooser* chooser);
IItemColorChooser* GetItemColorChooser();

// Runs the chooser from the row colour `current`; the chosen colour or none.
bool AskItemColor(int32_t current, int32_t& chosen);
