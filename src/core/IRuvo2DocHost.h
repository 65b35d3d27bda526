#pragma once
// What a document asks of the application around it: the image formats, the
// view registry's limit, the new-image and save dialogs, the file history and
// the images the shell draws from files.
#include <string>

#include "core/CItemIDList.h"

class CDocInitializeOptions;
class CRuvo2Data;
class CSerializerList;

// The image save dialog's input and, after OK, its choices.
struct ImageSaveDialogRequest {
    CRuvo2Data* data = nullptr;  // its save options take the dialog's check boxes
    CItemIDList folder;          // shown first; the folder at closing after OK
    int fileType = 0;            // the file type index, before and after
    std::string fileName;        // the name offered
    std::string path;            // the chosen path after OK
};

class IRuvo2DocHost {
public:
    virtual ~IRuvo2DocHost() = default;

    // The image format registry, in registration order.
    virtual const CSerializerList& GetImageSerializers() const = 0;
    // False while the view registry cannot take another view.
    virtual bool CanAddView() const = 0;
    // The new-image dialog; true after OK with the options filled.
    virtual bool RunNewImageDialog(CDocInitializeOptions& options) = 0;
    // The image save dialog; true after OK.
    virtual bool RunImageSaveDialog(ImageSaveDialogRequest& request) = 0;

    virtual void AddToFileHistory(const std::string&) {}
    virtual void RemoveFromFileHistory(const std::string&) {}
    // A document was saved to the path: the tone, tool bar and cursor images
    // are loaded again when one of them is that file.
    virtual void OnDocumentSaved(const std::string&) {}
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};
