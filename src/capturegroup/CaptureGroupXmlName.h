#pragma once
// The default names the XML exports of the capture-group window offer: a
// pattern per kind of document in which "%1" stands for the document's file
// title, kept in "FloatWnd\CaptureGroupFrame.ini", section "XML".
#include <string>

struct CaptureGroupXmlNames {
    std::string group = "%1_grp";
    std::string sequence = "%1_seq";
};

// Missing keys keep the defaults.
CaptureGroupXmlNames LoadCaptureGroupXmlNames();
void SaveCaptureGroupXmlNames(const CaptureGroupXmlNames& names);

// kind 0: group data, otherwise sequence data. The pattern with every "%1"
// replaced by the title's file name (no folder, no extension), made one safe
// file-name component, cut between characters so that it still is one with
// the extension the export dialog adds.
std::string MakeXmlDefaultName(int kind, const std::string& title);
