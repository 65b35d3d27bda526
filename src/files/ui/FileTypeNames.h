#pragma once
// The type names the file lists show: the program's own file types by the
// names its formats give them, every other extension by the comment of the
// desktop's MIME database (shared-mime-info) in the language of the default
// locale. Safe on the folder-reading threads.
#include <string>

// The name of files of the extension (no dot, any case); empty when neither
// the program nor the database knows it.
std::string LookUpFileTypeName(const std::string& extension);
// Makes the lookup the file lists' type-name hook.
void InstallFileTypeNames();
