#pragma once
// Element text of the program's XML files: the few entities the writer makes
// and the reader takes back.
#include <string>

// "&" first, so that the entities made later are not escaped again.
std::string XmlEscape(const std::string& text);
// "&amp;" last, so that an entity that only appears once it is decoded stays
// as it is; every text XmlEscape made comes back unchanged.
std::string XmlDecode(const std::string& text);
