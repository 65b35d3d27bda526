#pragma once
// The program's one palette-file reader: the palette open commands, the
// palette editor's default palette and colour reduction read through it.
// Failures are shown to the user here, in a message box.
#include <string>

class CBaseDataPtrArray;
class CSerializerList;

// Reads the palettes of the file (blanks around the path ignored) with the
// first palette format that reads its extension; true when at least one
// palette was appended. An empty path, an unknown extension and a failed
// read each show their message and give false; a read that found no
// palette gives false silently.
bool LoadPaletteFile(const std::string& path, CBaseDataPtrArray& palettes, const CSerializerList& formats);
