/*
 * Holds the list of groups together with the link to their source image, and converts both to and
 * from the chunk format and XML. The source is known either as an open view or as a path, never
 * both; SetSource keeps it that way. BindSourceImage and BindViewIfSamePath turn a path into a
 * view, and ReleaseView turns the view back into a path. These switches mark the thumbnails out of
 * date, because the pixels behind them change. Reading stores just the path, and binding follows
 * once the content is in place.
 */
#include "capturegroup/CCaptureGroupGroupData.h"

#include <strings.h>

#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/CCapturePart.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureLimits.h"
#include "capturegroup/CCaptureGroupGroup.h"
#include "capturegroup/CCaptureGroupPart.h"
#include "core/CFileOperatorChunk.h"
#include "core/CRuvo2Doc.h"
#include "core/CXMLParser_.h"
#include "core/CXMLWriter.h"
#include "core/PathFunctions.h"
#include "core/TextFunctions.h"
#include "view/CRuvo2View.h"

namespace {

// Stored in files, so the values must stay as they are. kTagExportPath is understood when reading
// but not written by WriteBody.
enum : uint16_t {
    kTagCoordinates = 1000,
    kTagSourcePath = 1001,
    kTagExportPath = 1002,
    kTagExportOption = 1003,
    kTagCount = 2000,
    kTagGroupCounter = 2001,
    kTagGroup = 2002,
};

// Keeps the trailing slash so a file name can be appended directly: "a/b.dat" gives "a/". A bare
// file name gives an empty folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsNamed(const CXMLParser_& node, const char* name) { return strcasecmp(node.GetName().c_str(), name) == 0; }

// 1 exactly when the element holds 1; the fallback when it is missing.
uint8_t ReadFlag(const CXMLParser_& node, const char* name, uint8_t fallback) {
    if (!node.FindChild(name)) return fallback;
    return node.GetInt(name, 0) == 1 ? 1 : 0;
}

void WriteXmlPart(CXMLWriter& writer, const CCaptureGroupPart& part) {
    writer.BeginElement("Part");
    writer.WriteByte("Use", part.m_use);
    writer.WriteByte("Lock", part.m_lock);
    writer.WriteByte("Group", part.IsGrouped() ? 1 : 0);
    writer.WriteDestPos(part.m_dest);
    writer.WriteByte("Transparent", part.m_transparent);
    writer.WriteByte("Invert", part.m_invert);
    // XML holds the rotation in degrees, not the stored m_rotate value; ReadXmlPart converts it
    // back.
    writer.WriteInt("Rotate", CapturePartRotateToDegrees(part.m_rotate));
    writer.WriteByte("BondMode", part.m_bondMode);
    writer.WriteByte("Alpha", part.m_alpha);
    writer.WriteInt("SrcPageIndex", part.m_pageIndex);
    writer.WriteInt("SrcPaletteIndex", part.m_paletteIndex);
    writer.WriteRect("SrcRect", part.m_srcRect);
    writer.EndElement();
}

// Missing elements fall back in two ways: flags, invert, bond mode and alpha keep what the part
// already has, while position, rotation, page, palette and source rectangle get fixed defaults.
void ReadXmlPart(const CXMLParser_& node, CCaptureGroupPart& part) {
    part.m_use = ReadFlag(node, "Use", part.m_use);
    part.m_lock = ReadFlag(node, "Lock", part.m_lock);
    part.SetGrouped(ReadFlag(node, "Group", part.IsGrouped() ? 1 : 0) != 0);
    const CPoint dest = node.GetDestPos(CPoint());
    // The file may hold any number, so positions are limited before they enter the part, as the
    // source rectangle is below.
    part.m_dest = ClampCapturePoint(dest.x, dest.y);
    part.SetTransparent(ReadFlag(node, "Transparent", part.m_transparent), true);
    part.SetInvert(node.GetInt("Invert", part.m_invert));
    part.m_rotate = uint8_t(CapturePartRotateFromDegrees(node.GetInt("Rotate", 0)));
    part.SetBondMode(node.GetInt("BondMode", part.m_bondMode));
    part.SetAlpha(node.GetInt("Alpha", part.m_alpha));
    part.m_pageIndex = ClampRange(node.GetInt("SrcPageIndex", 0), 0, 0x7FFFFFFF);
    // The lower limit is -1 here but 0 for the page: a stored -7 becomes palette index -1, or page
    // index 0.
    part.m_paletteIndex = ClampRange(node.GetInt("SrcPaletteIndex", -1), -1, 0x7FFFFFFF);
    part.m_srcRect = ClampCaptureRect(node.GetSrcRect(CRect()));
}

}  // namespace

