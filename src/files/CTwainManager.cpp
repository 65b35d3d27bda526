/*
 * Drives a scanner session through nested states: manager loaded, source open, source enabled.
 * Each step up requires the one below it, and a close is refused while a higher state is still up,
 * so teardown runs from the top down. While the source is enabled, window messages go through
 * ProcessMessage, which starts the image transfer or the shutdown when the source asks for it.
 * Images reach the target window as posted events, and ReadTwainImage turns such a block into a
 * document.
 */
#include "files/CTwainManager.h"

#include <cstring>

#include "files/CSerializerImageBmp.h"
#include "files/CTwainCap.h"
#include "platform/Host.h"

namespace {

void CopyString(TW_STR32& to, const char* from) {
    std::memset(to, 0, sizeof to);
    // The last byte stays zero, so a longer text is cut but still terminated.
    std::strncpy(to, from, sizeof to - 1);
}

}  // namespace

CTwainManager::CTwainManager(ITwainSourceManager& sourceManager, IUiPoster& poster)
    : m_sourceManager(sourceManager), m_poster(poster) {
    m_appIdentity.Id = 0;
    m_appIdentity.Version.MajorNum = 2;
    m_appIdentity.Version.MinorNum = 0;
    m_appIdentity.Version.Language = TWLG_USA;
    m_appIdentity.Version.Country = TWCY_USA;
    CopyString(m_appIdentity.Version.Info, "Ver. 2.00 1999/9/10");
    m_appIdentity.ProtocolMajor = 1;
    m_appIdentity.ProtocolMinor = 8;
    m_appIdentity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    CopyString(m_appIdentity.Manufacturer, "Morvik Soft");
    CopyString(m_appIdentity.ProductFamily, "Ruvo2");
    CopyString(m_appIdentity.ProductName, "Ruvo2Twain");
}

CTwainManager::~CTwainManager() {
    if (m_sourceEnabled) DisableSource();
    if (m_loaded) CloseSourceManager();
}

TW_UINT16 CTwainManager::Call(TW_IDENTITY* destination, TW_UINT32 group, TW_UINT16 argument, TW_UINT16 message,
                              void* data) {
    return m_sourceManager.Entry(&m_appIdentity, destination, group, argument, message, data);
}

bool CTwainManager::OpenSourceManager(UiTarget parent) {
    m_parent = parent;
    if (!m_sourceManager.Load()) return false;
    m_loaded = true;
    // Load must come first, since Call goes through the entry point it finds. A refused open
    // unloads again, so the next attempt starts from the beginning.
    if (Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &m_parent) != TWRC_SUCCESS) {
        m_sourceManager.Unload();
        m_loaded = false;
        return false;
    }
    return true;
}

bool CTwainManager::CloseSourceManager() {
    if (!m_loaded || m_sourceOpen) return false;
    if (Call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &m_parent) != TWRC_SUCCESS) return false;
    m_sourceManager.Unload();
    m_loaded = false;
    return true;
}

bool CTwainManager::SelectSource() {
    if (!m_loaded || m_sourceOpen) return false;
    // The dialog works on a local identity, so a cancel or an error keeps the earlier
    // m_sourceIdentity. The default is fetched first to preselect it; failing to get one does not
    // stop the dialog.
    TW_IDENTITY chosen{};
    Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &chosen);
    const TW_UINT16 result = Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen);
    // Cancelling is the user's choice and not an error, so it reports success.
    if (result == TWRC_CANCEL) return true;
    if (result != TWRC_SUCCESS) return false;
    m_sourceIdentity = chosen;
    return true;
}

bool CTwainManager::OpenSource() {
    if (!m_loaded || m_sourceOpen) return false;
    m_sourceIdentity.Id = 0;
    // With the name cleared, the source manager opens the system's default source and fills in its
    // identity, including the Id that later calls pass as their destination.
    m_sourceIdentity.ProductName[0] = '\0';
    if (Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_sourceIdentity) != TWRC_SUCCESS) return false;
    m_sourceOpen = 1;
    return true;
}

bool CTwainManager::CloseSource() {
    if (!m_sourceOpen || m_sourceEnabled) return false;
    if (Call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_sourceIdentity) != TWRC_SUCCESS) return false;
    m_sourceOpen = 0;
    return true;
}

TW_UINT16 CTwainManager::SetCapability(CTwainCap& capability) {
    // The source locks the handle itself, so the block is handed over unlocked. Locking it again
    // afterwards fetches a new pointer, as the block may have moved meanwhile.
    capability.Unlock();
    const TW_UINT16 result = Call(&m_sourceIdentity, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability.Capability());
    capability.Lock();
    return result;
}

bool CTwainManager::SetTransferCount() {
    CTwainOnevalueCap cap(CAP_XFERCOUNT);
    const TW_INT16 one = 1;
    // The type has to be stamped first, because SetValue refuses a type other than the one already
    // in the container.
    if (!cap.SetItemType(TWTY_INT16) || !cap.SetValue(TWTY_INT16, &one)) return false;
    return SetCapability(cap) == TWRC_SUCCESS;
}

bool CTwainManager::SetNativeTransfer() {
    CTwainOnevalueCap cap(ICAP_XFERMECH);
    const TW_UINT16 native = TWSX_NATIVE;
    if (!cap.SetItemType(TWTY_UINT16) || !cap.SetValue(TWTY_UINT16, &native)) return false;
    if (SetCapability(cap) != TWRC_SUCCESS) return false;
    m_transferMechanism = TWSX_NATIVE;
    return true;
}

