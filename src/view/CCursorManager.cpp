/*
 * Cuts one cursor image into a grid of square cells and shows the resulting cursors over views.
 * ReloadCursors drives LoadCursors, which fills the set that GetCursor and ShowCursor read by
 * index; SetToolCursor tries the pen-shaped cursor first when that option is on. The free
 * functions forward to the installed manager and do nothing while none is installed.
 */
#include "view/CCursorManager.h"

#include <cctype>

#include "core/CIniFile.h"
#include "platform/Host.h"
#include "view/CCursorPenShape.h"
#include "view/CRuvo2View.h"

namespace {

CCursorManager* g_manager = nullptr;

const char kDesignIni[] = "Config\\Design.ini";

// Compares byte by byte; the casts are needed because tolower is undefined for negative char
// values.
bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

CCursorManager* GetCursorManager() { return g_manager; }

// Takes no ownership; the returned pointer lets a caller put the previous manager back.
CCursorManager* SetCursorManager(CCursorManager* manager) {
    CCursorManager* previous = g_manager;
    g_manager = manager;
    return previous;
}

void SetToolCursor(int index, CRuvo2View& view) {
    if (g_manager) g_manager->SetToolCursor(index, view);
}

void ShowFixedCursor(int index, CRuvo2View& view) {
    if (g_manager) g_manager->ShowCursor(index, view);
}

void ShowSystemCursor(SystemCursor cursor, CRuvo2View& view) {
    if (g_manager) g_manager->ShowSystemCursor(cursor, view);
}

CCursorManager::CCursorManager(ICursorPlatform& platform) : m_platform(platform) {}

// Uninstalls only itself, so a manager installed in its place stays.
CCursorManager::~CCursorManager() {
    if (g_manager == this) g_manager = nullptr;
}

// The pen-shaped cursor goes too; SetToolCursor makes it again on its next use.
void CCursorManager::DestroyCursors() {
    for (auto& cursor : m_cursors) cursor.reset();
    m_penShape.reset();
}

// Finds out by making an all-zero cursor of that size and dropping it at once. The answer is kept
// in m_supportedSizes, failures included, so a refused size isn't tried again.
bool CCursorManager::IsCursorSizeSupported(int size) {
    if (size <= 0) return false;
    const auto known = m_supportedSizes.find(size);
    if (known != m_supportedSizes.end()) return known->second;
    CursorPlanes empty;
    empty.width = empty.height = size;
    // Rows are padded to whole 16-bit words: 33 pixels take 48 / 16 * 2 = 6 bytes.
    empty.rowBytes = (size + 15) / 16 * 2;
    empty.andPlane.assign(size_t(empty.rowBytes) * size_t(size), 0);
    empty.xorPlane = empty.andPlane;
    const bool supported = m_platform.CreateCursor(empty) != nullptr;
    m_supportedSizes[size] = supported;
    return supported;
}

std::unique_ptr<CCursorHandle> CCursorManager::CreateCursorFromCodes(const uint8_t* codes, int rowStep, int width,
                                                                     int height) {
    if (!codes || width <= 0 || height <= 0) return nullptr;
    return m_platform.CreateCursor(BuildCursorPlanes(codes, rowStep, width, height));
}

// The old set is destroyed before the new image is read, so after a false result entries can be
// null, and ShowCursor then passes null to the platform.
bool CCursorManager::LoadCursors(bool builtInOnly) {
    m_imageInUse.clear();
    DestroyCursors();
    m_cursorSize = 32;
    // Only exactly 192 DPI selects 64-pixel cursors; other densities stay at 32.
    if (m_platform.GetScreenDpi() == 192 && IsCursorSizeSupported(64)) m_cursorSize = 64;
    const int size = m_cursorSize;

    CursorImage image;
    std::string used;
    if (!m_platform.LoadCursorImage(builtInOnly ? std::string() : GetCursorImagePath(), builtInOnly, image, used))
        return false;
    // The cutting loop computes addresses from width and height, so the code count must match them
    // exactly.
    if (image.width <= 0 || image.height <= 0 || image.codes.size() != size_t(image.width) * size_t(image.height))
        return false;
    // The grid is stepped by the cursor size, so the image has to grow with it for an index to
    // keep its cell.
    if (size == 64) image = image.Doubled();
    m_imageInUse = used;

    // Cells run left to right, then down. With a width of 320 and size 32 a row holds ten, so
    // index 23 is cut at x 96, y 64. A cell that doesn't fit inside the image leaves its entry
    // null, which ends the load with the message.
    int x = 0, y = 0;
    for (int i = 0; i < kCursorCount; ++i) {
        if (x + size <= image.width && y + size <= image.height)
            m_cursors[size_t(i)] = CreateCursorFromCodes(&image.codes[size_t(y) * size_t(image.width) + size_t(x)],
                                                         image.width, size, size);
        if (!m_cursors[size_t(i)]) {
            AfxMessageBox("カーソルの作成に失敗しました。", MB_OK | MB_ICONERROR);
            return false;
        }
        x += size;
        if (x + size > image.width) {
            x = 0;
            y += size;
        }
    }
    return true;
}

// With an empty path there is no custom image to fall back from, so the failure is final and no
// second load is tried.
bool CCursorManager::ReloadCursors() {
    if (LoadCursors(false)) return true;
    if (GetCursorImagePath().empty()) return false;
    AfxMessageBox("カスタムされたカーソル画像の読み込みに失敗したため、初期画像を読み込みます。",
                  MB_OK | MB_ICONWARNING);
    return LoadCursors(true);
}

void CCursorManager::ExchangePenShapeCursor(bool save) {
    CIniFile(kDesignIni).ExchangeBool(save, "General", "PenShapeCursor", m_penShapeCursorOn);
}

std::string CCursorManager::GetCursorImagePath() const {
    return CIniFile(kDesignIni).GetString("General", "CursorImg");
}

void CCursorManager::SetCursorImagePath(const std::string& path) {
    CIniFile(kDesignIni).WriteString("General", "CursorImg", path);
}

// Compares with the image really loaded, not the configured path. True means the path matched,
// even if the reload failed.
bool CCursorManager::OnDocumentSaved(const std::string& path) {
    if (m_imageInUse.empty() || !EqualNoCase(path, m_imageInUse)) return false;
    ReloadCursors();
    return true;
}

const CCursorHandle* CCursorManager::GetCursor(int index) const {
    return index >= 0 && index < kCursorCount ? m_cursors[size_t(index)].get() : nullptr;
}

void CCursorManager::ShowCursor(int index, CRuvo2View& view) { m_platform.ShowCursor(view, GetCursor(index)); }

void CCursorManager::SetToolCursor(int index, CRuvo2View& view) {
    if (m_penShapeCursorOn) {
        // Made on first use, since it is needed only while the option is on.
        if (!m_penShape) m_penShape = std::make_unique<CCursorPenShape>(*this);
        if (const CImageEditor* engine = view.GetImageEditor()) m_penShape->Update(*engine);
        // Update leaves no cursor when the pen's size at this zoom isn't suitable; the tool's own
        // entry is shown then.
        if (const CCursorHandle* cursor = m_penShape->GetCursor()) {
            m_platform.ShowCursor(view, cursor);
            return;
        }
    }
    ShowCursor(index, view);
}
