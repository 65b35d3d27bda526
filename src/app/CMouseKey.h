#pragma once
// The configurable mouse auxiliary keys, stored in "MouseKey.dat" in the
// settings folder. Installed as the process-wide table (SetMouseKeys) at
// start; the configuration page edits a copy and assigns it back.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "view/MouseKeys.h"

class CMouseKey : public IMouseKeys {
public:
    struct Binding {
        uint8_t key = 0;
        uint8_t modifiers = 0;  // Shift 0x04, Ctrl 0x08, Alt 0x10
        uint8_t suppressed = 0;
        bool operator==(const Binding&) const = default;
    };

    CMouseKey();

    // The defaults, then the file when there is one.
    void Load(const std::string& path);
    void Load() override;

    bool IsActive(int action) override;
    void SuppressHeldKeys(bool on) override;
    void OnKey(unsigned key, bool down) override;
    void ReleaseAllKeys() override;
    bool IsKeyDown(unsigned key) const override { return key < m_down.size() && m_down[key]; }

    std::string FormatBinding(int action) const;
    void SetBinding(int action, uint8_t key, uint8_t modifiers);
    const Binding& GetBinding(int action) const { return m_bindings[size_t(action)]; }
    bool IsAssigned(int action) const;
    bool SharesContext(int action, int other) const;
    bool IsDefault() const;
    static int GetKind(int action);
    static const char* GetName(int action);

    // Equal tables: the same path and the same assignments.
    bool operator==(const CMouseKey& other) const { return m_path == other.m_path && m_bindings == other.m_bindings; }

    // The file's bytes for these assignments, and reading them back: false
    // (with a message naming the path) for a file that is not one or is cut
    // short, in which case every assignment keeps its default.
    std::vector<uint8_t> Serialize() const;
    bool Parse(const std::vector<uint8_t>& bytes);
    bool ReadFile();
    // Written beside the old file and renamed over it.
    bool WriteFile() const;
    void DeleteKeyFile() const;
    const std::string& GetPath() const { return m_path; }

private:
    void SetDefaults();

    std::string m_path;
    std::array<Binding, kMouseKeyActionCount> m_bindings;
    std::bitset<256> m_down;
};
