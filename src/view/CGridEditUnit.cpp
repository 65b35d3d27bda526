/*
 * Holds, applies and stores numbered presets of four grids and two edit units. Applying one copies
 * its values into the shared engine and tool settings, so the preset itself stays unchanged. On
 * disk the presets are nested tagged chunks: the manager writes one outer chunk per preset, and
 * the preset fills it with its own fields and one chunk per grid. Loading goes the same way in
 * reverse, into a temporary array first. When the data file cannot be opened, the values come from
 * the INI instead and are saved in the chunk format.
 */
#include "view/CGridEditUnit.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "core/CFileOperatorChunk.h"
#include "core/CIniFile.h"
#include "engine/CImageEditor.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"
#include "view/ImageToolSettings.h"

namespace {

constexpr char kMagic[] = "RUVO2GRIDEDITUNIT";
// Leaves out the terminating NUL, so 17 bytes are written and compared.
constexpr size_t kMagicSize = sizeof kMagic - 1;
constexpr const char* kDatFile = "Config\\GridEditUnitPreset.dat";
constexpr const char* kIniFile = "Config\\GridEditUnitPreset.ini";

// kTagTitle and kTagPresetFirst are both 1000 without a clash: preset tags appear at the outer
// level of the file, title tags only inside a preset's chunk.
enum : uint16_t {
    kTagTitle = 1000,
    kTagEnabled = 1001,
    kTagEditUnit = 1002,
    kTagFollow = 1003,
    kTagEditUnit2 = 1004,
    kTagGridFirst = 2000,
    kTagPresetFirst = 1000,
};

// Keeps a unit within 1 to kMaxEditUnit: 0 and -5 become 1, 9000 becomes 8000. The lower bound
// matters because coordinates are divided by the result.
int ClampUnit(int value) {
    return value < 1 ? 1 : value > CGridEditUnit::kMaxEditUnit ? CGridEditUnit::kMaxEditUnit : value;
}

CSize ClampUnit(CSize size) { return CSize(ClampUnit(size.cx), ClampUnit(size.cy)); }

CGridInfo DefaultGrid(int grid) {
    const bool visible = grid == EngineSettings::kGridSmall || grid == EngineSettings::kGridMedium;
    return CGridInfo(16, 16, visible, 8, false, CImageLine(RGBTRIPLE{0, 0, 0}, RGBTRIPLE{255, 255, 255}, 3));
}

// Reads the eight bytes that WriteSize produces. Two separate statements fix the order, cx before
// cy; as arguments of one call the reads could run in either order.
CSize ReadSize(CFileOperator& op) {
    // The signed cast turns a stored 0xFFFFFFFF into -1, which the clamp then raises to 1 instead
    // of lowering it to the maximum.
    const int cx = int32_t(op.ReadDword());
    const int cy = int32_t(op.ReadDword());
    return ClampUnit(CSize(cx, cy));
}

void WriteSize(CFileOperatorChunk& writer, uint16_t tag, CSize size) {
    const int32_t values[2] = {int32_t(size.cx), int32_t(size.cy)};
    writer.WriteChunk8Bytes(tag, values);
}

// A format with only a number leaves the suffix unused, which printf formatting permits:
// "Title%02d" with 3 gives "Title03". The result is cut at 63 characters.
std::string Numbered(const char* format, int i, const char* suffix = "") {
    char text[64];
    std::snprintf(text, sizeof text, format, i, suffix);
    return text;
}

}  // namespace

CGridEditUnit::CGridEditUnit() : grids{DefaultGrid(0), DefaultGrid(1), DefaultGrid(2), DefaultGrid(3)} {}

// Compares only what a preset would put into effect. The title, the enabled flag and the follow
// flag play no part, so a disabled preset can be current too.
bool CGridEditUnit::IsCurrent() const {
    const ImageToolSettings& tools = GetImageToolSettings();
    if (tools.editUnit != editUnit || tools.editUnit2 != editUnit2) return false;
    const EngineSettings& engine = GetEngineSettings();
    for (size_t g = 0; g < grids.size(); ++g)
        if (!grids[g].Equals(engine.grids[g])) return false;
    return true;
}

void CGridEditUnit::Apply(IViewRefresher* views) const {
    if (!enabled) return;
    EngineSettings& engine = GetEngineSettings();
    for (size_t g = 0; g < grids.size(); ++g) engine.grids[g].Assign(grids[g]);
    ImageToolSettings& tools = GetImageToolSettings();
    // Clamped here again because the members are public and SetPreset stores them unchecked.
    tools.editUnit = ClampUnit(editUnit);
    tools.editUnit2 = ClampUnit(editUnit2);
    CImageEditor::SetGridMaster(true, views);
    const CIniFile ini("Config\\Grid.ini");
    // Saves from the engine's grids, so this must come after the copy above. The first argument
    // selects the direction: true here, false when ImportIni reads.
    for (int g = 0; g < EngineSettings::kGridCount; ++g)
        engine.grids[size_t(g)].ExchangeIni(true, EngineSettings::kGridSections[g], ini);
}

void CGridEditUnit::WriteChunks(CFileOperatorChunk& writer) const {
    writer.WriteChunkString(kTagTitle, title);
    writer.WriteChunkByte(kTagEnabled, enabled ? 1 : 0);
    WriteSize(writer, kTagEditUnit, editUnit);
    writer.WriteChunkByte(kTagFollow, editUnitFollowsMediumGrid ? 1 : 0);
    WriteSize(writer, kTagEditUnit2, editUnit2);
    for (size_t g = 0; g < grids.size(); ++g) {
        // The grid writes its own chunks between BeginChunk and EndChunk, so its tags are read
        // only by the matching grid and cannot be mistaken for preset tags.
        writer.BeginChunk(uint16_t(kTagGridFirst + g));
        grids[g].WriteChunks(writer);
        writer.EndChunk();
    }
}

