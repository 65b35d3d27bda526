// The XML form of capture data: one element per value, delays in the
// document's delay unit, frame positions absolute.
#include <strings.h>

#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureLimits.h"
#include "core/CRuvo2Doc.h"
#include "core/CXMLParser_.h"
#include "core/CXMLWriter.h"
#include "core/DelayUnit.h"
#include "view/CRuvo2View.h"

namespace {

// Element names match regardless of letter case, so "frame" and "Frame" both count when a reader
// walks the children.
bool IsNamed(const CXMLParser_& node, const char* name) { return strcasecmp(node.GetName().c_str(), name) == 0; }

// The elements are looked up by name in ReadPart, so a name changed here must change there too, or
// the value silently falls back on reading.
void WritePart(CXMLWriter& writer, const CCapturePart& part) {
    writer.BeginElement("Part");
    writer.WriteDestPos(part.m_dest);
    writer.WriteByte("VisibleLayer", part.m_visibleLayer);
    writer.WriteByte("Transparent", part.m_transparent);
    writer.WriteByte("Invert", part.m_invert);
    writer.WriteInt("Rotate", CapturePartRotateToDegrees(part.m_rotate));
    writer.WriteByte("BondMode", part.m_bondMode);
    writer.WriteByte("Alpha", part.m_alpha);
    // A linked view's document gives its present path. Only a part without a view writes the path
    // it stored itself.
    writer.WriteElement("SrcImagePath", part.m_view ? part.m_view->GetDocument().GetPathName() : part.m_path);
    writer.WriteInt("SrcPageIndex", part.m_pageLink.GetIndex());
    writer.WriteInt("SrcLayerIndex", part.m_layerLink.GetIndex());
    writer.WriteInt("SrcPaletteIndex", part.m_paletteLink.GetIndex());
    writer.WriteRect("SrcRect", part.m_srcRect);
    writer.EndElement();
}

void WriteFrame(CXMLWriter& writer, const CCaptureFrame& frame, int delayUnit) {
    writer.BeginElement("Frame");
    writer.WriteElement("Name", frame.m_name);
    writer.WriteByte("Use", frame.m_use);
    writer.WriteDestPos(frame.GetDestPos());
    // The delay leaves its raw form for the document's unit. ReadFrame hands the same unit to
    // SetDelay, so the number means nothing without the DelayUnit element.
    writer.WriteInt("Delay", ConvertDelayToUnit(frame.GetDelayRaw(), delayUnit));
    writer.WriteByte("AfterMode", frame.GetAfterMode());
    for (int i = 0; i < frame.GetPartCount(); ++i) WritePart(writer, *frame.GetPart(i));
    writer.EndElement();
}

// 1 exactly when the element holds 1; the fallback when it is missing.
uint8_t ReadFlag(const CXMLParser_& node, const char* name, uint8_t fallback) {
    // GetInt gives the fallback for a missing element, so presence is asked separately: a stored 5
    // gives 0, while a missing element with a fallback of 2 gives 2.
    return uint8_t(node.GetInt(name, fallback) == 1 ? 1 : node.FindChild(name) ? 0 : fallback);
}

// Expects a new part, because for most values what the part already holds serves as the fallback.
// A missing element therefore leaves the default in place.
void ReadPart(const CXMLParser_& node, CCapturePart& part) {
    const CPoint dest = node.GetDestPos(CPoint());
    part.m_dest = ClampCapturePoint(dest.x, dest.y);
    part.SetVisibleLayer(ReadFlag(node, "VisibleLayer", part.m_visibleLayer), true);
    part.SetTransparent(ReadFlag(node, "Transparent", part.m_transparent), true);
    // Clamped before the cast to a byte: 256 becomes 3, where the bare cast would wrap it to 0.
    part.m_invert = uint8_t(ClampRange(node.GetInt("Invert", part.m_invert), 0, 3));
    part.m_bondMode = uint8_t(ClampRange(node.GetInt("BondMode", part.m_bondMode), 0, 2));
    part.m_alpha = uint8_t(ClampRange(node.GetInt("Alpha", part.m_alpha), 0, 100));
    part.m_rotate = uint8_t(CapturePartRotateFromDegrees(node.GetInt("Rotate", 0)));
    part.m_path = node.GetText("SrcImagePath");
    // A missing or negative index becomes -1. The upper bound is the largest int, so only the
    // lower one changes anything.
    auto index = [&node](const char* name) { return ClampRange(node.GetInt(name, -1), -1, 0x7FFFFFFF); };
    // XML holds nothing but the index of each link, so the first argument is -1. ReadXml has the
    // links resolved once the source images are bound.
    part.m_pageLink.Set(-1, index("SrcPageIndex"));
    part.m_layerLink.Set(-1, index("SrcLayerIndex"));
    part.m_paletteLink.Set(-1, index("SrcPaletteIndex"));
    part.m_srcRect = ClampCaptureRect(node.GetSrcRect(CRect()));
}

void ReadFrame(const CXMLParser_& node, CCaptureFrame& frame, int delayUnit) {
    frame.m_name = node.GetText("Name");
    frame.m_use = node.GetInt("Use", 1) == 1 ? 1 : 0;
    const CPoint dest = node.GetDestPos(CPoint());
    frame.m_x = CFrameInt(ClampRange(dest.x, -kCaptureFramePositionLimit, kCaptureFramePositionLimit));
    frame.m_y = CFrameInt(ClampRange(dest.y, -kCaptureFramePositionLimit, kCaptureFramePositionLimit));
    // A missing delay keeps the new frame's own default. A present one is limited in the
    // document's unit first and then converted.
    if (node.FindChild("Delay")) frame.SetDelay(ClampDelayInUnit(node.GetInt("Delay", 0), delayUnit), delayUnit);
    frame.SetAfterMode(ClampRange(node.GetInt("AfterMode", frame.GetAfterMode()), 0, kAfterModeCount - 1));
    for (const auto& child : node.GetChildren()) {
        if (!IsNamed(*child, "Part")) continue;
        auto* part = new CCapturePart;
        // Parts are appended in element order, which is also their stacking order, the first on
        // top.
        frame.AppendPart(part);
        ReadPart(*child, *part);
    }
}

}  // namespace

