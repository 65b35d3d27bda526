#pragma once
// Layers and pages on the clipboard: "Ruvo2Layer" and "Ruvo2Page" each hold
// a whole native document, so every attribute survives and documents of
// another depth, palette or size can take them. The payload documents are
// made here; the pastes read them back through ReadLayerPagePayload.
#include <memory>
#include <string>

class CRuvo2Data;

// The edit page's target layers (the selected ones and the edit layer, top
// first, none marked selected) on one page of the edit page's size, with a
// copy of the edit palette.
std::unique_ptr<CRuvo2Data> MakeLayerPayload(const CRuvo2Data& source);
// The selected pages (the edit page counts) in list order, none marked
// selected, and the palettes they are shown with in the source's order.
std::unique_ptr<CRuvo2Data> MakePagePayload(const CRuvo2Data& source);

// The copy commands: false after a message box saying why; the clipboard
// keeps what it held unless it could be opened.
bool CopyLayersToClipboard(const CRuvo2Data& source);
bool CopyPagesToClipboard(const CRuvo2Data& source);

// Whether the clipboard offers the format (kCfLayer or kCfPage).
bool IsLayerPagePayloadAvailable(int formatId);
// The payload of kCfLayer or kCfPage, read from memory. Refused (false, the
// paste's message in error): no such data, a stream that does not read, no
// page, a page beyond the size limit.
bool ReadLayerPagePayload(int formatId, CRuvo2Data& data, std::string& error);
