#pragma once
// Name replacement shared by the layer, page and palette commands: the
// replacement rule, the request for the two texts (the dialog, installed by
// the application) and the dialog's history of the texts used.
#include <string>
#include <vector>

// Every occurrence of search in text, from the left, replaced; what a
// replacement inserted is not searched again. Texts are UTF-8, so a match
// never starts inside a character.
std::string ReplaceAllText(const std::string& text, const std::string& search, const std::string& replace);

// Asks the user for the search and replacement texts under the title; false
// when cancelled.
class IReplaceTextRequest {
public:
    virtual ~IReplaceTextRequest() = default;
    virtual bool RequestReplaceText(const std::string& title, std::string& search, std::string& replace) = 0;
};
// Returns the previous one; null removes it (every request is then cancelled).
IReplaceTextRequest* SetReplaceTextRequest(IReplaceTextRequest* request);
IReplaceTextRequest* GetReplaceTextRequest();

// The last texts of one box of the replace dialog, most recent first, in
// "Dialog\ReplaceText.ini" (section "Old" the search texts, "New" the
// replacements: "Count" and "Data00", "Data01", ...).
class CReplaceTextHistory {
public:
    static constexpr int kMaxEntries = 10;

    // The non-empty entries; a "Count" larger than the entries in the file
    // stops at the first missing one.
    static std::vector<std::string> Load(const std::string& section);
    static void Save(const std::string& section, const std::vector<std::string>& entries);
    // The text goes to the top; an entry equal to it but for ASCII letter
    // case goes. An empty text changes nothing.
    static void Add(std::vector<std::string>& entries, const std::string& text);
};