void CCaptureData::WriteXml(CXMLWriter& writer) {
    writer.BeginElement("CCaptureData");
    writer.WriteByte("Coordinate", m_coordinates.GetMode());
    writer.WriteByte("DelayUnit", m_delayUnit);
    for (int p = 0; p < m_patterns.GetSize(); ++p) {
        CCapturePattern& pattern = *GetPattern(p);
        pattern.UpdateBounds(m_coordinates);
        writer.BeginElement("Pattern");
        writer.WriteElement("Name", pattern.m_name);
        for (int f = 0; f < pattern.GetFrameCount(); ++f) WriteFrame(writer, *pattern.GetFrame(f), m_delayUnit);
        writer.EndElement();
    }
    writer.EndElement();
}

// Needs m_delayUnit to be set already, since every frame's delay is converted with it. Children
// other than Frame, such as Name, are skipped in the loop.
void CCaptureData::ReadXmlPattern(const CXMLParser_& node) {
    auto* pattern = new CCapturePattern;
    AppendPattern(pattern);
    pattern->m_name = node.GetText("Name");
    for (const auto& child : node.GetChildren()) {
        if (!IsNamed(*child, "Frame")) continue;
        auto* frame = new CCaptureFrame;
        pattern->AppendFrame(frame);
        ReadFrame(*child, *frame, m_delayUnit);
    }
}

// Patterns are appended to those already held, as nothing is cleared here. Without a CCaptureData
// element it returns false before changing anything.
bool CCaptureData::ReadXml(const std::string& path, const CXMLParser_& root) {
    const CXMLParser_* data = root.FindChild("CCaptureData");
    if (!data) return false;
    m_coordinates.SetMode(data->GetInt("Coordinate", m_coordinates.GetMode()));
    // Must come before the patterns: a delay of 5 read under the old unit would be stored as a
    // different time.
    SetDelayUnit(data->GetInt("DelayUnit", m_delayUnit));
    for (const auto& child : data->GetChildren())
        if (IsNamed(*child, "Pattern")) ReadXmlPattern(*child);
    // Up to here the parts carry just a path and indexes. Images are bound before the indexes are
    // resolved, and the bounds come last so that they cover the finished data.
    BindSourceImages(path);
    ResolveXmlLinks();
    RelinkSources(nullptr);
    UpdateAllBounds();
    return true;
}
