#pragma once
// The transport commands of the animation player (play, rewind, reverse,
// stop, next and previous frame) reach the editing view from its menus and
// keys; the view hands them on to the player the application installed and
// shows the player's state for them. Without one they are not the view's.
class CCmdUI;

class IViewPlayerCommands {
public:
    enum : int {
        ID_PLAY = 33692,
        ID_REWIND = 33693,
        ID_REVERSE = 33694,
        ID_STOP = 33695,
        ID_NEXT_FRAME = 33730,
        ID_PREVIOUS_FRAME = 33731
    };
    virtual ~IViewPlayerCommands() = default;
    static bool IsPlayerCommand(int id) {
        return (id >= ID_PLAY && id <= ID_STOP) || id == ID_NEXT_FRAME || id == ID_PREVIOUS_FRAME;
    }
    virtual void RunPlayerCommand(int id) = 0;
    virtual void UpdatePlayerCommand(CCmdUI& ui) = 0;
};

// Returns the previous one; null removes it.
IViewPlayerCommands* SetViewPlayerCommands(IViewPlayerCommands* commands);
IViewPlayerCommands* GetViewPlayerCommands();
