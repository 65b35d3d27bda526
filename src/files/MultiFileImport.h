#pragma once
// Many image files into one new document: as the layers of one page (the
// last file on top) or as pages. Files and pages left out, and why, go into
// the log; the caller opens the result and shows the log.
#include <memory>
#include <string>
#include <vector>

class CPage;
class CRuvo2Data;
class CRuvo2Palette;
class CSerializerList;
class CStringLog;

// "Dialog\Image\ImportMultiFileLayer.ini", section "General".
struct ImportLayerOptions {
    int diffSize = 1;          // "DiffSize": 0 skip, 1 read as it is
    int diffColor = 1;         // "DiffColor": 0 skip, 1 nearest colours
    bool setFilename = false;  // "SetFilename"
    void LoadSave(bool save);
};

// "Dialog\Image\ImportMultiFilePage.ini", section "General".
struct ImportPageOptions {
    int diffSize = 1;  // "DiffSize": 0 skip, 1 keep the page's size
    int diffBit = 1;   // "DiffBit": 0 skip, 1 nearest colours
    // "DiffPal": 0 skip when the palette differs, 1 nearest colours, 2 add a
    // palette (reusing an equal one), 3 always add a palette.
    int diffPal = 1;
    bool setFilename = false;  // "SetFilename"
    void LoadSave(bool save);
};

// Reads one file through the registry's reader of its extension; false with
// the log entry written.
bool ImportReadFile(CRuvo2Data& data, const std::string& path, const CSerializerList& formats, CStringLog& log);
// None when no file could be used.
std::unique_ptr<CRuvo2Data> ImportFilesAsLayers(const std::vector<std::string>& paths,
                                                const ImportLayerOptions& options, const CSerializerList& formats,
                                                CStringLog& log);
std::unique_ptr<CRuvo2Data> ImportFilesAsPages(const std::vector<std::string>& paths, const ImportPageOptions& options,
                                               const CSerializerList& formats, CStringLog& log);
// The index of a palette for P: with searchFirst an existing one holding P's
// colours, else a new copy; the document switches to per-page palettes and
// every palette takes the largest colour count.
int AddImportPalette(CRuvo2Data& data, const CRuvo2Palette& palette, bool searchFirst);
// The file page's layers into the new page, each mapped to the document
// palette's nearest colours (or converted to the new page's depth).
bool ConvertImportPage(CPage& newPage, const CRuvo2Palette* documentPalette, const CPage& filePage,
                       const CRuvo2Palette* filePalette);

// The file list's rows: sorted without regard to case; the selected rows
// moved one place up or down (a row stops at the end and behind a selected
// row that could not move), giving the new selection.
void SortImportRows(std::vector<std::string>& rows);
std::vector<int> MoveImportRows(std::vector<std::string>& rows, const std::vector<int>& selected, bool up);