// Works in any chunk order. A field whose chunk is absent, or too short for its value, keeps what
// it held before, so reading into a fresh preset fills gaps with the defaults. Unknown tags are
// ignored, for example 2004 when there are four grids.
void CGridEditUnit::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        if (tag == kTagTitle) {
            op.ReadString(title, size);
        } else if ((tag == kTagEnabled || tag == kTagFollow) && size >= 1) {
            (tag == kTagEnabled ? enabled : editUnitFollowsMediumGrid) = op.ReadByte() != 0;
        } else if ((tag == kTagEditUnit || tag == kTagEditUnit2) && size >= 8) {
            (tag == kTagEditUnit ? editUnit : editUnit2) = ReadSize(op);
        } else if (tag >= kTagGridFirst && tag < int(kTagGridFirst) + int(EngineSettings::kGridCount)) {
            // The tag gives the index: 2002 reads into grids[2].
            grids[size_t(tag - kTagGridFirst)].ReadChunks(op, size);
        }
    });
}

bool CGridEditUnitManager::LoadFile() {
    CFile file;
    // Any failure to open leads to the import, not just a file that does not exist.
    if (!file.Open(CIniFile(kDatFile).GetPath(), CFile::modeRead)) return ImportIni();
    // Filled in place of m_presets, so a refusal or an exception midway leaves the presets in
    // memory untouched.
    std::array<CGridEditUnit, kPresetCount> read;
    try {
        char magic[kMagicSize];
        if (file.Read(magic, kMagicSize) != kMagicSize || std::memcmp(magic, kMagic, kMagicSize) != 0) return false;
        CFileOperator reader(&file);
        // Only version 0 is accepted; SaveFile writes this word directly after the magic.
        if (reader.ReadWord() != 0) return false;
        const uint64_t rest = file.GetLength() - file.GetPosition();
        // Outer tags 1000 to 1019 select presets 0 to 19. Other tags are ignored, and a preset
        // without a chunk gets its defaults, not its earlier contents.
        reader.ReadChunks(uint32_t(rest), [&read](CFileOperator& op, uint16_t tag, uint32_t size) {
            if (tag >= kTagPresetFirst && tag < kTagPresetFirst + kPresetCount)
                read[size_t(tag - kTagPresetFirst)].ReadChunks(op, size);
        });
    } catch (const std::exception&) {
        // A damaged file gives no presets rather than some of them.
        return false;
    }
    m_presets = read;
    return true;
}

bool CGridEditUnitManager::SaveFile() const {
    std::string error;
    const SafeSaveResult result = SaveFileSafely(
        CIniFile(kDatFile).GetPath(),
        [this](CFile& file) {
            file.Write(kMagic, uint32_t(kMagicSize));
            CFileOperatorChunk writer(&file);
            const uint16_t version = 0;
            // Goes straight to the file, not through the chunk writer, since LoadFile expects a
            // bare word here and not a tagged chunk.
            file.Write(&version, sizeof version);
            for (int i = 0; i < kPresetCount; ++i) {
                writer.BeginChunk(uint16_t(kTagPresetFirst + i));
                m_presets[size_t(i)].WriteChunks(writer);
                writer.EndChunk();
            }
            return true;
        },
        &error);
    if (result == SafeSaveResult::ok) return true;
    if (result == SafeSaveResult::openFailed)
        AfxMessageBox("ファイルのオープンに失敗しました。", MB_OK | MB_ICONWARNING);
    else
        AfxMessageBox(error.empty() ? "原因不明のエラーが発生しました。\n保存を中止します。" : error,
                      MB_OK | MB_ICONWARNING);
    return false;
}

// An index outside 0 to 19 does nothing here, whereas GetPreset and SetPreset move it to the
// nearest valid preset.
void CGridEditUnitManager::ApplyPreset(int index, IViewRefresher* views) const {
    if (index >= 0 && index < kPresetCount) m_presets[size_t(index)].Apply(views);
}

bool CGridEditUnitManager::ImportIni() {
    const CIniFile ini(kIniFile);
    if (!ini.Exists()) return false;
    for (int i = 0; i < kPresetCount; ++i) {
        // The present values serve as fallbacks for the reads below, so a key absent from the INI
        // changes nothing. The second edit unit is not read at all and stays as it is.
        CGridEditUnit& p = m_presets[size_t(i)];
        p.title = ini.GetString("General", Numbered("Title%02d", i), p.title);
        p.enabled = ini.GetBool("General", Numbered("Enable%02d", i), p.enabled);
        const std::string section = Numbered("Preset%02d", i);
        p.editUnit.cx = ClampUnit(ini.GetInt(section, "EditUnitCX", p.editUnit.cx));
        p.editUnit.cy = ClampUnit(ini.GetInt(section, "EditUnitCY", p.editUnit.cy));
        p.editUnitFollowsMediumGrid = ini.GetBool(section, "EditUnitSameAsGrid", p.editUnitFollowsMediumGrid);
        for (int g = 0; g < EngineSettings::kGridCount; ++g)
            p.grids[size_t(g)].ExchangeIni(false, Numbered("Preset%02d_%s", i, EngineSettings::kGridSections[g]), ini);
    }
    ini.RemoveFile();
    SaveFile();
    return true;
}

// Created on the first call with default presets; nothing is read from disk until LoadFile is
// called.
CGridEditUnitManager& GetGridEditUnitManager() {
    static CGridEditUnitManager manager;
    return manager;
}
