#pragma once
// What saving a document with a format that cannot keep everything it holds
// needs (CRuvo2DataExporter::ExportDocument): the user is told what will be
// lost and asked, and the format writes a copy in which the pages it cannot
// keep are left out and the layers it cannot keep are merged. The document
// itself is never changed.
#include <string>

class CRuvo2Data;
class CSerializerImage;

// The lines of what the format loses of the document ("ページは編集ページのみ
// 保存されます。", "レイヤは全て重なった状態で保存されます。", "背景色の透過は
// 保存されません。" for a transparent background that a flattening format cannot
// mark, and
// for a format that writes every page with the edit palette, "パレットは編集
// パレットのみ保存されます。" when pages have palettes of their own); none
// when nothing is lost.
std::string ListSaveLosses(const CRuvo2Data& data, unsigned saveFeatures);
// True without a question when nothing is lost; otherwise a Yes/No warning
// box listing the losses, true on Yes.
bool ConfirmLossySave(const CRuvo2Data& data, const CSerializerImage& format);
// The copy a format with these save features writes: every page or only the
// edit page, each a full copy or one layer of all its layers merged over the
// background colour; the palettes, save option, colours and frame settings
// come along. False (with the reason) when memory runs out.
bool BuildSaveCopy(const CRuvo2Data& data, unsigned saveFeatures, CRuvo2Data& copy, std::string& errorText);
