#pragma once
// The program's own shortcut-key table (the framework's accelerator tables
// are not used). Every binding stands in two indexes that both keep the order
// bindings were added in: the command's list of keys and the key's list of
// commands. The main frame's table is stored as "Accelerator.dat"; other
// windows keep fixed tables built from their own defaults.
//
// "Accelerator.dat": magic "RUVO2ACCELKEY" (no terminator), u16 version 0,
// u32 count N, N bindings of {u16 command, u8 virtual key, u8 modifier bits};
// little-endian.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ICommandTarget;
class CUpdateCommandUI;

enum : uint8_t { kAccelShift = 0x04, kAccelCtrl = 0x08, kAccelAlt = 0x10, kAccelModifierMask = 0x1C };

// A row of a default table; a table ends with a row whose command is 0.
struct AcceleratorRow {
    uint16_t command;
    uint8_t key;
    uint8_t modifiers;
};

// The main frame's defaults (44 rows and the end row).
extern const AcceleratorRow kMainFrameAccelerators[];

// A key message as the table sees it.
struct KeyMessage {
    enum Type { KeyDown, KeyUp, SysKeyDown, SysKeyUp };
    Type type = KeyDown;
    unsigned key = 0;            // virtual-key code
    uint8_t modifiers = 0;       // Shift, Ctrl and Alt held at the time of the message
    bool mouseCaptured = false;  // a window has the mouse (a drag is running)
    bool windowMinimised = false;
};

// What can tell whether a key is held now.
class IKeyboardState {
public:
    virtual ~IKeyboardState() = default;
    virtual bool IsKeyDown(uint8_t key) const = 0;
    virtual uint8_t GetModifiers() const = 0;
};

class CAccelerator {
public:
    static constexpr const char kMagic[] = "RUVO2ACCELKEY";
    static constexpr size_t kMagicLength = 13;

    CAccelerator() = default;
    CAccelerator(const CAccelerator& other) { *this = other; }
    // Copies the defaults, path and customised flag and every binding.
    CAccelerator& operator=(const CAccelerator& other);

    // Reads the file when the path names one; otherwise, or when the file is
    // refused, the defaults are the table.
    void LoadOrDefault(const AcceleratorRow* defaults, const std::string& path);
    void AddBinding(int command, unsigned key, uint8_t modifiers);
    void RemoveBinding(int command, unsigned key, uint8_t modifiers);
    void RemoveCommand(int command);
    void RemoveAll();
    void ResetToDefaults();

    // The first command of the key with exactly these modifiers; -1 when none.
    int FindCommand(unsigned key, uint8_t modifiers) const;
    // The first command of the key with any modifiers; -1 when none.
    int GetFirstCommandOfKey(unsigned key) const;
    bool IsCommandKeyDown(int command, const IKeyboardState& keyboard) const;
    // 0 when the message is no key-down, a modifier key alone, or arrives
    // while the mouse is captured or the window is minimised.
    int CommandFromKeyMessage(const KeyMessage& message) const;
    // Sends a bound command to the window; true when one was bound.
    bool TranslateKeyMessage(ICommandTarget& window, const KeyMessage& message) const;
    // Sends a bound command only when the target enables it; a bound key is
    // consumed either way.
    bool TranslateEnabledKeyMessage(ICommandTarget& window, const KeyMessage& message, CUpdateCommandUI& target) const;
    // Sends and consumes only a bound and enabled command.
    bool TranslateKeyMessageIfEnabled(ICommandTarget& window, const KeyMessage& message,
                                      CUpdateCommandUI& target) const;

    // "" without a binding; the first binding's text, or all joined by ", ".
    std::string GetCommandKeyText(int command, bool firstOnly) const;
    static std::string FormatKey(unsigned key, uint8_t modifiers);
    // The key's name, or "[%d]" for a code without one.
    static std::string GetVirtualKeyName(unsigned key);

    // Writes the table beside the file and puts it in its place; false (after
    // a message) when that failed, the old file then stays.
    bool SaveKeyFile() const;
    // Replaces the table by the file's bindings. A file that cannot be read,
    // is not a key file or is cut short is refused whole after a message with
    // its path: the table is then empty and the result false.
    bool LoadKeyFile();
    void DeleteKeyFile() const;
    // The file's bytes for the table.
    std::vector<uint8_t> Serialize() const;

    bool IsCustomized() const { return m_customized; }
    void SetCustomized(bool customized) { m_customized = customized; }
    const std::string& GetPath() const { return m_path; }
    const AcceleratorRow* GetDefaults() const { return m_defaults; }
    int GetBindingCount() const;

    struct Binding {
        uint8_t key;
        uint8_t modifiers;
    };
    // The command's bindings in the order they were added (empty when none).
    const std::vector<Binding>& GetBindings(int command) const;
    // Every command with bindings, ascending.
    std::vector<int> GetCommands() const;

private:
    struct KeyEntry {
        uint8_t modifiers;
        uint16_t command;
    };
    void AddDefaults();

    std::map<uint16_t, std::vector<Binding>> m_commands;
    const AcceleratorRow* m_defaults = nullptr;
    std::string m_path;
    bool m_customized = false;
    std::array<std::vector<KeyEntry>, 256> m_keys;
};
