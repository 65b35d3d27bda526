#pragma once
// A document host for documents made in memory: no image formats, views
// always allowed, and the new-image and save dialogs cancelled.
#include "core/CSerializerList.h"
#include "core/IRuvo2DocHost.h"

class StubDocHost : public IRuvo2DocHost {
public:
    const CSerializerList& GetImageSerializers() const override { return formats; }
    bool CanAddView() const override { return true; }
    bool RunNewImageDialog(CDocInitializeOptions&) override { return false; }
    bool RunImageSaveDialog(ImageSaveDialogRequest&) override { return false; }
    CSerializerList formats;
};
