#pragma once
// Built-in resources read as text or written out as files (the preset files
// that dialogs put into the settings folder on first use).
#include <string>

class CFile;

constexpr int kAboutTextResourceId = 391;

// The whole resource 391 of the type (the licence notices) as text; empty
// when there is none.
std::string LoadAboutText(const std::string& type);
// The string-table entry; empty when there is none.
std::string LoadResourceString(int id);
// Writes the resource's bytes at the file's position; false when the
// resource is missing. A failing write throws CFileException.
bool WriteResourceToFile(int id, const std::string& type, CFile& file);
// Writes the resource as the file at path. The file is replaced only once the
// whole resource is on disk, and a missing resource leaves the path alone. A
// file error is reported to the user in a message box. True on success.
bool SaveResourceToFile(int id, const std::string& type, const std::string& path);
