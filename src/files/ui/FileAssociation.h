#pragma once
// The document type and the association of image extensions over the
// freedesktop files of the user: the desktop entry "<identifier>.desktop" in
// $XDG_DATA_HOME/applications, the defaults of $XDG_CONFIG_HOME/mimeapps.list
// and, for an extension no installed MIME type knows, a type of our own in
// $XDG_DATA_HOME/mime/packages. The previous default of a MIME type is kept
// as "PreviousForRuvo2" in "Config\Association.ini" so removal restores it.
#include <string>

// Writes the desktop entry (Exec: the program and %f) unless it already
// holds exactly that text; false when it cannot be written.
bool RegisterDocumentType(const std::string& identifier, const std::string& programPath, const std::string& typeName);
// extension with its dot. Makes the identifier's entry the default of the
// extension's MIME type, keeping the first previous default.
bool AssociateExtension(const std::string& extension, const std::string& identifier);
// Restores the kept default, or removes only our own entry; every other line
// of mimeapps.list stays as it was.
bool RemoveExtensionAssociation(const std::string& extension, const std::string& identifier);
bool IsExtensionAssociated(const std::string& extension, const std::string& identifier);
// Refreshes the desktop and MIME caches of the user's data folder.
void NotifyAssociationChanged();

// The MIME type an extension (with its dot) is associated through.
std::string MimeTypeOfExtension(const std::string& extension);
