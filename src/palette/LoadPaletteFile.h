#pragma once
// The program's one palette-file reader: the palette open commands, the
// palette editor's default palette and colour reduction read through it.
// Failures are shown to the user here, in a message box.
#include <memory>
#include <string>
#include <vector>

class CBaseDataPtrArray;
class CRuvo2Palette;
class CSerializerList;

// Reads the palettes of the file (blanks around the path ignored) with the
// first palette format that reads its extension; true when at least one
// palette was appended. An empty path, an unknown extension and a failed
// read each show their message and give false; a read that found no
// palette gives false silently.
bool LoadPaletteFile(const std::string& path, CBaseDataPtrArray& palettes, const CSerializerList& formats);
// The same, the palettes read handed over in file order with their own
// flags (their palette groups).
bool LoadPaletteFile(const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes,
                     const CSerializerList& formats);
