/*
 * Checks the shortcut table CAccelerator from its key file to the commands it sends: loading with
 * a fall-back to built-in defaults, editing, saving, matching key messages and naming keys. The
 * fixture gives each test its own temporary folder and a host that records message boxes instead
 * of showing them. A test that needs a key file builds its bytes with Header and AddRow and writes
 * them before calling Loaded, which reads whatever lies at that path at that moment. Damaged files
 * are judged by two things together: one recorded box, and a table equal to the defaults.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "RecordingHost.h"
#include "TestFiles.h"
#include "controls/CAccelerator.h"
#include "core/CommandState.h"
#include "platform/CommandTarget.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The modifiers travel inside the message, so translation needs no keyboard state. The flags for
// mouse capture and a minimised window keep their defaults until a test sets them.
KeyMessage Key(unsigned key, uint8_t modifiers = 0, KeyMessage::Type type = KeyMessage::KeyDown) {
    KeyMessage message;
    message.type = type;
    message.key = key;
    message.modifiers = modifiers;
    return message;
}

// Claims to have every command and records the ids in order, so an empty list proves that nothing
// was sent.
class Window : public ICommandTarget {
public:
    bool OnCommand(int id) override {
        sent.push_back(id);
        return true;
    }
    bool HasCommand(int) const override { return true; }
    std::vector<int> sent;
};

// Stands in for the program's enabling of commands: every id is enabled except the one given.
class EnabledExcept : public CUpdateCommandUI {
public:
    explicit EnabledExcept(int disabled) : m_disabled(disabled) {}
    void UpdateCommandUI(CCmdUI* ui) override { ui->Enable(ui->m_nID != m_disabled); }

private:
    int m_disabled;
};

class Accelerator : public ::testing::Test {
protected:
    std::string KeyFile() const { return dir.File("Accelerator.dat"); }
    // The path is remembered by the table, so a later SaveKeyFile writes to the same place this
    // load looked at.
    CAccelerator Loaded() {
        CAccelerator table;
        table.LoadOrDefault(kMainFrameAccelerators, KeyFile());
        return table;
    }
    // The fixed part of a key file: the magic, a 2-byte version and a 4-byte count, both with the
    // low byte first, 19 bytes in all. The count is not tied to the rows added afterwards, which
    // lets a test claim more rows than it supplies.
    static Bytes Header(uint32_t count, uint16_t version = 0) {
        Bytes bytes(CAccelerator::kMagic, CAccelerator::kMagic + CAccelerator::kMagicLength);
        bytes.push_back(uint8_t(version));
        bytes.push_back(uint8_t(version >> 8));
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(count >> (8 * i)));
        return bytes;
    }
    // A row takes four bytes: the command with its low byte first, then the key, then the
    // modifiers.
    static void AddRow(Bytes& bytes, uint16_t command, uint8_t key, uint8_t modifiers) {
        bytes.insert(bytes.end(), {uint8_t(command), uint8_t(command >> 8), key, modifiers});
    }
    static void ExpectDefaults(const CAccelerator& table) {
        int rows = 0;
        // A row with command 0 ends the default table. Because a lookup gives the first match,
        // this also fails if two default rows share a key and modifiers but not a command.
        for (const AcceleratorRow* row = kMainFrameAccelerators; row->command; ++row, ++rows)
            EXPECT_EQ(table.FindCommand(row->key, row->modifiers), row->command) << row->command;
        EXPECT_EQ(rows, 44);
        // The lookups above would not notice extra bindings; the count does. A change to the
        // default table must update the number 44 here and in the other tests that use it.
        EXPECT_EQ(table.GetBindingCount(), 44);
        EXPECT_FALSE(table.IsCustomized());
    }

    TempDir dir;
    RecordingHost host;
};

TEST_F(Accelerator, WithoutAFileTheTableIsTheDefaults) {
    const CAccelerator table = Loaded();
    ExpectDefaults(table);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(table.GetCommandKeyText(57604, true), "Ctrl+Shift+S");
    EXPECT_EQ(table.GetCommandKeyText(33090, true), "Num'/'");
    EXPECT_EQ(table.GetCommandKeyText(32982, true), "F12");
    EXPECT_EQ(table.GetCommandKeyText(33104, true), "Ctrl+Alt+D");
    EXPECT_EQ(table.GetCommandKeyText(33096, true), "↑");
    // A command without a key gives an empty text, not an error.
    EXPECT_EQ(table.GetCommandKeyText(12345, true), "");
}

TEST_F(Accelerator, WriteReadWriteGivesTheSameBytes) {
    CAccelerator table = Loaded();
    table.AddBinding(57600, 'N', kAccelCtrl | kAccelShift);
    table.AddBinding(57600, 0xBA, kAccelAlt);
    ASSERT_TRUE(table.SaveKeyFile());
    const Bytes first = ReadAllBytes(KeyFile());
    // The 44 defaults and the two bindings added above make 46 rows of 4 bytes after the 19-byte
    // header, 203 bytes in all.
    EXPECT_EQ(first.size(), 19u + 46u * 4u);

    CAccelerator reread = Loaded();
    EXPECT_TRUE(reread.IsCustomized());
    // The keys are listed in the order they were added, so this also shows that the file keeps the
    // order of the rows.
    EXPECT_EQ(reread.GetCommandKeyText(57600, false), "Ctrl+N, Ctrl+Shift+N, Alt+':'");
    ASSERT_TRUE(reread.SaveKeyFile());
    EXPECT_EQ(ReadAllBytes(KeyFile()), first);
    // Counts the entries of the folder; the key file must be the only one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file is left";
}

TEST_F(Accelerator, FileLayoutIsMagicVersionCountAndRows) {
    CAccelerator table;
    // With no default table and no file, the table starts empty but knows its path. The single
    // binding below then gives 23 bytes, the command stored as 0x34, 0x12.
    table.LoadOrDefault(nullptr, KeyFile());
    table.AddBinding(0x1234, 0x41, kAccelCtrl);
    Bytes expected = Header(1);
    AddRow(expected, 0x1234, 0x41, kAccelCtrl);
    EXPECT_EQ(table.Serialize(), expected);
}

TEST_F(Accelerator, FileThatIsNoKeyFileShowsItsPathAndKeepsTheDefaults) {
    Bytes bytes = Header(1);
    // Only the magic is spoiled. The row added next is valid, so the missing Q binding at the end
    // proves that reading stopped at the magic.
    bytes[0] = 'X';
    AddRow(bytes, 57600, 'Q', 0);
    WriteAllBytes(KeyFile(), bytes);
    const CAccelerator table = Loaded();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "このファイルはショートカットキー設定ファイルではありません。\n\n" + KeyFile());
    ExpectDefaults(table);
    EXPECT_EQ(table.FindCommand('Q', 0), -1);
}

TEST_F(Accelerator, CutShortFileIsRefusedWhole) {
    struct Case {
        const char* name;
        size_t keep;  // bytes of a two-binding file
    };
    // The magic fills bytes 0 to 12, the version 13 and 14, the count 15 to 18, and the rows start
    // at 19 and 23. Keeping 25 bytes leaves the Q row whole and cuts the W row in half, so a
    // reader that stored rows as it went would show Q.
    const Case cases[] = {{"inside the magic", 7}, {"inside the count", 17}, {"inside the second row", 25}};
    for (const Case& c : cases) {
        Bytes bytes = Header(2);
        AddRow(bytes, 57600, 'Q', 0);
        AddRow(bytes, 57601, 'W', 0);
        bytes.resize(c.keep);
        WriteAllBytes(KeyFile(), bytes);
        // The host outlives each round, so its boxes are emptied to let every case expect exactly
        // one.
        host.boxes.clear();
        const CAccelerator table = Loaded();
        ASSERT_EQ(host.boxes.size(), 1u) << c.name;
        EXPECT_NE(host.boxes[0].text.find(KeyFile()), std::string::npos) << c.name;
        EXPECT_EQ(table.FindCommand('Q', 0), -1) << c.name << ": nothing of the damaged file is kept";
        ExpectDefaults(table);
    }
}

TEST_F(Accelerator, AbsurdCountIsRefusedBeforeReading) {
    // The count claims over four thousand million rows where one follows. It has to be checked
    // against the file's size, and in 32 bits its product with the row size would wrap.
    Bytes bytes = Header(0xFFFFFFFF);
    AddRow(bytes, 57600, 'Q', 0);
    WriteAllBytes(KeyFile(), bytes);
    ExpectDefaults(Loaded());
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(Accelerator, OtherVersionsReadLikeVersionZero) {
    Bytes bytes = Header(1, 7);
    AddRow(bytes, 57600, 'Q', 0xFF);  // bits other than Shift, Ctrl and Alt are dropped
    WriteAllBytes(KeyFile(), bytes);
    const CAccelerator table = Loaded();
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(table.IsCustomized());
    // A readable file replaces the defaults instead of adding to them, so its one row is the whole
    // table.
    EXPECT_EQ(table.GetBindingCount(), 1);
    EXPECT_EQ(table.FindCommand('Q', kAccelModifierMask), 57600);
}

TEST_F(Accelerator, ModifiersMustMatchExactly) {
    const CAccelerator table = Loaded();
    EXPECT_EQ(table.CommandFromKeyMessage(Key('D', kAccelShift)), 33093);
    EXPECT_EQ(table.CommandFromKeyMessage(Key('D')), 0);
    // Shift+D and Ctrl+D are both bound, yet the two modifiers together match neither. No match
    // gives 0 here, while FindCommand gives -1.
    EXPECT_EQ(table.CommandFromKeyMessage(Key('D', kAccelShift | kAccelCtrl)), 0);
    EXPECT_EQ(table.CommandFromKeyMessage(Key('D', kAccelCtrl)), 33092);
    EXPECT_EQ(table.CommandFromKeyMessage(Key('D', kAccelCtrl, KeyMessage::SysKeyDown)), 33092);
}

TEST_F(Accelerator, OnlyKeyDownsOfOrdinaryKeysTranslate) {
    CAccelerator table = Loaded();
    table.AddBinding(57600, 0x11, kAccelCtrl);  // Ctrl itself
    EXPECT_EQ(table.CommandFromKeyMessage(Key(0x11, kAccelCtrl)), 0);
    EXPECT_EQ(table.CommandFromKeyMessage(Key('Z', 0, KeyMessage::KeyUp)), 0);
    EXPECT_EQ(table.CommandFromKeyMessage(Key('Z', 0, KeyMessage::SysKeyUp)), 0);
    // The low byte of 0x15A is 0x5A, the letter Z, so a key cut to eight bits would wrongly find
    // Z's binding.
    EXPECT_EQ(table.CommandFromKeyMessage(Key(0x15A)), 0);
    KeyMessage captured = Key('Z');
    captured.mouseCaptured = true;
    EXPECT_EQ(table.CommandFromKeyMessage(captured), 0);
    KeyMessage minimised = Key('Z');
    minimised.windowMinimised = true;
    EXPECT_EQ(table.CommandFromKeyMessage(minimised), 0);
    // The same key without the flags does translate, so the refusals above come from the flags and
    // not from a missing binding.
    EXPECT_EQ(table.CommandFromKeyMessage(Key('Z')), 32771);
}

TEST_F(Accelerator, TranslationSendsTheBoundCommand) {
    const CAccelerator table = Loaded();
    Window window;
    EXPECT_TRUE(table.TranslateKeyMessage(window, Key('Z')));
    EXPECT_FALSE(table.TranslateKeyMessage(window, Key('Q')));
    EXPECT_EQ(window.sent, std::vector<int>{32771});

    // A bound but disabled command: the capture windows swallow the key, the
    // file dialog passes it on.
    EnabledExcept zoomOff(32771);
    window.sent.clear();
    // Both calls leave the disabled command unsent and differ only in the result: true tells the
    // caller that the key is used up, false lets it handle the key itself.
    EXPECT_TRUE(table.TranslateEnabledKeyMessage(window, Key('Z'), zoomOff));
    EXPECT_FALSE(table.TranslateKeyMessageIfEnabled(window, Key('Z'), zoomOff));
    EXPECT_TRUE(window.sent.empty());
    EXPECT_TRUE(table.TranslateKeyMessageIfEnabled(window, Key('X'), zoomOff));
    EXPECT_EQ(window.sent, std::vector<int>{32772});
}

TEST_F(Accelerator, RemovingOneBindingKeepsTheOthers) {
    CAccelerator table = Loaded();
    table.AddBinding(32771, 'Z', kAccelShift);
    // Removal needs command, key and modifiers to agree, so the plain Z of the same command stays.
    table.RemoveBinding(32771, 'Z', kAccelShift);
    EXPECT_EQ(table.FindCommand('Z', 0), 32771);
    EXPECT_EQ(table.FindCommand('Z', kAccelShift), -1);
    table.RemoveBinding(32771, 'Q', 0);  // no such binding
    EXPECT_EQ(table.GetBindingCount(), 44);

    table.AddBinding(32771, 'Y', kAccelAlt);
    // Takes away every binding of the command at once, the default Z as well as the Alt+Y just
    // added.
    table.RemoveCommand(32771);
    EXPECT_EQ(table.FindCommand('Z', 0), -1);
    EXPECT_EQ(table.FindCommand('Y', kAccelAlt), -1);
    EXPECT_EQ(table.GetCommandKeyText(32771, false), "");
    // Ctrl+X was added before X: any modifiers count.
    EXPECT_EQ(table.GetFirstCommandOfKey('X'), 57635);
}

TEST_F(Accelerator, FirstBindingOfAKeyWinsInOrderOfAdding) {
    CAccelerator table;
    table.AddBinding(1, 'Q', 0);
    table.AddBinding(2, 'Q', 0);
    table.AddBinding(3, 'Q', kAccelCtrl);
    EXPECT_EQ(table.FindCommand('Q', 0), 1);
    EXPECT_EQ(table.GetFirstCommandOfKey('Q'), 1);
    // The later binding of the same key was kept behind the first, not dropped when it was added,
    // so it takes over now.
    table.RemoveBinding(1, 'Q', 0);
    EXPECT_EQ(table.FindCommand('Q', 0), 2);
}

TEST_F(Accelerator, CopyAndResetFollowTheConfigurationPage) {
    CAccelerator live = Loaded();
    // A copy carries the bindings, the customised flag and the path, so edits can be made on it
    // and assigned back in one step. GetPath below checks that the live table can still save to
    // its own file.
    CAccelerator copy = live;
    copy.RemoveAll();
    copy.AddBinding(57600, 'B', kAccelCtrl);
    copy.SetCustomized(true);
    live = copy;
    EXPECT_TRUE(live.IsCustomized());
    EXPECT_EQ(live.GetBindingCount(), 1);
    EXPECT_EQ(live.FindCommand('B', kAccelCtrl), 57600);
    EXPECT_EQ(live.GetPath(), KeyFile());
    // Clears the customised flag too, which ExpectDefaults checks along with the bindings.
    live.ResetToDefaults();
    ExpectDefaults(live);
}

TEST_F(Accelerator, KeyNames) {
    struct Case {
        unsigned key;
        uint8_t modifiers;
        const char* text;
    };
    // Modifiers are written in the order Ctrl, Alt, Shift. Function keys run from 0x70 to 0x7E, F1
    // to F15; a code without a name is shown in decimal within brackets, so 0x7F becomes [127].
    const Case cases[] = {
        {0x53, 0x0C, "Ctrl+Shift+S"},
        {0, kAccelShift, "Shift+[0]"},
        {0x41, 0x1C, "Ctrl+Alt+Shift+A"},
        {0x30, 0, "0"},
        {0x60, 0, "Num0"},
        {0x69, 0, "Num9"},
        {0x70, 0, "F1"},
        {0x7E, 0, "F15"},
        {0x7F, 0, "[127]"},
        {0x87, 0, "[135]"},
        {0x08, 0, "BS"},
        {0x1B, 0, "Esc"},
        {0x19, 0, "Xfer"},
        {0x1D, 0, "Nfer"},
        {0x27, 0, "→"},
        {0x2E, 0, "Del"},
        {0x5D, 0, "PopMenu"},
        {0x92, 0, "Num'='"},
        {0xBA, 0, "':'"},
        {0xDC, 0, "'\\'"},
        {0xDF, 0, "'_'"},
        {0xFF, 0, "[255]"},
    };
    for (const Case& c : cases) EXPECT_EQ(CAccelerator::FormatKey(c.key, c.modifiers), c.text);
}

// The modifiers are set on their own and not derived from the keys, so a test must set both to act
// out a chord.
class HeldKeys : public IKeyboardState {
public:
    bool IsKeyDown(uint8_t key) const override { return keys.count(key) != 0; }
    uint8_t GetModifiers() const override { return modifiers; }
    std::set<uint8_t> keys;
    uint8_t modifiers = 0;
};

TEST_F(Accelerator, CommandKeyIsHeldOnlyWithItsModifiers) {
    const CAccelerator table = Loaded();
    HeldKeys keyboard;
    keyboard.keys = {'V'};
    EXPECT_FALSE(table.IsCommandKeyDown(57637, keyboard));
    keyboard.modifiers = kAccelCtrl;
    EXPECT_TRUE(table.IsCommandKeyDown(57637, keyboard));
    // Adding Shift ends the hold of Ctrl+V and begins that of another command bound to
    // Ctrl+Shift+V: the exact match of modifiers holds for held keys as well.
    keyboard.modifiers = kAccelCtrl | kAccelShift;
    EXPECT_FALSE(table.IsCommandKeyDown(57637, keyboard));
    EXPECT_TRUE(table.IsCommandKeyDown(33218, keyboard));
}

TEST_F(Accelerator, UnwritableFileIsReportedAndChangesNothing) {
    WriteAllBytes(dir.File("plain"), {1});
    CAccelerator table;
    // A plain file stands where the path needs a folder, so the key file can be neither found nor
    // created. Loading stays silent, and the one box expected below comes from saving.
    table.LoadOrDefault(kMainFrameAccelerators, dir.File("plain") + "/Accelerator.dat");
    EXPECT_FALSE(table.SaveKeyFile());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "キー設定をファイルに書き出せませんでした。");

    table.SetCustomized(true);
    CAccelerator saved = Loaded();
    ASSERT_TRUE(saved.SaveKeyFile());
    saved.DeleteKeyFile();
    EXPECT_FALSE(std::filesystem::exists(KeyFile()));
    saved.DeleteKeyFile();  // a missing file is no error
}

}  // namespace