bool CTwainManager::EnableSource(UiTarget target) {
    if (!m_sourceOpen || m_sourceEnabled) return false;
    m_userInterface.hParent = m_parent;
    m_userInterface.ShowUI = 1;
    m_userInterface.ModalUI = 0;
    if (Call(&m_sourceIdentity, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &m_userInterface) != TWRC_SUCCESS)
        return false;
    m_sourceEnabled = 1;
    // Set only once the source is enabled; a null target falls back to the parent window given to
    // OpenSourceManager.
    m_target = target ? target : m_parent;
    m_targetMessage = kTwainImageMessage;
    return true;
}

bool CTwainManager::DisableSource() {
    if (!m_sourceEnabled) return false;
    m_userInterface.ShowUI = 0x00FF;
    // When the source refuses, the enabled flag and the target stay, so messages keep being
    // forwarded to it.
    if (Call(&m_sourceIdentity, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &m_userInterface) != TWRC_SUCCESS)
        return false;
    m_sourceEnabled = 0;
    m_target = nullptr;
    return true;
}

bool CTwainManager::ProcessMessage(const TwainWindowMessage& message) {
    if (!m_sourceEnabled) return false;
    // The event takes a pointer to a writable message, so the source gets a copy and the caller's
    // const message stays untouched.
    TwainWindowMessage copy = message;
    TW_EVENT event{&copy, MSG_NULL};
    const TW_UINT16 result = Call(&m_sourceIdentity, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    // The source's request is acted on whatever the result is; the result only tells the caller
    // whether the message was consumed.
    if (event.TWMessage == MSG_XFERREADY)
        TransferImages();
    else if (event.TWMessage == MSG_CLOSEDSREQ)
        Shutdown();
    return result == TWRC_DSEVENT;
}

void CTwainManager::GetStatus() {
    uint8_t status[4] = {};
    Call(&m_sourceIdentity, DG_CONTROL, DAT_STATUS, MSG_GET, status);
}

// Each round fetches the image information, transfers the picture and ends the transfer. With
// three sheets in a feeder the pending count goes 2, 1, 0, so the loop runs three times.
TW_UINT16 CTwainManager::TransferImages() {
    for (;;) {
        TwainImageEvent info;
        const TW_UINT16 result = Call(&m_sourceIdentity, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info.info);
        if (result != TWRC_SUCCESS) return result;
        if (m_target) m_poster.Post(m_target, m_targetMessage, info);
        if (m_transferMechanism == TWSX_NATIVE) {
            TwainImageEvent image;
            image.wParam = 1;
            image.info = info.info;
            auto dib = std::make_shared<CGlobalMemory>();
            // A cancelled or empty transfer leaves dib null, yet the event with wParam 1 is still
            // posted, so a target that saw the announcement also hears the end.
            if (Call(&m_sourceIdentity, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, dib.get()) == TWRC_XFERDONE &&
                dib->GetHandle())
                image.dib = std::move(dib);
            // Without a target the block goes with the last reference here.
            if (m_target) m_poster.Post(m_target, m_targetMessage, std::move(image));
        }
        // Starts at zero, so an ending call that fails without writing a count stops the loop.
        TW_PENDINGXFERS pending{};
        Call(&m_sourceIdentity, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
        if (pending.Count == 0) return TWRC_SUCCESS;
    }
}

void CTwainManager::Shutdown() {
    // Stops at the first refused step, so nothing is closed beneath a source that is still active.
    if (DisableSource() && CloseSource()) CloseSourceManager();
}

bool ReadTwainImage(const CGlobalMemory& dib, CRuvo2Data& data, std::string& errorText) {
    HGLOBAL handle = dib.GetHandle();
    if (!handle) {
        errorText = "画像を受け取れませんでした。";
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(handle));
    // The block's size is the limit for the reader, whatever lengths the header inside claims.
    const bool ok = ReadPackedDibImage(bytes, GlobalSize(handle), data, &errorText);
    GlobalUnlock(handle);
    return ok;
}

void TwainSelectDevice(CTwainManager& manager, UiTarget frame, const std::function<void()>& beep) {
    if (manager.IsLoaded()) {
        beep();
        return;
    }
    if (!manager.OpenSourceManager(frame)) {
        AfxMessageBox("TWAINデータソースマネージャのオープンに失敗しました。");
        return;
    }
    // The manager stays open just for the dialog; while it is loaded, both commands would beep.
    manager.SelectSource();
    manager.CloseSourceManager();
}

void TwainAcquire(CTwainManager& manager, UiTarget frame, const std::function<void()>& beep) {
    if (manager.IsLoaded()) {
        beep();
        return;
    }
    if (!manager.OpenSourceManager(frame)) {
        AfxMessageBox("TWAINデータソースマネージャのオープンに失敗しました。");
        return;
    }
    if (!manager.OpenSource()) {
        manager.GetStatus();
        manager.CloseSourceManager();
        AfxMessageBox("TWAINデータソースのオープンに失敗しました。");
        return;
    }
    // A refusal is accepted here, because TransferImages copes with several images by looping
    // until none is pending.
    manager.SetTransferCount();
    // On success the function returns with the session still open. It goes on in ProcessMessage
    // and ends in Shutdown when the source asks to close.
    if (!manager.SetNativeTransfer() || !manager.EnableSource(frame)) {
        manager.CloseSource();
        manager.CloseSourceManager();
        AfxMessageBox("TWAINの設定に失敗しました。");
    }
}
