#pragma once
// The registered palettes as the new-image dialog offers them: names in list
// order, the file path of each, and the dialog that edits the list.
#include <string>

class IRegisteredPaletteList {
public:
    virtual ~IRegisteredPaletteList() = default;
    virtual int GetCount() const = 0;
    virtual std::string GetName(int index) const = 0;
    // Empty when the index is out of range.
    virtual std::string GetPath(int index) const = 0;
    // The palette registration dialog; true after OK.
    virtual bool EditEntries() = 0;
};