CCaptureGroupGroupData::CCaptureGroupGroupData() = default;

CCaptureGroupGroupData::~CCaptureGroupGroupData() = default;

CCaptureGroupGroup* CCaptureGroupGroupData::GetGroup(int index) const {
    return static_cast<CCaptureGroupGroup*>(m_groups.GetAt(index));
}

int CCaptureGroupGroupData::AddGroup() {
    auto* group = new CCaptureGroupGroup;
    // A counter of 0 gives "Group00", 7 gives "Group07" and 100 gives "Group100". The counter goes
    // up with each added group and does not depend on the list size, so removing a group does not
    // bring its number back.
    group->m_name = FormatString("Group%02d", m_groupNameCounter);
    ++m_groupNameCounter;
    AppendGroup(group);
    return m_groups.GetSize() - 1;
}

void CCaptureGroupGroupData::AppendGroup(CCaptureGroupGroup* group) {
    m_groups.InsertElement(m_groups.GetSize(), group, true, true);
}

void CCaptureGroupGroupData::SelectGroup(int index, bool onlyIfChanged) { SelectOnly(m_groups, index, onlyIfChanged); }

CCaptureGroupGroup* CCaptureGroupGroupData::GetCurrentGroup() const {
    const int index = m_groups.GetCurrentIndex();
    return index >= 0 && index < m_groups.GetSize() ? GetGroup(index) : nullptr;
}

void CCaptureGroupGroupData::SetSource(CRuvo2View* view, std::string path) {
    m_view = view;
    // With a view the given path is dropped, since the view's document supplies it from then on.
    // The thumbnails are not touched here; callers that keep their groups must mark them.
    m_sourcePath = view ? std::string() : std::move(path);
}

// While a view is bound its document's present path is used, so a source image saved under a new
// name is followed.
std::string CCaptureGroupGroupData::GetWrittenSourcePath() const {
    return m_view ? m_view->GetDocument().GetPathName() : m_sourcePath;
}

// Tries the stored path first, then the same file name in the folder of filePath: for "/a/img.png"
// and a data file "/b/x.dat" that is "/b/img.png". If both fail the stored path is kept, so a
// later attempt can still succeed.
void CCaptureGroupGroupData::BindSourceImage(const std::string& filePath) {
    if (m_view || m_sourcePath.empty()) return;
    CRuvo2View* view = FindOrOpenImageView(m_sourcePath);
    if (!view) {
        const std::string beside = FolderOf(filePath) + GetFileNameFromPath(m_sourcePath);
        // When both paths are equal the first attempt has already failed for this one.
        if (beside != m_sourcePath) view = FindOrOpenImageView(beside);
    }
    if (!view) return;
    SetSource(view, {});
    MarkThumbnailsDirty();
}

void CCaptureGroupGroupData::ReleaseView(CRuvo2View* view) {
    if (!m_view || m_view != view) return;
    // Reads the path from the view, so this must run while the view and its document still exist.
    // Keeping the path lets BindViewIfSamePath reconnect when the image is opened again.
    SetSource(nullptr, view->GetDocument().GetPathName());
    MarkThumbnailsDirty();
}

void CCaptureGroupGroupData::BindViewIfSamePath(CRuvo2View* view) {
    if (m_view || !view || m_sourcePath.empty()) return;
    const std::string& path = view->GetDocument().GetPathName();
    // A document without a path cannot be matched to the stored one.
    if (path.empty() || !IsSamePath(path, m_sourcePath)) return;
    SetSource(view, {});
    MarkThumbnailsDirty();
}

// Groups and parts cache their pictures separately, and both were made from the former source.
void CCaptureGroupGroupData::MarkThumbnailsDirty() {
    for (int i = 0; i < m_groups.GetSize(); ++i) {
        GetGroup(i)->MarkThumbnailDirty();
        GetGroup(i)->MarkPartThumbnailsDirty();
    }
}

std::string CCaptureGroupGroupData::GetWrongFormatMessage() const {
    return "このファイルはRUVO2キャプチャグループ用グループデータ形式ではありません。";
}

void CCaptureGroupGroupData::ClearContent() {
    CCaptureBaseData::ClearContent();
    m_groups.DeleteAll();
    // The next AddGroup starts again at "Group00".
    m_groupNameCounter = 0;
    SetSource(nullptr, {});
    m_coordinates.SetMode(CFrameCoordinateSystem::kTopLeft);
    SetCompressionMode(kZlib);
}

