#pragma once
// The work-group entry of file dialogs ("grp"); it reads and writes nothing
// itself (the main frame does, through CFileGroup) and shows the group's
// stored picture as its thumbnail.
#include "core/CSerializer.h"
#include "files/SerializerFunctions.h"

class CSerializerFileGroup : public CSerializer, public IThumbnailSource {
public:
    int GetCaps() const override { return kCapsRead | kCapsWrite; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    // The stored picture fitted into the box without enlarging it; false for
    // a file that cannot be read or holds no picture. Reads silently.
    bool MakeThumbnail(const std::string& path, CDibSection& bitmap, CSize box) override;
};
