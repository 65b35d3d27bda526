#pragma once
// Automatic backups: while enabled, every view's timer 105 writes its
// document in the native format to the backup folder at the interval of
// "Config\Backup.ini". The manager arms each view it hears opened.
//
// "Only when changed" compares the first view's position in its undo
// history (not the step counter, which an undo and a new command bring back
// with other pixels). Each backup name is one safe file-name component; of
// open documents that would share a backup path, the later ones in the view
// registry get "_2", "_3", ...
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "core/ChangeNotifications.h"
#include "view/CViewShell.h"

class CRuvo2Doc;
class CRuvo2View;
class CRuvo2ViewManager;

struct BackupSettings {
    bool enabled = false;      // "Enable"
    uint8_t nameMode = 0;      // "NameMode": 0 the document's name, 1 with date and time
    int interval = 10;         // "Interval", minutes
    std::string saveFolder;    // "SaveFolder": empty is the program's folder
    bool dataChanged = false;  // "DataChanged": only when changed
};

class CBackupManager : public IBackups, public IChangeSubscriber {
public:
    enum : unsigned { kTimerId = 105, kBusyRetryMs = 1000 };

    explicit CBackupManager(CRuvo2ViewManager& views, CChangeNotifier& notifier = GetChangeNotifier());
    ~CBackupManager() override;
    CBackupManager(const CBackupManager&) = delete;
    CBackupManager& operator=(const CBackupManager&) = delete;

    // Reads (a missing key keeps its value) or writes the five keys.
    void LoadSaveSettings(bool save);
    BackupSettings& GetSettings() { return m_settings; }
    // The local time backups are named by (tests pass their own clock).
    void SetClock(std::function<std::tm()> clock) { m_clock = std::move(clock); }

    void ArmTimer(CRuvo2View& view);
    void ArmAllTimers();
    // Leaves every tool as it was and writes the layers without its preview;
    // while a drag runs in one of the document's views or a command's preview
    // is in the document (CUndoRedoList::IsInterim), it writes nothing, keeps
    // the mark and tries again shortly after.
    void BackupDocument(CRuvo2View& view) override;
    // Where the document's backup goes now.
    std::string GetBackupPath(const CRuvo2Doc& document) const;

    void OnChange(const ChangeEvent& event) override;

private:
    bool IsBusy(const CRuvo2Doc& document) const;
    std::string GetBaseName(const CRuvo2Doc& document) const;
    // "" for the first open document with this base name, "_2" for the next.
    std::string GetSharedNameSuffix(const CRuvo2Doc& document, const std::string& base) const;

    CRuvo2ViewManager& m_views;
    CChangeNotifier& m_notifier;
    BackupSettings m_settings;
    std::function<std::tm()> m_clock;
};