bool CCaptureGroupGroupData::LoadFile(const std::string& path) {
    if (!CCaptureBaseData::LoadFile(path)) return false;
    // Must follow the base load, which has to deliver the stored source path first. An image that
    // cannot be found does not make the load fail.
    BindSourceImage(path);
    return true;
}

void CCaptureGroupGroupData::WriteBody(CFileOperatorChunk& writer) {
    writer.BeginChunk(kTagCoordinates);
    m_coordinates.WriteChunks(writer);
    writer.EndChunk();
    const std::string source = GetWrittenSourcePath();
    // The chunk is left out when no source is known, so m_sourcePath is not set on reading.
    if (!source.empty()) writer.WriteChunkString(kTagSourcePath, source);
    if (const CCaptureDataExportOption* option = FindExportOption()) {
        writer.BeginChunk(kTagExportOption);
        option->WriteChunks(writer);
        writer.EndChunk();
    }
    writer.WriteChunkWord(kTagCount, uint16_t(m_groups.GetSize()));
    writer.WriteChunkDword(kTagGroupCounter, uint32_t(m_groupNameCounter));
    for (int i = 0; i < m_groups.GetSize(); ++i) {
        writer.BeginChunk(kTagGroup);
        GetGroup(i)->WriteChunks(writer);
        writer.EndChunk();
    }
}

void CCaptureGroupGroupData::ReadBody(CFileOperator& reader, uint32_t bodySize) {
    reader.ReadChunks(bodySize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagCoordinates: m_coordinates.ReadChunks(op, size); break;
        // Sets the path directly, not through SetSource. A view still bound at this point would
        // take precedence over it.
        case kTagSourcePath: op.ReadString(m_sourcePath, size); break;
        case kTagExportPath: {
            CCaptureDataExportOption& option = GetExportOption();
            op.ReadString(option.m_path, size);
            // This chunk carries a path alone, so the export kind that goes with it is set here.
            option.m_kind = CCaptureDataExportOption::kXml;
            break;
        }
        case kTagExportOption: ReadExportOption(op, size); break;
        // Restored from the file so that new groups carry on the numbering instead of starting
        // over.
        case kTagGroupCounter: m_groupNameCounter = int32_t(op.ReadDword()); break;
        case kTagGroup: {
            auto* group = new CCaptureGroupGroup;
            AppendGroup(group);
            group->ReadChunks(op, size);
            break;
        }
        default: break;
        }
    });
}

void CCaptureGroupGroupData::WriteXml(CXMLWriter& writer) {
    const std::string source = GetWrittenSourcePath();
    writer.BeginElement("CaptureGroupGroupData");
    writer.WriteElement("SrcImagePath", source);
    writer.WriteByte("Coordinate", m_coordinates.GetMode());
    for (int g = 0; g < m_groups.GetSize(); ++g) {
        const CCaptureGroupGroup& group = *GetGroup(g);
        writer.BeginElement("Group");
        writer.WriteElement("Name", group.m_name);
        for (int i = 0; i < group.GetPartCount(); ++i) WriteXmlPart(writer, *group.GetPart(i));
        writer.EndElement();
    }
    writer.EndElement();
    // Writing can change the data: an unbound source is looked up here, and on success the view is
    // bound and the thumbnails are marked. As the source path itself is passed, the folder
    // fallback leads to the same path and is skipped.
    BindSourceImage(source);
}

bool CCaptureGroupGroupData::ReadXml(const std::string& path, const CXMLParser_& root) {
    const CXMLParser_* data = root.FindChild("CaptureGroupGroupData");
    // Returns before anything is changed, so a file without this element leaves the data as it
    // was.
    if (!data) return false;
    m_sourcePath = data->GetText("SrcImagePath");
    m_coordinates.SetMode(data->GetInt("Coordinate", 0));
    // Groups and parts are appended in file order, which preserves the stacking of the parts.
    // Other children, such as SrcImagePath, are passed over.
    for (const auto& child : data->GetChildren()) {
        if (!IsNamed(*child, "Group")) continue;
        auto* group = new CCaptureGroupGroup;
        AppendGroup(group);
        group->m_name = child->GetText("Name");
        for (const auto& node : child->GetChildren()) {
            if (!IsNamed(*node, "Part")) continue;
            auto* part = new CCaptureGroupPart;
            group->AppendPart(part);
            // The part is freshly made, so values the file omits come from its defaults.
            ReadXmlPart(*node, *part);
        }
    }
    // Needs m_sourcePath from above; path only supplies the folder for the second attempt.
    BindSourceImage(path);
    return true;
}
