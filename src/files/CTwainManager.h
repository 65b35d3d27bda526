#pragma once
// Acquisition from scanners and cameras over a TWAIN source manager: the
// program's identity, the operation triplets in the protocol's order and the
// images handed to a target window. The source manager is reached only
// through ITwainSourceManager; this build installs none on any platform (the
// scanner commands stay disabled), so only tests drive it.
#include <functional>
#include <memory>
#include <string>

#include "core/CGlobalMemory.h"
#include "files/TwainTypes.h"

class CRuvo2Data;
class CTwainCap;
class IUiPoster;

// The source manager's library and its one entry point "DSM_Entry".
class ITwainSourceManager {
public:
    virtual ~ITwainSourceManager() = default;
    // Loads the library and finds the entry point; false when either fails.
    virtual bool Load() = 0;
    virtual void Unload() = 0;
    // A native image transfer (DG_IMAGE / DAT_IMAGENATIVEXFER) gets a
    // CGlobalMemory as data and puts the packed DIB into it.
    virtual TW_UINT16 Entry(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 group, TW_UINT16 argument,
                            TW_UINT16 message, void* data) = 0;
};

// What the target receives as message kTwainImageMessage: wParam 0 with the
// information of the coming image, wParam 1 with the image (null when the
// transfer did not complete). The block is freed with the last copy of the
// event, so whether or not the target takes it, it is freed exactly once.
struct TwainImageEvent {
    int wParam = 0;
    TW_IMAGEINFO info{};
    std::shared_ptr<CGlobalMemory> dib;
};

// The system's window message handed to ProcessMessage.
struct TwainWindowMessage {
    unsigned message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

class CTwainManager {
public:
    static constexpr unsigned kTwainImageMessage = WM_APP + 6;

    CTwainManager(ITwainSourceManager& sourceManager, IUiPoster& poster);
    virtual ~CTwainManager();
    CTwainManager(const CTwainManager&) = delete;
    CTwainManager& operator=(const CTwainManager&) = delete;

    virtual TW_UINT16 TransferImages();
    virtual void Shutdown();

    bool OpenSourceManager(UiTarget parent);
    bool CloseSourceManager();
    bool SelectSource();
    bool OpenSource();
    bool CloseSource();
    TW_UINT16 SetCapability(CTwainCap& capability);
    bool SetTransferCount();
    bool SetNativeTransfer();
    bool EnableSource(UiTarget target);
    bool DisableSource();
    // True when the message belonged to the source and must not be dispatched.
    bool ProcessMessage(const TwainWindowMessage& message);
    void GetStatus();

    bool IsLoaded() const { return m_loaded; }
    bool IsSourceOpen() const { return m_sourceOpen != 0; }
    bool IsSourceEnabled() const { return m_sourceEnabled != 0; }
    const TW_IDENTITY& GetAppIdentity() const { return m_appIdentity; }
    const TW_IDENTITY& GetSourceIdentity() const { return m_sourceIdentity; }
    UiTarget GetTarget() const { return m_target; }

private:
    TW_UINT16 Call(TW_IDENTITY* destination, TW_UINT32 group, TW_UINT16 argument, TW_UINT16 message, void* data);

    UiTarget m_parent = nullptr;
    ITwainSourceManager& m_sourceManager;
    IUiPoster& m_poster;
    bool m_loaded = false;
    uint8_t m_sourceOpen = 0;
    uint8_t m_sourceEnabled = 0;
    TW_IDENTITY m_appIdentity{};
    TW_IDENTITY m_sourceIdentity{};
    TW_USERINTERFACE m_userInterface{};
    TW_UINT16 m_transferMechanism = TWSX_NATIVE;
    UiTarget m_target = nullptr;
    unsigned m_targetMessage = 0;
};

// The document of an image a source handed over: the packed DIB is outside
// input, read through the checked bitmap reader within its block's size.
bool ReadTwainImage(const CGlobalMemory& dib, CRuvo2Data& data, std::string& errorText);

// The main frame's two scanner commands: while an acquisition runs (the
// source manager is loaded) they only beep; failures are the messages of the
// three failing steps, with the steps already taken undone.
void TwainSelectDevice(CTwainManager& manager, UiTarget frame, const std::function<void()>& beep);
void TwainAcquire(CTwainManager& manager, UiTarget frame, const std::function<void()>& beep);
